// The editor notions: whether the game is playing (the headless player sets it when it runs;
// tests and tools set or clear it), the object selected in the editor (none unless a tool or
// test selects one) — both read by gizmo drawing — the notice of edited values, and the
// add-component menu that the registered component types offer. Main thread.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/ObjectPtr.h"

#include <string>
#include <vector>

namespace engine {

class Behaviour;

class Editor {
public:
    // Tells the behaviour (when it takes ValuesEditedHook, render/RenderHooks.h) that its values
    // were edited.
    static void ValuesEdited(Behaviour& behaviour);

    // False until set.
    static bool IsPlaying() noexcept;
    static void SetPlaying(bool playing) noexcept;

    // Missing when nothing (or a destroyed object) is selected.
    static ObjectPtr<GameObject> SelectedObject() noexcept;
    static void SetSelectedObject(ObjectPtr<GameObject> object) noexcept;
    static bool IsSelected(const GameObject& object) noexcept;

    // One entry of the add-component menu: its path ("UIAnimation/Tween/Tween Alpha To") and
    // the registered name of the component type it adds.
    struct MenuItem {
        std::string path;
        std::string typeName;
        friend bool operator==(const MenuItem&, const MenuItem&) = default;
    };
    // The registered component types that have a menu path, ordered by path.
    static std::vector<MenuItem> AddComponentMenu();
};

} // namespace engine
