#include "platform/lua/detail/Core.h"

#include "platform/base/Errors.h"
#include "platform/lua/LuaException.h"

#include <cstring>
#include <string_view>

namespace lua::detail {
namespace {

// Turns any error value into text with the traceback of the place that raised it appended.
int MessageHandler(lua_State* L) {
    const char* message = lua_tostring(L, 1);
    if (message == nullptr) {
        if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING) {
            message = lua_tostring(L, -1);
        } else {
            message = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
        }
    }
    luaL_traceback(L, L, message, 1);
    return 1;
}

// The same as the cache table's __call: the error value comes after the table.
int CallableMessageHandler(lua_State* L) {
    lua_remove(L, 1);
    return MessageHandler(L);
}

int GetFieldThunk(lua_State* L) {
    lua_gettable(L, 1);
    return 1;
}

int SetFieldThunk(lua_State* L) {
    lua_settable(L, 1);
    return 0;
}

} // namespace

lua_State* Live(const std::shared_ptr<Core>& core) {
    if (!core || core->L == nullptr) {
        throw engine::InvalidOperationException("The Lua environment has been disposed.");
    }
    return core->L;
}

void ThrowCallError(lua_State* L, int base) {
    std::size_t length = 0;
    const char* raw = lua_tolstring(L, -1, &length);
    std::string text = raw ? std::string(raw, length) : std::string("(no error message)");
    lua_settop(L, base);
    constexpr std::string_view kMarker = "\nstack traceback:";
    const std::size_t at = text.rfind(kMarker);
    if (at == std::string::npos) {
        throw LuaException(std::move(text), {});
    }
    std::string traceback = text.substr(at + 1);
    text.resize(at);
    throw LuaException(std::move(text), std::move(traceback));
}

void ProtectedGetField(lua_State* L, int handler, const char* key, std::size_t keyLength) {
    // Stack: ... table
    const int base = lua_gettop(L) - 1;
    lua_rawgeti(L, LUA_REGISTRYINDEX, handler);
    lua_pushcfunction(L, &GetFieldThunk);
    lua_pushvalue(L, base + 1);
    lua_pushlstring(L, key, keyLength);
    if (lua_pcall(L, 2, 1, base + 2) != LUA_OK) {
        ThrowCallError(L, base);
    }
    // Stack: ... table handler value -> ... value
    lua_replace(L, base + 1);
    lua_settop(L, base + 1);
}

void ProtectedSetField(lua_State* L, int handler, const char* key, std::size_t keyLength) {
    // Stack: ... table value
    const int base = lua_gettop(L) - 2;
    lua_rawgeti(L, LUA_REGISTRYINDEX, handler);
    lua_pushcfunction(L, &SetFieldThunk);
    lua_pushvalue(L, base + 1);
    lua_pushlstring(L, key, keyLength);
    lua_pushvalue(L, base + 2);
    if (lua_pcall(L, 3, 0, base + 3) != LUA_OK) {
        ThrowCallError(L, base);
    }
    lua_settop(L, base);
}

bool CalledByCollector(lua_State* L) {
    // The debug interface names a function that the collector calls as the metamethod "__gc";
    // a call from Lua code is named after the expression that called it.
    lua_Debug ar;
    if (lua_getstack(L, 0, &ar) == 0 || lua_getinfo(L, "n", &ar) == 0) {
        return false;
    }
    return ar.namewhat != nullptr && std::strcmp(ar.namewhat, "metamethod") == 0 &&
           ar.name != nullptr && std::strcmp(ar.name, "__gc") == 0;
}

void PushCallableMessageHandler(lua_State* L) {
    lua_pushcfunction(L, &CallableMessageHandler);
}

int InstallMessageHandler(lua_State* L) {
    lua_pushcfunction(L, &MessageHandler);
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

} // namespace lua::detail
