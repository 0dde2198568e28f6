#include "platform/engine/serial/TypeRegistry.h"

#include "platform/base/Errors.h"
#include "platform/engine/Log.h"

#include <map>
#include <memory>
#include <unordered_map>

namespace engine {

namespace {

struct RegistryState {
    std::map<std::string, std::unique_ptr<TypeRegistry::TypeInfo>, std::less<>> byName;
    std::map<std::string, TypeRegistry::TypeInfo*, std::less<>> byFormerName;
    std::unordered_map<std::type_index, TypeRegistry::TypeInfo*> byType;

    bool Taken(std::string_view name) const {
        return byName.contains(name) || byFormerName.contains(name);
    }
};

// Built on first use: registrations run from static initialisers of other files.
RegistryState& State() {
    static RegistryState state;
    return state;
}

} // namespace

void TypeRegistry::Add(TypeInfo info) {
    RegistryState& s = State();
    if (info.name.empty()) {
        throw ArgumentException("A registered type needs a name.", "name");
    }
    const auto refuseTaken = [&s](const std::string& name) {
        if (s.Taken(name)) {
            throw InvalidOperationException("A type named '" + name + "' is already registered.");
        }
    };
    refuseTaken(info.name);
    for (const std::string& former : info.formerNames) {
        refuseTaken(former);
    }
    if (auto it = s.byType.find(info.type); it != s.byType.end()) {
        throw InvalidOperationException("The type of '" + info.name +
                                        "' is already registered as '" + it->second->name + "'.");
    }
    auto owned = std::make_unique<TypeInfo>(std::move(info));
    TypeInfo* raw = owned.get();
    s.byType.emplace(raw->type, raw);
    for (const std::string& former : raw->formerNames) {
        s.byFormerName.emplace(former, raw);
    }
    s.byName.emplace(raw->name, std::move(owned));
}

bool TypeRegistry::Unregister(std::string_view name) noexcept {
    RegistryState& s = State();
    auto it = s.byName.find(name);
    if (it == s.byName.end()) {
        return false;
    }
    for (const std::string& former : it->second->formerNames) {
        s.byFormerName.erase(former);
    }
    s.byType.erase(it->second->type);
    s.byName.erase(it);
    return true;
}

const TypeRegistry::TypeInfo* TypeRegistry::Find(std::string_view name) noexcept {
    RegistryState& s = State();
    if (auto it = s.byName.find(name); it != s.byName.end()) {
        return it->second.get();
    }
    auto former = s.byFormerName.find(name);
    return former == s.byFormerName.end() ? nullptr : former->second;
}

const TypeRegistry::TypeInfo* TypeRegistry::Find(const std::type_info& type) noexcept {
    RegistryState& s = State();
    auto it = s.byType.find(std::type_index(type));
    return it == s.byType.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::Names() {
    std::vector<std::string> names;
    for (const auto& [name, info] : State().byName) {
        names.push_back(name);
    }
    return names;
}

std::vector<const TypeRegistry::TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> all;
    for (const auto& [name, info] : State().byName) {
        all.push_back(info.get());
    }
    return all;
}

namespace detail {
bool RegisterAtStart(void (*registration)(), const char* name) noexcept {
    try {
        registration();
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string("Registering the type '") + name + "' failed: " + e.what());
    } catch (...) {
        Log::Error(std::string("Registering the type '") + name + "' failed.");
    }
    return false;
}
} // namespace detail

} // namespace engine
