// A component on which a Lua script waits for something and is then called back:
// YieldAndCallback(toYield, callback) starts a frame-stepped task on it that waits, then calls
// the callback once. What Lua may wait on: nil or any other value (one frame), a timed wait made
// with the Lua global WaitForSeconds(seconds), or a routine: a Lua coroutine whose every yield
// is itself such a wait value, run as a task of its own on this component until it returns.
// The waiting task lives and dies with the component.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Task.h"
#include "platform/lua/LuaEnv.h"

#include <memory>

class XLuaCoroutineRunner : public engine::Behaviour {
public:
    // `toYield` is the Lua value at `index` of the calling Lua function's stack (see above).
    void YieldAndCallback(lua_State* L, int index, lua::LuaFunction<void()> callback);

    // What one Lua value waits for (nil and values of other kinds: one frame).
    static engine::Wait WaitFor(lua_State* L, int index);

private:
    engine::Task WaitThenCall(engine::Wait wait, lua::LuaRef routine,
                              lua::LuaFunction<void()> callback);
    engine::Task RunRoutine(lua::LuaRef routine);
};
