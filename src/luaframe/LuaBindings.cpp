/*
 * Fills a Lua environment with what scripts can use. RegisterLuaBindings describes the bound types
 * once per process, then builds the global tables and functions anew in the state of the
 * environment it is given. Each table is built on the Lua stack: it is pushed, SetFunction stores
 * entries in it while it stays on top, and lua_setglobal pops it under its global name, so nothing
 * is left behind for the next step.
 */
#include "src/luaframe/LuaBindings.h"

#include "platform/engine/Task.h"
#include "platform/lua/EngineBindings.h"
#include "platform/lua/HostObject.h"
#include "src/luaframe/CodecBindings.h"
#include "src/luaframe/LuaComponentLoader.h"
#include "src/luaframe/LuaHelper.h"
#include "src/luaframe/XLuaCoroutineRunner.h"
#include "src/luaframe/XLuaManager.h"

namespace luaframe {
namespace {

using engine::GameObject;
using engine::ObjectPtr;
using engine::Transform;

void BindTypes() {
    lua::BindEngineTypes();
    BindCodecTypes();
    // Scripts get objects of this type from the global function of the same name, which
    // RegisterLuaBindings adds to each environment.
    lua::Binding<engine::Wait>("WaitForSeconds");
    lua::Binding<LuaComponentLoader>("LuaComponentLoader")
        .Inherits<engine::Behaviour>()
        .Method("GetComponentName", [](LuaComponentLoader& c) { return c.ComponentName; })
        .Method("Load", &LuaComponentLoader::Load)
        .Method("Table", [](LuaComponentLoader& c) { return c.Table(); });
    lua::Binding<XLuaCoroutineRunner>("XLuaCoroutineRunner")
        .Inherits<engine::Behaviour>()
        .Method("YieldAndCallback", [](XLuaCoroutineRunner& runner, lua::AnyValue toYield,
                                       lua::LuaFunction<void()> callback) {
            // The yielded value goes on as a Lua state and a stack index, not converted, so the
            // runner can decide for itself what kind of value the script yielded.
            runner.YieldAndCallback(toYield.L, toYield.index, std::move(callback));
        });
}

// Sets t[name] = a host function, for the table at the top of the stack.
template <class F> void SetFunction(lua_State* L, const char* name, F function) {
    // The push puts the function on top and moves the table to index -2. lua_setfield then pops
    // the function, so the table is on top again for the next call.
    lua::PushFunction(L, std::move(function));
    lua_setfield(L, -2, name);
}

void RegisterLuaHelper(lua_State* L) {
    lua_newtable(L);
    // An absent text (nil) answers false, as an empty one does.
    SetFunction(L, "StringStartWith",
                [](std::optional<std::string_view> source,
                   std::optional<std::string_view> startString, bool removeSpaces) {
                    return LuaHelper::StringStartWith(source.value_or(""), startString.value_or(""),
                                                      removeSpaces);
                });
    SetFunction(L, "BitLeft", &LuaHelper::BitLeft);
    SetFunction(L, "BitRight", &LuaHelper::BitRight);
    SetFunction(L, "BitOr", &LuaHelper::BitOr);
    SetFunction(L, "BitAnd", &LuaHelper::BitAnd);
    SetFunction(L, "ExclusiveOr", &LuaHelper::ExclusiveOr);
    SetFunction(L, "OpenActivity", &LuaHelper::OpenActivity);
    SetFunction(L, "SetCopyStringListen", [](lua::LuaFunction<void(std::string)> act) {
        // An empty function must clear the hook with nullptr. Wrapped in the lambda below it would
        // make a non-empty std::function, so CopyString would take the hook as set and call
        // through to nothing.
        if (!act) {
            LuaHelper::SetCopyStringListen(nullptr);
            return;
        }
        // The lambda holds its own copy of the Lua function, because the hook is static and
        // outlasts this call. The copy lives until another hook replaces it.
        LuaHelper::SetCopyStringListen([act](const std::string& text) { act(text); });
    });
    SetFunction(L, "CopyString", &LuaHelper::CopyString);
    SetFunction(L, "AesEncrypt", &LuaHelper::AesEncrypt);
    SetFunction(L, "AesDecrypt", &LuaHelper::AesDecrypt);
    lua_setglobal(L, "LuaHelper");
}

// The look-ups take a Transform or a GameObject, as their host forms do.
ObjectPtr<Transform> TransformOf(lua_State* L, int index) {
    // A missing argument and an explicit nil both become an empty pointer, before any box is
    // looked for.
    if (lua_isnoneornil(L, index)) {
        return {};
    }
    const lua::detail::Box* box = lua::detail::TestBox(L, index);
    // Types are compared by the address of their descriptor, so this branch takes only a box whose
    // recorded type is GameObject itself. Any other value falls through to the Transform
    // conversion at the end.
    if (box != nullptr && box->type == &lua::detail::TypeOf<GameObject>()) {
        const ObjectPtr<GameObject> go = lua::Stack<ObjectPtr<GameObject>>::Get(L, index);
        // The handle can be empty although the box is there, so it is tested before its transform
        // is taken.
        return go ? ObjectPtr<Transform>(&go->GetTransform()) : ObjectPtr<Transform>();
    }
    return lua::Stack<ObjectPtr<Transform>>::Get(L, index);
}

void RegisterManager(lua_State* L) {
    lua_newtable(L);
    SetFunction(L, "GetLuaComponent", [](lua::AnyValue target, std::optional<std::string> type) {
        const ObjectPtr<Transform> transform = TransformOf(target.L, target.index);
        // The argument count separates the two forms, since an optional cannot tell a missing type
        // from nil. GetLuaComponent(t) has a stack top of 1 and takes the one-argument form;
        // GetLuaComponent(t, nil) has a top of 2 and passes an empty type on.
        if (lua_gettop(target.L) < 2) {
            return XLuaManager::GetLuaComponent(transform);
        }
        return XLuaManager::GetLuaComponent(transform, type);
    });
    SetFunction(L, "AddLuaComponent", [](ObjectPtr<GameObject> go, std::string type) {
        return XLuaManager::AddLuaComponent(go, type);
    });
    lua_setglobal(L, "XLuaManager");
}

} // namespace

void RegisterLuaBindings(lua::LuaEnv& env) {
    // The initializer of a function-local static runs once, on the first call, so later
    // environments reuse the type descriptions. The steps below it run for every environment.
    static const bool bound = (BindTypes(), true);
    (void)bound;
    lua_State* L = env.State();
    lua::RegisterEngineGlobals(L);
    RegisterLuaHelper(L);
    RegisterManager(L);
    RegisterCodecGlobals(L);
    lua::PushFunction(L, [](float seconds) {
        return std::make_shared<engine::Wait>(engine::WaitForSeconds(seconds));
    });
    lua_setglobal(L, "WaitForSeconds");
}

} // namespace luaframe
