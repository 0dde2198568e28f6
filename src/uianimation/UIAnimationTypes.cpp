// The component types of the UI animation library, by the names scene and template files use,
// with the paths under which the editor's add-component menu offers them (the sequence action,
// TweenRealLocalScaleTo and SortingOrderSetter are not offered).
#include "platform/engine/serial/TypeRegistry.h"
#include "src/uianimation/actions/ActionRunner.h"
#include "src/uianimation/actions/CallbackAction.h"
#include "src/uianimation/actions/LegacyAnimationAction.h"
#include "src/uianimation/actions/LegacyAnimationSequenceAction.h"
#include "src/uianimation/tween/BezierTweens.h"
#include "src/uianimation/tween/TransformTweens.h"
#include "src/uianimation/tween/TweenLegacyAnimation.h"
#include "src/uianimation/tween/TweenRealLocalScaleTo.h"
#include "src/uianimation/tween/WidgetTweens.h"
#include "src/uianimation/utility/UIUtilityComponents.h"

// Ties component classes from several namespaces to plain string names, most of them with a menu
// path as well. The names carry no namespace, so they must be unique across all of these classes,
// and changing one cuts off the files that already use it, whereas a menu path is only a label.
// The two can differ: "TweenTransformRotationTo" is listed as "Tween Transform Rotate To", so
// neither should be derived from the other. A new component needs its header included above and
// its own entry here; leaving out the last argument keeps it off the menu.
FLOORGLOW_REGISTER_COMPONENT(UIAnimation::Actions::ActionRunner, "ActionRunner",
                             {"UIAnimation/Actions/Action Runner"})
FLOORGLOW_REGISTER_COMPONENT(UIAnimation::Tween::TweenTransformMoveTo, "TweenTransformMoveTo",
                             {"UIAnimation/Tween/Tween Transform Move To"})
FLOORGLOW_REGISTER_COMPONENT(UIAnimation::Tween::TweenTransformMoveBy, "TweenTransformMoveBy",
                             {"UIAnimation/Tween/Tween Transform Move By"})
FLOORGLOW_REGISTER_COMPONENT(UIAnimation::Tween::TweenTransformRotationTo,
                             "TweenTransformRotationTo",
                             {"UIAnimation/Tween/Tween Transform Rotate To"})
FLOORGLOW_REGISTER_COMPONENT(UIAnimation::Tween::TweenTransformRotationBy,
                             "TweenTransformRotationBy",
                             {"UIAnimation/Tween/Tween Transform Rotate By"})
FLOORGLOW_REGISTER_COMPONENT(UIAnimation::Tween::TweenTransformScaleTo, "TweenTransformScaleTo",
                             {"UIAnimation/Tween/Tween Transform Scale To"})
FLOORGLOW_REGISTER_COMPONENT(UIAnimation::Tween::TweenTransformScaleBy, "TweenTransformScaleBy",
                             {"UIAnimation/Tween/Tween Transform Scale By"})
FLOORGLOW_REGISTER_COMPONENT(Quarl::FrameWork::Tween::TweenRealLocalScaleTo,
                             "TweenRealLocalScaleTo")
FLOORGLOW_REGISTER_COMPONENT(UIAnimation::Tween::TweenCubicBezier, "TweenCubicBezier",
                             {"UIAnimation/Tween/Tween Cubic Bezier"})
FLOORGLOW_REGISTER_COMPONENT(UIAnimation::Tween::TweenQuadraticBezier, "TweenQuadraticBezier",
                             {"UIAnimation/Tween/Tween Quadratic Bezier"})
FLOORGLOW_REGISTER_COMPONENT(UIAnimation::Tween::TweenAlphaTo, "TweenAlphaTo",
                             {"UIAnimation/Tween/Tween Alpha To"})
FLOORGLOW_REGISTER_COMPONENT(UIAnimation::Tween::TweenAlphaBy, "TweenAlphaBy",
                             {"UIAnimation/Tween/Tween Alpha By"})
FLOORGLOW_REGISTER_COMPONENT(UIAnimation::Tween::TweenWidgetAlphaTo, "TweenWidgetAlphaTo",
                             {"UIAnimation/Tween/Tween Widget Alpha To"})
FLOORGLOW_REGISTER_COMPONENT(UIAnimation::Tween::TweenSpriteSizeTo, "TweenSpriteSizeTo",
                             {"UIAnimation/Tween/Tween Sprite Size To"})
FLOORGLOW_REGISTER_COMPONENT(UIAnimation::Tween::TweenLegacyAnimation, "TweenLegacyAnimation",
                             {"UIAnimation/Tween/Tween LegacyAnimation"})
FLOORGLOW_REGISTER_COMPONENT(UIAnimation::Actions::CallbackAction, "CallbackAction",
                             {"UIAnimation/Actions/Callback Action"})
FLOORGLOW_REGISTER_COMPONENT(UIAnimation::Actions::LegacyAnimationAction, "LegacyAnimationAction",
                             {"UIAnimation/Actions/LegacyAnimationAction Action"})
FLOORGLOW_REGISTER_COMPONENT(UIAnimation::Actions::LegacyAnimationSequenceAction,
                             "LegacyAnimationSequenceAction")
FLOORGLOW_REGISTER_COMPONENT(KelvaraUISystem::UISortContainer, "UISortContainer",
                             {"UISystem/Utility/UISortContainer"})
FLOORGLOW_REGISTER_COMPONENT(KelvaraUISystem::NotEditable, "NotEditable",
                             {"UISystem/Utility/NotEditable"})
FLOORGLOW_REGISTER_COMPONENT(KelvaraUISystem::SortingOrderSetter, "SortingOrderSetter")
FLOORGLOW_REGISTER_COMPONENT(KelvaraUISystem::UIDescription, "UIDescription",
                             {"UISystem/Utility/UIDescription", {{"description", 3, 10}}})
