/*
 * Holds the playing flag and the selected object in one process-wide state, and builds the
 * add-component menu afresh from the type registry on each request.
 */
#include "platform/engine/Editor.h"

#include "platform/engine/serial/TypeRegistry.h"

#include <algorithm>

namespace engine {

namespace {
struct EditorState {
    bool playing = false;
    ObjectPtr<GameObject> selected;
};
EditorState& State() noexcept {
    // Built on first use, so callers running during static initialisation of other files still
    // find it constructed.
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
    // Compares identity, not names: two objects with equal names are told apart.
    return State().selected.Get() == &object;
}

std::vector<Editor::MenuItem> Editor::AddComponentMenu() {
    std::vector<MenuItem> menu;
    for (const TypeRegistry::TypeInfo* type : TypeRegistry::All()) {
        // Component types without a menu path are left out of the menu.
        if (type->kind == TypeRegistry::Kind::Component && !type->editor.menuPath.empty()) {
            menu.push_back(MenuItem{type->editor.menuPath, type->name});
        }
    }
    std::sort(menu.begin(), menu.end(),
              [](const MenuItem& a, const MenuItem& b) { return a.path < b.path; });
    return menu;
}

} // namespace engine
