// The tweens, family by family: what they capture at creation and Prepare, what each step
// writes, the end value after the done event, and what reset puts back.
#include "platform/base/Errors.h"
#include "platform/engine/Player.h"
#include "platform/engine/RectTransform.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UITexture.h"
#include "src/uianimation/tween/BezierTweens.h"
#include "src/uianimation/tween/TransformTweens.h"
#include "src/uianimation/tween/TweenLegacyAnimation.h"
#include "src/uianimation/tween/TweenRealLocalScaleTo.h"
#include "src/uianimation/tween/WidgetTweens.h"
#include "tests/support/SceneBuilding.h"

#include <gtest/gtest.h>
#include <limits>

using namespace UIAnimation::Tween;
using engine::GameObject;
using engine::ObjectPtr;
using engine::Vector3;
using Quarl::FrameWork::Tween::TweenRealLocalScaleTo;
using UIAnimation::Actions::TweenActionBase;

namespace {

// Shared scene for the tween tests: one player and one active object on which tweens are added and
// stepped by hand. The expected values rest on how a step keeps time: it writes the value for the
// time gathered before it, then adds its own `dt`. The first step after Prepare therefore writes
// progress 0, and with a duration of 1 two steps of 0.5 show progress 0.5, not the end.
struct TweenFamily : ::testing::Test {
    // Prepares and steps the tween with frames of `dt` until it finishes (at most 100 steps).
    static void Play(TweenActionBase& tween, float dt = 0.25f) {
        // Prepare runs on each call, so playing the same tween twice starts a fresh run.
        tween.Prepare();
        // The step limit keeps a tween that never finishes from hanging the test; the checks after
        // it then fail instead.
        for (int i = 0; i < 100 && !tween.IsDone(); ++i) {
            tween.OnStep(dt, false);
        }
    }
    // Adds the tween to the shared object at once, so what it captures at creation is the object's
    // state at this call. Set the starting position, colour or scale before calling Make, and the
    // targets after it.
    template <class T> ObjectPtr<T> Make(float duration = 1.0f) {
        auto tween = object->AddComponent<T>();
        tween->SetDurationSeconds(duration);
        return tween;
    }
    Vector3 Position() const { return object->GetTransform().GetLocalPosition(); }

