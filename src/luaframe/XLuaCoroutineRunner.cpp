/*
 * Runs waits requested by Lua as tasks on the component. A request is sorted into either a
 * coroutine to drive or a plain wait, and one task handles both before calling back. The coroutine
 * driver resumes the routine, turns what it yields into a wait, and repeats until it returns or
 * fails.
 */
#include "src/luaframe/XLuaCoroutineRunner.h"

#include "platform/engine/serial/TypeRegistry.h"
#include "platform/lua/HostObject.h"

FLOORGLOW_REGISTER_COMPONENT(XLuaCoroutineRunner, "XLuaCoroutineRunner");

engine::Wait XLuaCoroutineRunner::WaitFor(lua_State* L, int index) {
    if (const lua::detail::Box* box = lua::detail::TestBox(L, index)) {
        void* object = nullptr;
        if (lua::detail::Upcast(*box, lua::detail::TypeOf<engine::Wait>(), object) && object) {
            return *static_cast<engine::Wait*>(object);
        }
    }
    return engine::NextFrame();
}

void XLuaCoroutineRunner::YieldAndCallback(lua_State* L, int index,
                                           lua::LuaFunction<void()> callback) {
    const auto core = lua::detail::CoreShared(L);
    lua::LuaRef routine;
    // Stays unused when a coroutine is given, as WaitThenCall looks at the routine first.
    engine::Wait wait = engine::NextFrame();
    if (lua_type(L, index) == LUA_TTHREAD) {
        lua_pushvalue(L, index);
        routine = lua::LuaRef::FromTop(core, L);
    } else {
        wait = WaitFor(L, index);
    }
    StartTask(WaitThenCall(std::move(wait), std::move(routine), std::move(callback)));
}

engine::Task XLuaCoroutineRunner::WaitThenCall(engine::Wait wait, lua::LuaRef routine,
                                               lua::LuaFunction<void()> callback) {
    if (routine.IsValid()) {
        // A task of its own on this component, awaited as a child: when the routine raises an
        // error, this task ends with it and the callback never follows a routine that failed.
        co_await RunRoutine(std::move(routine));
    } else {
        co_await wait;
    }
    if (callback) {
        callback();
    }
}

engine::Task XLuaCoroutineRunner::RunRoutine(lua::LuaRef routine) {
    for (;;) {
        // Tested on every round, because the environment may go away during the wait below.
        if (!routine.IsValid()) {
            co_return; // the environment is gone
        }
        lua_State* L = routine.State();
        routine.Push(L);
        lua_State* thread = lua_tothread(L, -1);
        // The stack slot can go at once: routine still holds the reference that keeps the thread
        // from being collected.
        lua_pop(L, 1);
        int results = 0;
        const int status = lua_resume(thread, L, 0, &results);
        if (status == LUA_OK) {
            co_return;
        }
        if (status != LUA_YIELD) {
            const char* message = lua_tostring(thread, -1);
            luaL_traceback(L, thread, message ? message : "(error object is not a string)", 0);
            // The traceback now sits on top of L, so the height without it is one less.
            lua::detail::ThrowCallError(L, lua_gettop(L) - 1);
        }
        // Index -results is the first yielded value, so with three results -3 is read and the
        // other two are ignored.
        engine::Wait wait = results > 0 ? WaitFor(thread, -results) : engine::NextFrame();
        // The wait is already held by value; the yielded values must leave the thread's stack
        // before the next resume.
        lua_pop(thread, results);
        co_await wait;
    }
}
