// Internal to the bridge: the state that an environment shares with every handle it gave out, and
// the protected-call helpers the handle templates use. Handles keep the core alive, not the Lua
// state: once the environment is disposed `L` is null and a handle's release does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <lua.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lua {

// Given a module name (which it may read but leaves unchanged), a module's bytes or nothing.
using ModuleLoader = std::function<std::optional<std::vector<std::uint8_t>>(std::string& name)>;

namespace detail {

struct Core {
    lua_State* L = nullptr;
    std::weak_ptr<Core> self;       // for handles made from inside calls
    int messageHandler = LUA_NOREF; // registry reference of the traceback message handler
    int sharedBoxes = LUA_NOREF;    // registry reference of the shared objects' box cache
    std::vector<std::unique_ptr<ModuleLoader>> loaders;
    // Host objects lent to Lua for the length of a call: the box to clear when the call ends and
    // the registry reference that keeps it from being collected until then.
    struct Lease {
        void* box;
        int ref;
    };
    std::vector<Lease> leases;
    // Host code called from Lua that is running now (host functions, module loaders, finalisers
    // of host objects): while it is above 0 a Lua call is under way and the state must not close.
    int hostCalls = 0;
    std::string warning; // a Lua warning whose pieces are still arriving
};

// The core of the environment that owns L (kept in the state's extra space).
inline Core* CoreOf(lua_State* L) noexcept {
    return *static_cast<Core**>(lua_getextraspace(L));
}
inline std::shared_ptr<Core> CoreShared(lua_State* L) {
    return CoreOf(L)->self.lock();
}

// Counts host code called from Lua for as long as it runs (see Core::hostCalls).
class HostCallScope {
public:
    explicit HostCallScope(lua_State* L) noexcept : m_core(CoreOf(L)) { ++m_core->hostCalls; }
    ~HostCallScope() { --m_core->hostCalls; }
    HostCallScope(const HostCallScope&) = delete;
    HostCallScope& operator=(const HostCallScope&) = delete;

private:
    Core* m_core;
};

// Sets the stack back to `base` when it goes, however the scope ends.
struct StackRestore {
    lua_State* L;
    int base;
    ~StackRestore() { lua_settop(L, base); }
};

// Whether the running C function was called by the collector as a finaliser. A script reaches a
// host object's __gc only through the debug library, and such a call must not free what the
// object's box still names.
bool CalledByCollector(lua_State* L);

// The live state of `core`; throws engine::InvalidOperationException once it is disposed.
lua_State* Live(const std::shared_ptr<Core>& core);

// After a failed lua_pcall whose message handler sat at base + 1: pops everything above `base`
// and throws the LuaException for the error value.
[[noreturn]] void ThrowCallError(lua_State* L, int base);

// Pushes t[key] of the table at the top (popped), honouring metamethods, under protection:
// leaves the value on the stack or throws LuaException with the stack as it was minus the table.
void ProtectedGetField(lua_State* L, int handler, const char* key, std::size_t keyLength);
// t[key] = v for the table below the value at the top (both popped), honouring metamethods.
void ProtectedSetField(lua_State* L, int handler, const char* key, std::size_t keyLength);

// Pushes the message handler in the form of a __call metamethod (the error value second).
void PushCallableMessageHandler(lua_State* L);
// Registers the message handler of a new state in its registry and returns its reference.
int InstallMessageHandler(lua_State* L);

} // namespace detail
} // namespace lua
