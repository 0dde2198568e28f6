// The engine types Lua scripts reach: a scene object and its transform (the "gameObject" and
// "transform" fields of a Lua component's table), as weak handles. BindEngineTypes() is called
// by whoever creates environments, before the first push; it binds once.
//
// Component: GetGameObject(), GetTransform(); its bound subtypes push as themselves.
// GameObject: GetName(), SetName(text), GetInstanceID(), ActiveSelf(), ActiveInHierarchy(),
//   SetActive(flag), GetTransform(), AddComponent(typeName) and GetComponent(typeName) (by the
//   registered component type name; nil when absent).
// Transform (a Component): GetName(), GetGameObject(), GetParent() (nil at the root), ChildCount(),
//   GetChild(index) (0-based), GetPosition() and GetLocalPosition() (three numbers),
//   SetPosition(x, y, z), SetLocalPosition(x, y, z).
#pragma once

namespace lua {

void BindEngineTypes();

} // namespace lua