    // Declared before `object`, so it is constructed first and destroyed last; the object lives
    // entirely within the player's lifetime.
    engine::Player player;
    ObjectPtr<GameObject> object = GameObject::Create("Tweened");
};

TEST_F(TweenFamily, MoveByContinuesWhereItStandsAndMoveToReturnsOnReset) {
    object->GetTransform().SetLocalPosition({1, 2, 3});
    auto by = Make<TweenTransformMoveBy>();
    by->SetDeltaVec3({10, 0, 0});
    Play(*by);
    by->ResetStatus(); // as the runner's Stop: stays
    // The second run starts from 11, where the first one ended, and adds 10 again: 1 + 10 + 10 =
    // 21.
    Play(*by);
    EXPECT_EQ(Position(), Vector3(21, 2, 3));

    auto to = Make<TweenTransformMoveTo>();
    to->SetToPosition({0, 5, 0});
    Play(*to);
    to->ResetStatus();
    EXPECT_EQ(Position(), Vector3(21, 2, 3)); // its position at creation
    Play(*to);
    EXPECT_EQ(Position(), Vector3(0, 5, 0));
}

// Traces the last step closely: interpolated value first, then the done event, then the exact end
// value. A listener on the done event therefore still sees the object short of its target.
TEST_F(TweenFamily, EndValueComesAfterTheDoneEventAndCorrectsOvershoot) {
    auto to = Make<TweenTransformMoveTo>();
    to->SetToPosition({10, 0, 0});
    // Overshoots to 1.5 at the middle, 0.9 just before the end.
    to->SetCurve(engine::AnimationCurve{engine::Keyframe(0, 0), engine::Keyframe(0.5f, 1.5f),
                                        engine::Keyframe(0.9f, 0.9f), engine::Keyframe(1, 1)});
    // A value the tween never writes here, so a done event that does not fire fails the check
    // against 9.
    float seenAtDone = -1;
    float highest = 0;
    to->OnActionDone().Subscribe([&] { seenAtDone = Position().x; });
    to->Prepare();
    // The steps write at times 0, 0.5 and 0.9, giving x = 0, 15 and 9. The third brings the time
    // to 1.1, past the duration, so it also finishes the tween. The 15 shows that curve values
    // above 1 are not clamped.
    for (const float dt : {0.5f, 0.4f, 0.2f}) {
        to->OnStep(dt, false);
        highest = std::max(highest, Position().x);
    }
    EXPECT_FLOAT_EQ(highest, 15.0f);
    EXPECT_FLOAT_EQ(seenAtDone, 9.0f); // the last interpolated value, at progress 0.9
    EXPECT_EQ(Position(), Vector3(10, 0, 0));
}

TEST_F(TweenFamily, DeltaTweenFinalisedWithoutPrepareMovesByItsDeltaOnce) {
    auto by = Make<TweenTransformMoveBy>();
    by->SetDeltaVec3({0, 4, 0});
    by->FinalizeAction(true);
    // With no run prepared, the target is worked out from where the object stands now, so each
    // such call adds the delta again: 0 to 4, then 4 to 8.
    EXPECT_EQ(Position(), Vector3(0, 4, 0));
    by->FinalizeAction(true);
    EXPECT_EQ(Position(), Vector3(0, 8, 0));
    // Mid-run it ends on its run's target.
    by->Prepare();
    by->OnStep(0.25f, false);
    by->OnStep(0.25f, false);
    by->FinalizeAction(true);
    // The run started at 8, so its target is 12. The second step had already moved the object to
    // 9; adding the delta to that would give 13.
    EXPECT_EQ(Position(), Vector3(0, 12, 0));
}

// Angles are interpolated as plain numbers, one axis at a time, not along the shortest arc. No
// target is set, so the tween heads for zero angles: from 330 down through 165 to 0, although 30
// degrees forward would reach the same rotation.
TEST_F(TweenFamily, RotationInterpolatesEachEulerAngleTheLongWay) {
    object->GetTransform().SetLocalEulerAngles({0, 0, -30}); // read as 330
    auto rot = Make<TweenTransformRotationTo>();
    rot->Prepare();
    rot->OnStep(0.5f, false); // progress 0
    rot->OnStep(0.5f, false); // progress 0.5: 165 degrees
    EXPECT_NEAR(object->GetTransform().GetLocalEulerAngles().z, 165.0f, 1e-3);
    rot->OnStep(0.5f, false);
    rot->OnStep(0.5f, false);
    EXPECT_NEAR(object->GetTransform().GetLocalEulerAngles().z, 0.0f, 1e-3);
    rot->ResetStatus();
    EXPECT_NEAR(object->GetTransform().GetLocalEulerAngles().z, 330.0f, 1e-3);

    // Starts from the rotation just put back, with z at 330; the delta applies to y alone.
    auto by = Make<TweenTransformRotationBy>();
    by->SetDeltaVec3({0, 90, 0});
    Play(*by);
    EXPECT_NEAR(object->GetTransform().GetLocalEulerAngles().y, 90.0f, 1e-3);
}

TEST_F(TweenFamily, AlphaTweensOverAWidgetTree) {
    struct Row {
        const char* name;
        float delta;
        float expected;
    };
    // Both deltas leave the valid range from a start of 0.8: 0.8 + 0.5 = 1.3 ends at 1, and 0.8 -
    // 1.0 = -0.2 ends at 0.
    for (const Row row : {Row{"up", 0.5f, 1.0f}, Row{"down", -1.0f, 0.0f}}) {
        auto go = GameObject::Create(row.name);
        auto widget = go->AddComponent<ui::UITexture>();
        widget->SetColor({0.2f, 0.4f, 0.6f, 0.8f});
        auto by = go->AddComponent<TweenAlphaBy>();
        by->SetDurationSeconds(1);
        by->SetDeltaAlpha(row.delta);
        Play(*by);
        EXPECT_FLOAT_EQ(widget->GetAlpha(), row.expected) << row.name;
    }

    // The tree is complete before the tween is made, because the widgets' colours are captured at
    // creation: one widget on the object itself, one on an active child and one on an inactive
    // child.
    auto self = object->AddComponent<ui::UITexture>();
    auto child = testsupport::Child("Child", object)->AddComponent<ui::UISprite>();
    auto hidden = testsupport::Child("Hidden", object);
    auto hiddenWidget = hidden->AddComponent<ui::UITexture>();
    hidden->SetActive(false);
    child->SetColor({1, 0, 0, 1});
    auto to = Make<TweenAlphaTo>();
    to->SetToAlpha(0.0f);
    child->SetColor({0, 1, 0, 1}); // changed after creation: red, green, blue come back
    to->Prepare();
    to->OnStep(0.5f, false);
    to->OnStep(0.5f, false);
    EXPECT_FLOAT_EQ(self->GetAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(hiddenWidget->GetAlpha(), 0.5f); // inactive widgets are listed too
    EXPECT_EQ(child->GetColor(), engine::Color(1, 0, 0, 0.5f));
    // Destroyed in the middle of the run, while the tween still has the child in its list. The
    // next steps must notice this and go on to the remaining widgets.
    engine::Object::DestroyImmediate(&child->GetGameObject());
    to->OnStep(0.5f, false);
    to->OnStep(0.5f, false); // the destroyed child is skipped
    EXPECT_FLOAT_EQ(self->GetAlpha(), 0.0f);
    to->ResetStatus();
    EXPECT_FLOAT_EQ(self->GetAlpha(), 1.0f);
}

TEST_F(TweenFamily, WidgetAlphaStartsFromItsAlphaAtCreation) {
    auto widget = object->AddComponent<ui::UITexture>();
    widget->SetAlpha(0.6f);
    auto tween = Make<TweenWidgetAlphaTo>();
    tween->SetToAlpha(0.1f);
    // Made different from the alpha at creation, so the check after Prepare tells the two apart:
    // Prepare itself writes the captured 0.6 back before any step has run.
    widget->SetAlpha(0.0f);
    tween->Prepare();
    EXPECT_FLOAT_EQ(widget->GetAlpha(), 0.6f);
    Play(*tween);
    EXPECT_FLOAT_EQ(widget->GetAlpha(), 0.1f);

    // A tween without a widget to drive must neither throw nor stay unfinished, since whatever
    // waits for its done state would otherwise never go on.
    auto bare = GameObject::Create("Bare")->AddComponent<TweenWidgetAlphaTo>();
    bare->SetDurationSeconds(0.5f);
    Play(*bare); // no widget: only runs its time
    EXPECT_TRUE(bare->IsDone());
}

// Interpolated sizes lose their fraction instead of being rounded. The step lengths are chosen so
// that one write lands at progress 0.999, just short of the end, where rounding would already give
// 201.
TEST_F(TweenFamily, SpriteSizeTruncatesTowardZero) {
    auto sprite = object->AddComponent<ui::UISprite>();
    sprite->SetDimensions(100, 50);
    auto size = Make<TweenSpriteSizeTo>();
    size->fromWidthAndHeight = {100, 50};
    size->toWidthAndHeight = {201, 50};
    size->Prepare();
    size->OnStep(0.5f, false);
    size->OnStep(0.499f, false);
    // Written at progress 0.5: 100 + 101 x 0.5 = 150.5, cut to 150.
    EXPECT_EQ(sprite->GetWidth(), 150);
    size->OnStep(0.001f, false);
    EXPECT_EQ(sprite->GetWidth(), 200); // 100 + 101 x 0.999
    // The last step passes the duration, and the end value brings the full 201.
    size->OnStep(0.5f, false);
    EXPECT_EQ(sprite->GetWidth(), 201);
    size->ResetStatus();
    EXPECT_EQ(sprite->GetWidth(), 100);
}

// Sizes beyond the int range are held at its ends, and NaN gives the start size.
TEST_F(TweenFamily, SpriteSizeOutsideTheIntRangeIsClamped) {
    auto sprite = object->AddComponent<ui::UISprite>();
    sprite->SetDimensions(100, 50);
    struct Case {
        engine::Vector2 from, to;
        // Height of the flat curve used for this case, which is the progress handed to the
        // interpolation.
        float v;
        int width, height;
    };
    constexpr int kMax = std::numeric_limits<int>::max();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // In the last case the target fits in an int and must come through unchanged, which guards
    // against a clamp that cuts in too early. In the NaN start case just the width falls back; the
    // height still interpolates: 50 + 10 x 0.5 = 55.
    const Case cases[] = {
        {{100, 50}, {1e10f, 1e10f}, 1.0f, kMax, kMax},
        {{100, 50}, {inf, -inf}, 0.5f, kMax, 0}, // the int minimum, which a sprite takes as 0
        {{100, 50}, {200, 60}, nan, 100, 50},    // NaN progress: the start size
        {{nan, 50}, {200, 60}, 0.5f, 100, 55},   // NaN start: the size at creation
        {{100, 50}, {2147483520.0f, 50}, 1.0f, 2147483520, 50}, // the largest float below 2^31
    };
    for (const Case& c : cases) {
        // Put back before the tween is made, because the size at creation is what replaces a NaN
        // start. Without it, a case would inherit the size left by the one before.
        sprite->SetDimensions(100, 50);
        auto size = Make<TweenSpriteSizeTo>();
        size->fromWidthAndHeight = c.from;
        size->toWidthAndHeight = c.to;
        // With both keys at the same value the curve gives `v` at any time, so the first step
        // already writes the case's size.
        size->SetCurve(engine::AnimationCurve{engine::Keyframe(0, c.v), engine::Keyframe(1, c.v)});
        size->Prepare();
        size->OnStep(0.5f, false); // Lerp of the curve's value
        EXPECT_EQ(sprite->GetWidth(), c.width) << c.to.x;
        EXPECT_EQ(sprite->GetHeight(), c.height) << c.to.y;
        engine::Object::DestroyImmediate(size);
    }
    // The end size is written here without Prepare or a step, and it needs the same protection as
    // the interpolated one: 1e10 is held at the int maximum, and a NaN height gives the start
    // height of 50.
    auto end = Make<TweenSpriteSizeTo>();
    end->fromWidthAndHeight = {100, 50};
    end->toWidthAndHeight = {1e10f, nan};
    end->FinalizeAction(false);
    EXPECT_EQ(sprite->GetWidth(), kMax);
    EXPECT_EQ(sprite->GetHeight(), 50);
}

// The start point of both curves is the object's own position; only the control and end points are
// set.
TEST_F(TweenFamily, BezierTweensFollowTheirCurves) {
    object->GetTransform().SetLocalPosition({0, 0, 5});
    auto quad = Make<TweenQuadraticBezier>();
    quad->SetControlPosition({4, 8, 5});
    quad->SetEndPosition({8, 0, 5});
    quad->Prepare();
    quad->OnStep(0.5f, false);
    quad->OnStep(0.5f, false);
    // Weights at 0.5 are 1/4, 1/2, 1/4: x = 4/2 + 8/4 = 4 and y = 8/2 = 4.
    EXPECT_EQ(Position(), Vector3(4, 4, 5));
    // Prepares again while the object stands halfway along the curve. The reset afterwards still
    // returns to (0, 0, 5), so the second Prepare did not replace the original position.
    Play(*quad);
    EXPECT_EQ(Position(), Vector3(8, 0, 5));
    quad->ResetStatus();
    EXPECT_EQ(Position(), Vector3(0, 0, 5));

    auto cubic = Make<TweenCubicBezier>();
    cubic->SetControlPosition1({0, 8, 0});
    cubic->SetControlPosition2({8, 8, 0});
    cubic->SetEndPosition({8, 0, 0});
    cubic->Prepare();
    cubic->OnStep(0.5f, false);
    cubic->OnStep(0.5f, false);
    // Weights at 0.5 are 1/8, 3/8, 3/8, 1/8: x = 8 x 3/8 + 8/8 = 4, y = 8 x 3/8 + 8 x 3/8 = 6, and
    // z = 5/8, as the start alone has a z.
    EXPECT_EQ(Position(), Vector3(4, 6, 0.625f)); // z: start/8
}

// Scaling happens about the pivot, so Prepare moves the pivot to the centre and shifts the
// anchored position to match. For a 200 by 100 rectangle, going from pivot (0, 0) to (0.5, 0.5)
// adds (100, 50), which turns (10, 20) into (110, 70). Reset undoes both.
TEST_F(TweenFamily, ScaleToMovesThePivotWithoutMovingTheRectangle) {
    auto rect = object->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({200, 100});
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition({10, 20});
    auto scale = Make<TweenTransformScaleTo>();
    scale->SetToScale(2, 2, 1);
    player.Step(0.25f); // its first frame records the pivot
    scale->Prepare();
    EXPECT_EQ(rect->GetPivot(), engine::Vector2(0.5f, 0.5f));
    EXPECT_EQ(rect->GetAnchoredPosition(), engine::Vector2(110, 70));
    Play(*scale);
    EXPECT_EQ(object->GetTransform().GetLocalScale(), Vector3(2, 2, 1));
    scale->ResetStatus();
    EXPECT_EQ(object->GetTransform().GetLocalScale(), Vector3(1, 1, 1));
    EXPECT_EQ(rect->GetPivot(), engine::Vector2(0, 0));
    EXPECT_EQ(rect->GetAnchoredPosition(), engine::Vector2(10, 20));

    // Prepared before its first frame: the moved pivot is recorded as the original one.
    auto late = GameObject::Create("Late");
    auto lateRect = late->AddComponent<engine::RectTransform>();
    lateRect->SetSizeDelta({200, 100});
    lateRect->SetPivot({0, 0});
    auto early = late->AddComponent<TweenTransformScaleTo>();
    early->Prepare();
    // The first frame comes after Prepare here, the reverse of the order above, so reset leaves
    // the pivot at the centre instead of (0, 0). A caller that wants the pivot back must let a
    // frame pass first.
    player.Step(0.25f);
    early->ResetStatus();
    EXPECT_EQ(lateRect->GetPivot(), engine::Vector2(0.5f, 0.5f));

    auto by = Make<TweenTransformScaleBy>();
    by->SetDeltaScale(1, 0.5f, -0.25f);
    EXPECT_EQ(Vector3(by->DeltaScaleX(), by->DeltaScaleY(), by->DeltaScaleZ()),
              Vector3(1, 0.5f, -0.25f));
    by->SetDeltaScale(1, 0, 0);
    // Runs from scale 1, restored by the reset above, to 1 + 1 = 2 on x; like the move by a delta,
    // it stays there on reset.
    Play(*by);
    by->ResetStatus();
    EXPECT_EQ(object->GetTransform().GetLocalScale(), Vector3(2, 1, 1));
}

TEST_F(TweenFamily, RealLocalScaleEndsWhereItInterpolatesAndKeepsZ) {
    object->GetTransform().SetLocalScale({1, 1, 7});
    auto inactive = testsupport::Child("Inactive", object);
    inactive->SetActive(false);
    auto tween = inactive->AddComponent<TweenRealLocalScaleTo>();
    tween->SetDurationSeconds(1);
    tween->SetToScaleX(3);
    tween->SetToScaleY(2);
    tween->SetOrigin(0.5f, 0.5f);
    tween->Prepare(); // before the engine created it: runs the creation hook itself
    EXPECT_EQ(tween->MyType(), TweenActionBase::ActionType::Tween);
    // Set after Prepare, yet the result keeps z = 7, so z comes from the transform during the run
    // and not from a value captured earlier.
    inactive->GetTransform().SetLocalScale({1, 1, 7});
    // Five steps suffice: they write at times 0, 0.25, 0.5, 0.75 and 1, and the fifth passes the
    // duration. The sixth is spare.
    for (int i = 0; i < 6 && !tween->IsDone(); ++i) {
        tween->OnStep(0.25f, false);
    }
    EXPECT_EQ(inactive->GetTransform().GetLocalScale(), Vector3(3, 2, 7));
    tween->ResetStatus();
    // The origin is the scale the tween starts from, not a pivot: reset writes 0.5 to x and y and
    // leaves z alone.
    EXPECT_EQ(inactive->GetTransform().GetLocalScale(), Vector3(0.5f, 0.5f, 7));
}

TEST_F(TweenFamily, LegacyAnimationScrubsItsClip) {
    auto clip = engine::Object::CreateAsset<engine::AnimationClip>("spin");
    // The clip lasts 2 seconds and the tween 1, so tween progress maps to normalized clip time:
    // progress 0.5 is clip time 1, where y = 10.
    clip->AddCurve("", "localPosition.y", engine::AnimationCurve::Linear(0, 0, 2, 20));
    auto tween = object->AddComponent<TweenLegacyAnimation>();
    ASSERT_TRUE(tween->AnimationComponent()); // added with it
    tween->SetClip(clip);
    tween->SetDurationSeconds(1);
    tween->Prepare();
    tween->OnStep(0.5f, false);
    tween->OnStep(0.5f, false);
    auto* state = tween->AnimationComponent()->GetState("spin");
    ASSERT_NE(state, nullptr);
    EXPECT_FLOAT_EQ(state->NormalizedTime(), 0.5f);
    // At speed 0 the player does not advance the clip by itself, so the time set by the tween
    // holds between steps.
    EXPECT_EQ(state->speed, 0.0f);
    player.Step(0.25f); // the player samples the held frame
    EXPECT_FLOAT_EQ(Position().y, 10.0f);
    Play(*tween, 0.5f);
    EXPECT_FLOAT_EQ(state->NormalizedTime(), 1.0f);
    EXPECT_TRUE(tween->AnimationComponent()->IsPlaying("spin")); // left playing at speed 0

    // A negative speed at creation scrubs from the end to the start.
    auto other = GameObject::Create("Backwards");
    // Inactive while the component is added, which delays its creation hook until SetActive(true).
    // The speed must be set by then, because its sign is read at creation.
    other->SetActive(false);
    auto back = other->AddComponent<TweenLegacyAnimation>();
    back->SetSpeed(-1);
    back->SetClip(clip);
    back->SetDurationSeconds(1);
    other->SetActive(true);
    back->Prepare();
    back->OnStep(0.5f, false);
    // The first step writes progress 0, which in reverse is the end of the clip.
    EXPECT_FLOAT_EQ(back->AnimationComponent()->GetState("spin")->NormalizedTime(), 1.0f);

    other->SetActive(false);
    back->Prepare();
    // Prepare accepts the inactive object; the step is what throws. A try block is used so that
    // the message, which starts with the object's name, can be checked too.
    try {
        back->OnStep(0.5f, false);
        ADD_FAILURE() << "an inactive object must fail";
    } catch (const engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Backwards must be activeInHierarchy during playback");
    }

    auto noClip = GameObject::Create("NoClip")->AddComponent<TweenLegacyAnimation>();
    EXPECT_THROW(noClip->Prepare(), engine::NullReferenceException);
}

// The player destroyed and another added: the tween scrubs the clip's state on the new player (the
// old player's states went with it).
TEST_F(TweenFamily, LegacyAnimationScrubsAReplacedPlayer) {
    auto clip = engine::Object::CreateAsset<engine::AnimationClip>("spin");
    clip->AddCurve("", "localPosition.y", engine::AnimationCurve::Linear(0, 0, 2, 20));
    auto tween = object->AddComponent<TweenLegacyAnimation>();
    tween->SetClip(clip);
    tween->SetDurationSeconds(1);
    tween->Prepare();
    // Ties the tween to the first player's state, so that there is something outdated to let go of
    // below.
    tween->OnStep(0.5f, false);
    engine::Object::DestroyImmediate(object->GetComponent<engine::Animation>());
    auto replacement = object->AddComponent<engine::Animation>();
    // Once the old player is freed, a state pointer kept from the first run would dangle. The
    // second run has to look the state up again on the new player.
    player.Step(0.25f); // the old player is freed at the end of the frame

    tween->Prepare(); // adds the clip to the new player
    tween->OnStep(0.5f, false);
    tween->OnStep(0.5f, false);
    const engine::AnimationState* state = replacement->GetState("spin");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(tween->AnimationComponent(), replacement.Get());
    EXPECT_FLOAT_EQ(state->NormalizedTime(), 0.5f);
}

} // namespace
