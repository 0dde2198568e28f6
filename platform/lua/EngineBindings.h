// The engine types Lua scripts reach: a scene object and its transform (the "gameObject" and
// "transform" fields of a Lua component's table), as weak handles. BindEngineTypes() is called
// by whoever creates environments, before the first push; it binds once.
//
// Object: GetName(), GetInstanceID(); TextAsset (an Object): GetText().
// Component (an Object): GetGameObject(), GetTransform(); its bound subtypes push as themselves.
// Behaviour (a Component): IsEnabled(), SetEnabled(flag).
// GameObject (an Object): GetName(), SetName(text), GetInstanceID(), ActiveSelf(),
// ActiveInHierarchy(),
//   SetActive(flag), GetTransform(), AddComponent(typeName) and GetComponent(typeName) (by the
//   registered component type name; nil when absent).
// Transform (a Component): GetName(), GetGameObject(), GetParent() (nil at the root), ChildCount(),
//   GetChild(index) (0-based), GetPosition() and GetLocalPosition() (three numbers),
//   SetPosition(x, y, z), SetLocalPosition(x, y, z).
//
// RegisterEngineGlobals(L) adds the tables "Debug" (Log, LogWarning, LogError: lines of the
// engine log) and "Time" (DeltaTime, UnscaledDeltaTime, FrameCount, ElapsedTime) to one
// environment.
#pragma once

#include <lua.hpp>

namespace lua {

void BindEngineTypes();
void RegisterEngineGlobals(lua_State* L);

} // namespace lua
