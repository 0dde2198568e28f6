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
    std::unordered_map<std::type_index, TypeRegistry::TypeInfo*> byType;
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
    if (s.byName.contains(info.name)) {
        throw InvalidOperationException("A type named '" + info.name + "' is already registered.");
    }
    if (auto it = s.byType.find(info.type); it != s.byType.end()) {
        throw InvalidOperationException("The type of '" + info.name +
                                        "' is already registered as '" + it->second->name + "'.");
    }
    auto owned = std::make_unique<TypeInfo>(std::move(info));
    TypeInfo* raw = owned.get();
    s.byType.emplace(raw->type, raw);
    s.byName.emplace(raw->name, std::move(owned));
}

bool TypeRegistry::Unregister(std::string_view name) noexcept {
    RegistryState& s = State();
    auto it = s.byName.find(name);
    if (it == s.byName.end()) {
        return false;
    }
    s.byType.erase(it->second->type);
    s.byName.erase(it);
    return true;
}

const TypeRegistry::TypeInfo* TypeRegistry::Find(std::string_view name) noexcept {
    RegistryState& s = State();
    auto it = s.byName.find(name);
    return it == s.byName.end() ? nullptr : it->second.get();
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
