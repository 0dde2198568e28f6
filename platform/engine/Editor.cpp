#include "platform/engine/Editor.h"

namespace engine {

namespace {
struct EditorState {
    bool playing = false;
    ObjectPtr<GameObject> selected;
};
EditorState& State() noexcept {
    static EditorState state;
    return state;
}
} // namespace

bool Editor::IsPlaying() noexcept {
    return State().playing;
}

void Editor::SetPlaying(bool playing) noexcept {
    State().playing = playing;
}

ObjectPtr<GameObject> Editor::SelectedObject() noexcept {
    return State().selected;
}

void Editor::SetSelectedObject(ObjectPtr<GameObject> object) noexcept {
    State().selected = object;
}

bool Editor::IsSelected(const GameObject& object) noexcept {
    return State().selected.Get() == &object;
}

} // namespace engine
