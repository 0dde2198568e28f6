// The component types of the UI animation library, by the names scene and template files use.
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

FLOORGLOW_REGISTER_COMPONENT(UIAnimation::Actions::ActionRunner, "ActionRunner")
FLOORGLOW_REGISTER_COMPONENT(UIAnimation::Tween::TweenTransformMoveTo, "TweenTransformMoveTo")
FLOORGLOW_REGISTER_COMPONENT(UIAnimation::Tween::TweenTransformMoveBy, "TweenTransformMoveBy")
FLOORGLOW_REGISTER_COMPONENT(UIAnimation::Tween::TweenTransformRotationTo,
                             "TweenTransformRotationTo")
FLOORGLOW_REGISTER_COMPONENT(UIAnimation::Tween::TweenTransformRotationBy,
                             "TweenTransformRotationBy")
FLOORGLOW_REGISTER_COMPONENT(UIAnimation::Tween::TweenTransformScaleTo, "TweenTransformScaleTo")
FLOORGLOW_REGISTER_COMPONENT(UIAnimation::Tween::TweenTransformScaleBy, "TweenTransformScaleBy")
FLOORGLOW_REGISTER_COMPONENT(Quarl::FrameWork::Tween::TweenRealLocalScaleTo,
                             "TweenRealLocalScaleTo")
FLOORGLOW_REGISTER_COMPONENT(UIAnimation::Tween::TweenCubicBezier, "TweenCubicBezier")
FLOORGLOW_REGISTER_COMPONENT(UIAnimation::Tween::TweenQuadraticBezier, "TweenQuadraticBezier")
FLOORGLOW_REGISTER_COMPONENT(UIAnimation::Tween::TweenAlphaTo, "TweenAlphaTo")
FLOORGLOW_REGISTER_COMPONENT(UIAnimation::Tween::TweenAlphaBy, "TweenAlphaBy")
FLOORGLOW_REGISTER_COMPONENT(UIAnimation::Tween::TweenWidgetAlphaTo, "TweenWidgetAlphaTo")
FLOORGLOW_REGISTER_COMPONENT(UIAnimation::Tween::TweenSpriteSizeTo, "TweenSpriteSizeTo")
FLOORGLOW_REGISTER_COMPONENT(UIAnimation::Tween::TweenLegacyAnimation, "TweenLegacyAnimation")
FLOORGLOW_REGISTER_COMPONENT(UIAnimation::Actions::CallbackAction, "CallbackAction")
FLOORGLOW_REGISTER_COMPONENT(UIAnimation::Actions::LegacyAnimationAction, "LegacyAnimationAction")
FLOORGLOW_REGISTER_COMPONENT(UIAnimation::Actions::LegacyAnimationSequenceAction,
                             "LegacyAnimationSequenceAction")
FLOORGLOW_REGISTER_COMPONENT(KelvaraUISystem::UISortContainer, "UISortContainer")
FLOORGLOW_REGISTER_COMPONENT(KelvaraUISystem::NotEditable, "NotEditable")
FLOORGLOW_REGISTER_COMPONENT(KelvaraUISystem::SortingOrderSetter, "SortingOrderSetter")
FLOORGLOW_REGISTER_COMPONENT(KelvaraUISystem::UIDescription, "UIDescription")
