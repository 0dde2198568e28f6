#include "platform/engine/Behaviour.h"

#include "platform/engine/World.h"

#include <algorithm>

namespace engine {

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) {
    if (enabled == m_enabled) {
        return;
    }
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

void Behaviour::RegisterMethod(std::string name, std::function<void()> method) {
    for (auto& [existing, callable] : m_methods) {
        if (existing == name) {
            callable = std::move(method);
            return;
        }
    }
    m_methods.emplace_back(std::move(name), std::move(method));
}

bool Behaviour::HasMethod(std::string_view name) const noexcept {
    return std::any_of(m_methods.begin(), m_methods.end(),
                       [&](const auto& entry) { return entry.first == name && entry.second; });
}

bool Behaviour::CallMethod(std::string_view name) {
    for (const auto& [existing, callable] : m_methods) {
        if (existing == name && callable) {
            // Copy: the method may re-register itself while it runs.
            std::function<void()> method = callable;
            method();
            return true;
        }
    }
    return false;
}

} // namespace engine
