// Every component of the UI animation library under its scene name, with the path of the
// editor's add-component menu that offers it (none for the three that are not offered).
#include "platform/engine/Editor.h"
#include "platform/engine/serial/TypeRegistry.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

using engine::Editor;
using engine::TypeRegistry;

// Checks each type in two places, its registry entry and the assembled editor menu, so a path that
// is registered but never reaches the menu also fails. The test registers nothing itself and
// relies on the types being in the registry when it runs.
TEST(UIAnimationTypes, EachComponentListsItsEditorMenuPath) {
    const struct {
        const char* name;
        // Empty for a type that is registered but not offered in the menu. The paths are spelled
        // out because they do not follow from the type names: TweenTransformRotationTo is offered
        // as "Tween Transform Rotate To".
        const char* menuPath;
    } types[] = {
        {"ActionRunner", "UIAnimation/Actions/Action Runner"},
        {"CallbackAction", "UIAnimation/Actions/Callback Action"},
        {"LegacyAnimationAction", "UIAnimation/Actions/LegacyAnimationAction Action"},
        {"LegacyAnimationSequenceAction", ""},
        {"TweenTransformMoveTo", "UIAnimation/Tween/Tween Transform Move To"},
        {"TweenTransformMoveBy", "UIAnimation/Tween/Tween Transform Move By"},
        {"TweenTransformRotationTo", "UIAnimation/Tween/Tween Transform Rotate To"},
        {"TweenTransformRotationBy", "UIAnimation/Tween/Tween Transform Rotate By"},
        {"TweenTransformScaleTo", "UIAnimation/Tween/Tween Transform Scale To"},
        {"TweenTransformScaleBy", "UIAnimation/Tween/Tween Transform Scale By"},
        {"TweenRealLocalScaleTo", ""},
        {"TweenCubicBezier", "UIAnimation/Tween/Tween Cubic Bezier"},
        {"TweenQuadraticBezier", "UIAnimation/Tween/Tween Quadratic Bezier"},
        {"TweenAlphaTo", "UIAnimation/Tween/Tween Alpha To"},
        {"TweenAlphaBy", "UIAnimation/Tween/Tween Alpha By"},
        {"TweenWidgetAlphaTo", "UIAnimation/Tween/Tween Widget Alpha To"},
        {"TweenSpriteSizeTo", "UIAnimation/Tween/Tween Sprite Size To"},
        {"TweenLegacyAnimation", "UIAnimation/Tween/Tween LegacyAnimation"},
        {"UISortContainer", "UISystem/Utility/UISortContainer"},
        {"NotEditable", "UISystem/Utility/NotEditable"},
        {"SortingOrderSetter", ""},
        {"UIDescription", "UISystem/Utility/UIDescription"},
    };
    // Fetched once, since the loop only searches it.
    const auto menu = Editor::AddComponentMenu();
    for (const auto& type : types) {
        const TypeRegistry::TypeInfo* info = TypeRegistry::Find(type.name);
        // A missing type ends the whole test, because the next line reads through the pointer.
        ASSERT_NE(info, nullptr) << type.name;
        EXPECT_EQ(info->editor.menuPath, type.menuPath) << type.name;
        // Type name and path must match in the same menu item; a known type under another path
        // does not count as listed.
        const bool listed = std::any_of(menu.begin(), menu.end(), [&](const auto& item) {
            return item.typeName == type.name && item.path == type.menuPath;
        });
        // Works both ways: a type with a path must be found in the menu, and one with an empty
        // path must not be.
        EXPECT_EQ(listed, *type.menuPath != '\0') << type.name;
    }
    // The description is edited as a text area of 3 to 10 lines.
    const auto& areas = TypeRegistry::Find("UIDescription")->editor.textAreas;
    // The index below is valid only if there is an entry, so a wrong count stops the test.
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].field, "description");
    EXPECT_EQ(areas[0].minLines, 3);
    EXPECT_EQ(areas[0].maxLines, 10);
}

} // namespace
