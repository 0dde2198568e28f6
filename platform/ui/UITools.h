// Building UI from templates: AddChild puts a copy of a template (a template asset or a live
// object) under a parent, named as the template and on the parent's layer, the way windows and
// list items are added to a UI. Launcher windows and asset items call it.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/serial/Prefab.h"

namespace ui {

class UITools {
public:
    // The copy, a child of `parent` keeping the template's local pose; without a parent (none
    // or destroyed) it goes to the root of the active scene and keeps its layer. The root of the
    // copy takes the template's name (no "(Clone)") and the parent's layer; its children keep
    // theirs. The copy's components get their creation and enable moments after the name and
    // layer are set. Throws engine::ArgumentException for a missing template.
    static engine::ObjectPtr<engine::GameObject>
    AddChild(engine::ObjectPtr<engine::GameObject> parent,
             engine::ObjectPtr<engine::Prefab> prefab);
    static engine::ObjectPtr<engine::GameObject>
    AddChild(engine::ObjectPtr<engine::GameObject> parent,
             engine::ObjectPtr<engine::GameObject> prefab);
};

} // namespace ui
