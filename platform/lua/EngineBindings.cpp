/*
 * Exposes engine types, logging and time to Lua in two separate steps. Bind describes the types
 * through Binding without needing a Lua state, and BindEngineTypes makes it run once per process.
 * RegisterEngineGlobals fills the Debug and Time tables of the one state it is given, so it has to
 * be called for each state that should have them.
 */
#include "platform/lua/EngineBindings.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/serial/TypeRegistry.h"
#include "platform/lua/HostObject.h"

#include <tuple>

namespace lua {
namespace {

using engine::GameObject;
using engine::ObjectPtr;
using engine::Transform;
using engine::Vector3;

// Gives the parts in x, y, z order, the order in which SetPosition and SetLocalPosition take their
// arguments.
std::tuple<float, float, float> Parts(const Vector3& v) {
    return {v.x, v.y, v.z};
}

// The component registered under `name` on the object, or a missing handle.
ObjectPtr<engine::Component> FindComponent(GameObject& go, const std::string& name) {
    // The first match in component order wins, so a second component of the same type is not
    // reachable by name.
    for (std::size_t i = 0; i < go.ComponentCount(); ++i) {
        engine::Component& component = go.ComponentAt(i);
        const auto* type = engine::TypeRegistry::FindFor(component);
        // Components without a registered type are passed over. One that is being destroyed is
        // skipped too, and the search goes on, so a live component of the same name further along
        // is still found.
        if (type != nullptr && type->name == name && !component.IsDestroying()) {
            return ObjectPtr<engine::Component>(&component);
        }
    }
    return {};
}

// Each base is bound before the types that inherit from it; keep that order when adding a type.
void Bind() {
    Binding<engine::Object>("Object")
        .Method("GetName", [](engine::Object& o) { return o.GetName(); })
        .Method("GetInstanceID", [](engine::Object& o) { return o.GetInstanceID(); });
    Binding<engine::TextAsset>("TextAsset")
        .Inherits<engine::Object>()
        .Method("GetText", [](engine::TextAsset& t) { return t.GetText(); });
    Binding<engine::Component>("Component")
        .Inherits<engine::Object>()
        .Method("GetGameObject",
                [](engine::Component& c) { return ObjectPtr<GameObject>(&c.GetGameObject()); })
        .Method("GetTransform",
                [](engine::Component& c) { return ObjectPtr<Transform>(&c.GetTransform()); });
    Binding<engine::Behaviour>("Behaviour")
        .Inherits<engine::Component>()
        .Method("IsEnabled", [](engine::Behaviour& b) { return b.IsEnabled(); })
        .Method("SetEnabled", [](engine::Behaviour& b, bool enabled) { b.SetEnabled(enabled); });
    // GetName and GetInstanceID are bound here again although Object has them, as GetName and
    // GetGameObject are for Transform. A change to the base's binding does not alter these.
    Binding<GameObject>("GameObject")
        .Inherits<engine::Object>()
        .Method("AddComponent",
                [](GameObject& go, const std::string& name) {
                    const auto* type = engine::TypeRegistry::Find(name);
                    // A name registered for another kind of type is refused with the same message
                    // as an unknown one, before addComponent is reached.
                    if (type == nullptr || type->kind != engine::TypeRegistry::Kind::Component) {
                        throw engine::ArgumentException("No component type named '" + name + "'");
                    }
                    return ObjectPtr<engine::Component>(&type->addComponent(go));
                })
        .Method("GetComponent",
                [](GameObject& go, const std::string& name) { return FindComponent(go, name); })
        .Method("GetName", [](GameObject& go) { return go.GetName(); })
        .Method("SetName", [](GameObject& go, std::string name) { go.SetName(std::move(name)); })
        .Method("GetInstanceID", [](GameObject& go) { return go.GetInstanceID(); })
        .Method("ActiveSelf", [](GameObject& go) { return go.ActiveSelf(); })
        .Method("ActiveInHierarchy", [](GameObject& go) { return go.ActiveInHierarchy(); })
        .Method("SetActive", [](GameObject& go, bool active) { go.SetActive(active); })
        .Method("GetTransform",
                [](GameObject& go) { return ObjectPtr<Transform>(&go.GetTransform()); });
    // GetChild passes its index on unchanged, with no shift for Lua's habit of counting from one.
    Binding<Transform>("Transform")
        .Inherits<engine::Component>()
        .Method("GetName", [](Transform& t) { return t.GetName(); })
        .Method("GetGameObject",
                [](Transform& t) { return ObjectPtr<GameObject>(&t.GetGameObject()); })
        .Method("GetParent", [](Transform& t) { return t.GetParent(); })
        .Method("ChildCount", [](Transform& t) { return t.ChildCount(); })
        .Method("GetChild", [](Transform& t, int index) { return t.GetChild(index); })
        .Method("GetPosition", [](Transform& t) { return Parts(t.GetPosition()); })
        .Method("GetLocalPosition", [](Transform& t) { return Parts(t.GetLocalPosition()); })
        .Method("SetPosition",
                [](Transform& t, float x, float y, float z) {
                    t.SetPosition({x, y, z});
                })
        .Method("SetLocalPosition", [](Transform& t, float x, float y, float z) {
            t.SetLocalPosition({x, y, z});
        });
}

} // namespace

void BindEngineTypes() {
    // The static's initialiser runs Bind on the first call only, and the comma operator then
    // yields true. Later calls do nothing, and a concurrent first call waits. If Bind throws, the
    // static stays uninitialised and the next call runs Bind again from its start.
    static const bool bound = (Bind(), true);
    (void)bound;
}

void RegisterEngineGlobals(lua_State* L) {
    // The new table stays on the stack while it is filled: each function is pushed above it, which
    // puts the table at -2, and lua_setfield pops the function. lua_setglobal finally pops the
    // table, replacing any earlier global of that name.
    lua_newtable(L);
    PushFunction(L, [](std::string_view text) { engine::Log::Info(text); });
    lua_setfield(L, -2, "Log");
    PushFunction(L, [](std::string_view text) { engine::Log::Warning(text); });
    lua_setfield(L, -2, "LogWarning");
    PushFunction(L, [](std::string_view text) { engine::Log::Error(text); });
    lua_setfield(L, -2, "LogError");
    lua_setglobal(L, "Debug");

    lua_newtable(L);
    // The entries are functions, not stored numbers, so a script calls Time.DeltaTime() and gets
    // the value current at that call.
    PushFunction(L, [] { return engine::Time::DeltaTime(); });
    lua_setfield(L, -2, "DeltaTime");
    PushFunction(L, [] { return engine::Time::UnscaledDeltaTime(); });
    lua_setfield(L, -2, "UnscaledDeltaTime");
    PushFunction(L, [] { return engine::Time::FrameCount(); });
    lua_setfield(L, -2, "FrameCount");
    // Read as a double, which keeps fine steps in a long run: near 100000 seconds, neighbouring
    // float values are about 0.008 apart.
    PushFunction(L, [] { return engine::Time::ElapsedTimeAsDouble(); });
    lua_setfield(L, -2, "ElapsedTime");
    lua_setglobal(L, "Time");
}

} // namespace lua
