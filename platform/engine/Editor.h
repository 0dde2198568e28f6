// The editor notions: whether the game is playing (the headless player sets it when it runs;
// tests and tools set or clear it), the object selected in the editor (none unless a tool or
// test selects one) — both read by gizmo drawing — and the notice of edited values. Main thread.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/ObjectPtr.h"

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
};

} // namespace engine
