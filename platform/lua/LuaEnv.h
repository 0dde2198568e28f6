// One Lua environment: a Lua 5.4 state with the standard libraries, in which module loaders of
// the host come first. Only the preload searcher and the host's loaders supply modules, as text:
// the file-system searchers, dofile, loadfile and package.loadlib are removed, so no Lua or
// native file outside what the host hands over can run. Lua's warnings (errors in finalisers
// among them) go to the engine log. Main thread only. Handles read from it (tables, functions)
// stay safe to release after Dispose.
#pragma once

#include "platform/lua/LuaFunction.h"
#include "platform/lua/LuaTable.h"
#include "platform/lua/detail/Core.h"

#include <memory>
#include <string_view>

namespace lua {

class LuaEnv {
public:
    LuaEnv();
    // Disposes; an environment destroyed while Lua runs in it is logged and its state left
    // open (leaked) rather than closed under the running call.
    ~LuaEnv();
    LuaEnv(const LuaEnv&) = delete;
    LuaEnv& operator=(const LuaEnv&) = delete;

    // Adds a module loader ahead of the other loaders added before it and of the standard
    // searchers after preload. When it gives bytes they are loaded as the module's chunk (Lua
    // text only: a precompiled chunk is a load error; chunk name "@<name>"); nothing lets the
    // next searcher try. An exception of
    // the loader becomes a Lua error of the require.
    void AddLoader(ModuleLoader loader);

    // Runs `chunk` under `chunkName` in the global environment; its results are dropped. Syntax
    // and run-time errors throw LuaException.
    void DoString(std::string_view chunk, std::string_view chunkName = "chunk");
    // The same with one text argument, which the chunk reads as `...`: a text that must not
    // become code is passed this way instead of being spliced into the chunk.
    void DoString(std::string_view chunk, std::string_view chunkName, std::string_view argument);

    // The global `name` as a table handle of its own; invalid when it is not a table.
    LuaTable GetGlobalTable(std::string_view name) const;
    LuaTable Globals() const;
    LuaTable NewTable() const;
    // Sets the global `name`.
    template <class T> void SetGlobal(std::string_view name, const T& value) const {
        Globals().Set(name, value);
    }

    // The periodic work, once per frame: one incremental step of the garbage collector.
    void Tick();
    // A full garbage collection.
    void FullGc();
    // Closes the state (collecting everything). Later operations throw
    // engine::InvalidOperationException; handles read as invalid. Refused with
    // engine::InvalidOperationException while Lua code runs (from host code that Lua called):
    // nothing is closed then.
    void Dispose();
    bool IsDisposed() const noexcept { return m_core->L == nullptr; }
    // Whether Lua code is running: host code called from Lua is under way.
    bool IsRunning() const noexcept { return m_core->hostCalls > 0; }

    // The raw state, for bindings (throws when disposed).
    lua_State* State() const { return detail::Live(m_core); }
    const std::shared_ptr<detail::Core>& Core() const noexcept { return m_core; }
    // Memory in use, in bytes.
    std::size_t MemoryInUse() const;

private:
    std::shared_ptr<detail::Core> m_core;
};

} // namespace lua
