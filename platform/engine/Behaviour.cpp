/*
 * Forwards a behaviour's tasks and delayed calls to the current World, and keeps the table of
 * callables registered by name. A delayed call is held by name only: Invoke checks the name
 * against the table, DelayedCalls records it, and RunDue looks it up again through CallMethod when
 * it is due. Starting and scheduling go through World::Require(), while stopping, cancelling and
 * querying use World::Current() and do nothing, or answer false, when there is no world.
 */
#include "platform/engine/Behaviour.h"

#include "platform/base/Errors.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeName.h"
#include "platform/engine/World.h"

#include <algorithm>

namespace engine {

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) {
    if (enabled == m_enabled) {
        return;
    }
    // Stored before Sync runs, and kept even when Sync is skipped because there is no world or,
    // inside the constructor, no object yet.
    m_enabled = enabled;
    if (World* world = World::Current(); world != nullptr && HasGameObject()) {
        world->Sync(*this);
    }
}

TaskRef Behaviour::StartTask(Task task) {
    return World::Require().Tasks().Start(*this, std::move(task));
}

void Behaviour::StopTask(TaskRef task) noexcept {
    if (World* world = World::Current(); world != nullptr && world->Tasks().HostOf(task) == this) {
        world->Tasks().Stop(task);
    }
}

void Behaviour::StopAllTasks() noexcept {
    if (World* world = World::Current()) {
        world->Tasks().StopAll(*this);
    }
}

namespace {
bool CheckInvokable(const Behaviour& b, std::string_view name) {
    if (b.HasMethod(name)) {
        return true;
    }
    Log::Error("Trying to Invoke method: " + TypeName(typeid(b)) + "." + std::string(name) +
               " couldn't be called.");
    return false;
}
} // namespace

void Behaviour::Invoke(std::string name, float delay) {
    if (CheckInvokable(*this, name)) {
        World::Require().Calls().Schedule(*this, std::move(name), delay, 0.0f);
    }
}

void Behaviour::InvokeRepeating(std::string name, float time, float repeatRate) {
    // Written as a negation so that NaN, which compares false with everything, is refused along
    // with 0 and negative rates. Schedule takes rate 0 as a single call.
    if (!(repeatRate > 0.0f)) {
        throw ArgumentOutOfRangeException("repeatRate", "Invoke repeat rate has to be above 0.");
    }
    if (CheckInvokable(*this, name)) {
        World::Require().Calls().Schedule(*this, std::move(name), time, repeatRate);
    }
}

void Behaviour::CancelInvoke() noexcept {
    if (World* world = World::Current()) {
        world->Calls().Cancel(*this, {});
    }
}

void Behaviour::CancelInvoke(std::string_view name) noexcept {
    // DelayedCalls::Cancel reads an empty name as every call of the target, so an empty name is
    // stopped here and cancels nothing.
    if (World* world = World::Current(); world != nullptr && !name.empty()) {
        world->Calls().Cancel(*this, name);
    }
}

bool Behaviour::IsInvoking() const noexcept {
    const World* world = World::Current();
    return world != nullptr && const_cast<World*>(world)->Calls().IsPending(*this);
}

bool Behaviour::IsInvoking(std::string_view name) const noexcept {
    const World* world = World::Current();
    return world != nullptr && const_cast<World*>(world)->Calls().IsPending(*this, name);
}

void Behaviour::RegisterMethod(std::string name, std::function<void()> method) {
    auto shared = std::make_shared<std::function<void()>>(std::move(method));
    // Replacing swaps the shared pointer and leaves the old callable itself untouched, so one that
    // is running lives on through the share CallMethod holds.
    for (auto& [existing, callable] : m_methods) {
        if (existing == name) {
            callable = std::move(shared);
            return;
        }
    }
    m_methods.emplace_back(std::move(name), std::move(shared));
}

bool Behaviour::HasMethod(std::string_view name) const noexcept {
    // An entry holding an empty std::function counts as absent, the same test CallMethod makes.
    return std::any_of(m_methods.begin(), m_methods.end(),
                       [&](const auto& entry) { return entry.first == name && *entry.second; });
}

bool Behaviour::CallMethod(std::string_view name) {
    for (const auto& [existing, callable] : m_methods) {
        if (existing == name && *callable) {
            // Hold a share: the method may re-register itself while it runs. Sharing (not
            // copying the callable) keeps calls by name free of allocations.
            const std::shared_ptr<std::function<void()>> method = callable;
            (*method)();
            return true;
        }
    }
    return false;
}

} // namespace engine
