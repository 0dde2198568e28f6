// Component and data-object types by name, so that scene, template and data-asset files can name
// them: type name -> factory + field visitor. Types register once (at start-up, from a library's
// registration function, or from a code image's entry point) and may be unregistered again when
// the code that defines them goes away. Main thread, like the rest of the engine.
//
//   TypeRegistry::RegisterComponent<LoadDll>("LoadDll");
//   TypeRegistry::RegisterData<PackageConfig>("PackageConfig");
//
// A registered type visits its persisted fields with a public `void Serialize(engine::Archive&)`
// (optional: a type without one has no persisted fields).
//
// A component's registered name is its class name without namespaces ("TweenAlphaTo",
// "EffectClip"). A name the type was registered under before stays readable as a former name:
//   TypeRegistry::RegisterComponent<EffectClip>("EffectClip", {}, {"Modules.UI.EffectClip"});
// Components may also carry what the editor shows of them (EditorInfo), which play never reads;
// Editor::AddComponentMenu lists it.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/assets/ScriptableObject.h"
#include "platform/engine/serial/Archive.h"

#include <concepts>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace engine {

// What the editor shows of a component type. Declared outside TypeRegistry so that it is complete
// where RegisterComponent takes it as a defaulted argument.
struct ComponentEditorInfo {
    // Its path in the add-component menu ("UIAnimation/Tween/Tween Alpha To"); empty when the
    // menu does not offer it.
    std::string menuPath;
    // A text field edited as a multi-line area of minLines to maxLines lines.
    struct TextArea {
        std::string field;
        int minLines;
        int maxLines;
    };
    std::vector<TextArea> textAreas = {};
};

class TypeRegistry {
public:
    enum class Kind { Component, DataObject };

    using EditorInfo = ComponentEditorInfo;

    struct TypeInfo {
        std::string name;
        Kind kind;
        std::type_index type;
        // Component kind: adds a new component of the type to the object and returns it.
        Component& (*addComponent)(GameObject& object);
        // Data-object kind: makes a new asset of the type.
        Object& (*createData)();
        // Visits the persisted fields of an object of the type, running its hooks.
        void (*serialize)(Object& object, Archive& ar);
        // Components: what the editor shows of the type.
        EditorInfo editor;
        // Names that files written earlier use for the type; found, never written.
        std::vector<std::string> formerNames;
    };

    // Throws InvalidOperationException when the name, a former name or the C++ type is
    // registered already.
    template <class T>
    static void RegisterComponent(std::string name, EditorInfo editor = {},
                                  std::vector<std::string> formerNames = {}) {
        static_assert(std::derived_from<T, Component> && !std::derived_from<T, Transform>);
        Add(TypeInfo{std::move(name), Kind::Component, typeid(T),
                     [](GameObject& go) -> Component& { return *go.AddComponent<T>(); }, nullptr,
                     &Visit<T>, std::move(editor), std::move(formerNames)});
    }
    template <class T> static void RegisterData(std::string name) {
        static_assert(std::derived_from<T, ScriptableObject>);
        Add(TypeInfo{std::move(name),
                     Kind::DataObject,
                     typeid(T),
                     nullptr,
                     []() -> Object& { return *Object::CreateAsset<T>(); },
                     &Visit<T>,
                     {},
                     {}});
    }
    // Removes a type (by its name); true when it was registered. Objects of the type stay as
    // they are.
    static bool Unregister(std::string_view name) noexcept;

    // By name or former name.
    static const TypeInfo* Find(std::string_view name) noexcept;
    static const TypeInfo* Find(const std::type_info& type) noexcept;
    // The registration of the object's own (most derived) type.
    static const TypeInfo* FindFor(const Object& object) noexcept { return Find(typeid(object)); }
    // Registered names, sorted (former names not included).
    static std::vector<std::string> Names();
    // Every registered type, by name.
    static std::vector<const TypeInfo*> All();

private:
    static void Add(TypeInfo info);

    template <class T> static void Visit(Object& object, Archive& ar) {
        if constexpr (SerialRecord<T>) {
            ar.Record(static_cast<T&>(object));
        } else {
            (void)object;
            (void)ar;
        }
    }
};

} // namespace engine

// Registers a type when the program (or the shared object) that holds this line starts; a clash
// is logged as an error. In a static library the line only runs when its object file is linked,
// i.e. when something else in that file is used: libraries whose types are named only by data
// should offer a registration function or be linked whole (CMake:
// $<LINK_LIBRARY:WHOLE_ARCHIVE,..>).
// Further arguments of a component's registration (its EditorInfo, its former names) follow the
// name.
#define FLOORGLOW_REGISTER_COMPONENT(Type, Name, ...)                                              \
    FLOORGLOW_REGISTER_(RegisterComponent, Type, Name, __COUNTER__ __VA_OPT__(, ) __VA_ARGS__)
#define FLOORGLOW_REGISTER_DATA(Type, Name)                                                        \
    FLOORGLOW_REGISTER_(RegisterData, Type, Name, __COUNTER__)
#define FLOORGLOW_REGISTER_(Method, Type, Name, Counter, ...)                                      \
    FLOORGLOW_REGISTER_AT_(Method, Type, Name, Counter __VA_OPT__(, ) __VA_ARGS__)
#define FLOORGLOW_REGISTER_AT_(Method, Type, Name, Counter, ...)                                   \
    namespace {                                                                                    \
    const bool floorglow_registered_##Counter = ::engine::detail::RegisterAtStart(                 \
        [] { ::engine::TypeRegistry::Method<Type>(Name __VA_OPT__(, ) __VA_ARGS__); }, Name);      \
    }

namespace engine::detail {
// Runs a registration, logging instead of throwing (there is no caller to catch at start-up).
bool RegisterAtStart(void (*registration)(), const char* name) noexcept;
} // namespace engine::detail
