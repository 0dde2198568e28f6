#include "platform/lua/LuaEnv.h"

#include "platform/base/Errors.h"
#include "platform/engine/Log.h"
#include "platform/lua/HostFunction.h"

#include <string>

namespace lua {
namespace {

// package.searchers[2] = the searcher of upvalue 1 (a ModuleLoader), shifting the others up.
int Searcher(lua_State* L) {
    detail::PendingError error;
    error.text[0] = '\0';
    {
        try {
            auto* loader = static_cast<ModuleLoader*>(lua_touserdata(L, lua_upvalueindex(1)));
            std::size_t length = 0;
            const char* raw = luaL_checklstring(L, 1, &length);
            std::string name(raw, length);
            std::optional<std::vector<std::uint8_t>> bytes;
            {
                const detail::HostCallScope scope(L);
                bytes = (*loader)(name);
            }
            if (!bytes) {
                lua_pushfstring(L, "no module '%s' from the host's loader", raw);
                return 1;
            }
            std::string chunkName = "@";
            chunkName.append(raw, length);
            // Text only: Lua does not check precompiled chunks, which can break the state.
            const int status = luaL_loadbufferx(L, reinterpret_cast<const char*>(bytes->data()),
                                                bytes->size(), chunkName.c_str(), "t");
            if (status != LUA_OK) {
                std::string text = "error loading module '";
                text.append(raw, length).append("':\n").append(lua_tostring(L, -1));
                error.Set(text.c_str());
            } else {
                lua_pushstring(L, chunkName.c_str());
                return 2;
            }
        } catch (const std::exception& e) {
            error.Set(e.what());
        } catch (...) {
            error.Set("unknown host exception in a module loader");
        }
    }
    return detail::RaisePending(L, error);
}

// Lua's warnings (among them the errors of finalisers, which Lua cannot raise) as engine log
// warnings; a warning may come in pieces.
void Warn(void* pending, const char* text, int continued) {
    auto& line = *static_cast<std::string*>(pending);
    line += text;
    if (continued == 0) {
        if (!line.starts_with('@')) { // "@on", "@off": control messages of the standard warner
            engine::Log::Warning("Lua warning: " + line);
        }
        line.clear();
    }
}

// Only the signed bundle and preloaded modules supply code: the standard functions that run or
// link a file go.
void RemoveFileLoaders(lua_State* L) {
    lua_pushnil(L);
    lua_setglobal(L, "dofile");
    lua_pushnil(L);
    lua_setglobal(L, "loadfile");
    lua_getglobal(L, "package");
    lua_pushnil(L);
    lua_setfield(L, -2, "loadlib");
    // Keep only package.searchers[1] (preload): modules come from the host, never from files.
    lua_getfield(L, -1, "searchers");
    for (lua_Integer i = static_cast<lua_Integer>(lua_rawlen(L, -1)); i > 1; --i) {
        lua_pushnil(L);
        lua_rawseti(L, -2, i);
    }
    lua_pop(L, 2);
}

} // namespace

LuaEnv::LuaEnv() : m_core(std::make_shared<detail::Core>()) {
    lua_State* L = luaL_newstate();
    if (L == nullptr) {
        throw std::bad_alloc();
    }
    m_core->L = L;
    m_core->self = m_core;
    *static_cast<detail::Core**>(lua_getextraspace(L)) = m_core.get();
    lua_setwarnf(L, &Warn, &m_core->warning);
    luaL_openlibs(L);
    m_core->messageHandler = detail::InstallMessageHandler(L);
    RemoveFileLoaders(L);
}

LuaEnv::~LuaEnv() {
    if (IsRunning()) {
        // Closing under the running call would free what it uses: the state and its core are
        // left alive (leaked), so the call and the handles it holds go on safely.
        engine::Log::Error("A Lua environment was destroyed while Lua code ran in it; its state "
                           "is left unclosed.");
        static_cast<void>(new std::shared_ptr<detail::Core>(m_core));
        return;
    }
    Dispose();
}

void LuaEnv::AddLoader(ModuleLoader loader) {
    lua_State* L = State();
    auto& held = m_core->loaders.emplace_back(std::make_unique<ModuleLoader>(std::move(loader)));
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "searchers");
    const auto count = static_cast<lua_Integer>(lua_rawlen(L, -1));
    for (lua_Integer i = count; i >= 2; --i) {
        lua_rawgeti(L, -1, i);
        lua_rawseti(L, -2, i + 1);
    }
    lua_pushlightuserdata(L, held.get());
    lua_pushcclosure(L, &Searcher, 1);
    lua_rawseti(L, -2, 2);
    lua_pop(L, 2);
}

namespace {

// Runs `chunk` under `chunkName` with `argument` (when given) as its `...`, or throws its syntax
// or run-time error.
void RunChunk(lua_State* L, int messageHandler, std::string_view chunk, std::string_view chunkName,
              const std::string_view* argument) {
    const int base = lua_gettop(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, messageHandler);
    const std::string name(chunkName);
    if (luaL_loadbufferx(L, chunk.data(), chunk.size(), name.c_str(), "t") != LUA_OK) {
        // The syntax error is the value at the top; no traceback belongs to it.
        std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "syntax error";
        lua_settop(L, base);
        throw LuaException(std::move(message), {});
    }
    if (argument != nullptr) {
        lua_pushlstring(L, argument->data(), argument->size());
    }
    if (lua_pcall(L, argument != nullptr ? 1 : 0, 0, base + 1) != LUA_OK) {
        detail::ThrowCallError(L, base);
    }
    lua_settop(L, base);
}

} // namespace

void LuaEnv::DoString(std::string_view chunk, std::string_view chunkName) {
    RunChunk(State(), m_core->messageHandler, chunk, chunkName, nullptr);
}

void LuaEnv::DoString(std::string_view chunk, std::string_view chunkName,
                      std::string_view argument) {
    RunChunk(State(), m_core->messageHandler, chunk, chunkName, &argument);
}

LuaTable LuaEnv::Globals() const {
    lua_State* L = State();
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    return LuaTable::FromTop(m_core, L);
}

LuaTable LuaEnv::GetGlobalTable(std::string_view name) const {
    lua_State* L = State();
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    detail::ProtectedGetField(L, m_core->messageHandler, name.data(), name.size());
    return LuaTable::FromTop(m_core, L);
}

LuaTable LuaEnv::NewTable() const {
    lua_State* L = State();
    lua_newtable(L);
    return LuaTable::FromTop(m_core, L);
}

void LuaEnv::Tick() {
    lua_gc(State(), LUA_GCSTEP, 0);
}

void LuaEnv::FullGc() {
    lua_gc(State(), LUA_GCCOLLECT);
}

std::size_t LuaEnv::MemoryInUse() const {
    lua_State* L = State();
    return static_cast<std::size_t>(lua_gc(L, LUA_GCCOUNT)) * 1024 +
           static_cast<std::size_t>(lua_gc(L, LUA_GCCOUNTB));
}

void LuaEnv::Dispose() {
    if (m_core->L == nullptr) {
        return; // closed, or closing: a finaliser's owner disposing again does nothing
    }
    if (IsRunning()) {
        throw engine::InvalidOperationException(
            "The Lua environment cannot be disposed while Lua code runs in it; dispose it after "
            "the call into Lua has returned.");
    }
    if (m_core->L != nullptr) {
        lua_State* L = m_core->L;
        // Handles released while the state closes (host objects Lua owned hold some) must not
        // touch it: they see the environment as gone already.
        m_core->L = nullptr;
        lua_close(L);
        m_core->leases.clear();
        m_core->loaders.clear();
    }
}

} // namespace lua
