// The real tweens and the clip player per frame. 10,000 looping tweens (a quarter each of
// MoveTo, ScaleTo, AlphaTo over one widget, SpriteSizeTo) in runners of 100 chains each, against
// a behaviour stepping the same tweens in a plain loop; target under 1 ms and 0 allocations per
// frame. 1,000 playing clip states with one curve each (one clip player per object), against a
// behaviour evaluating the same curves onto the same transforms; target under 0.2 ms and 0
// allocations per frame. Uncapped and paced at 60 fps; the shared main runs the pairs five times,
// shuffled together.
#include "bench/common/AllocationCounter.h"
#include "bench/common/FrameMeasure.h"
#include "platform/engine/Player.h"
#include "platform/engine/Time.h"
#include "platform/engine/animation/Animation.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UITexture.h"
#include "src/uianimation/actions/ActionRunner.h"
#include "src/uianimation/tween/TransformTweens.h"
#include "src/uianimation/tween/WidgetTweens.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {

using namespace engine;
using UIAnimation::Actions::ActionEntry;
using UIAnimation::Actions::ActionEntryContainer;
using UIAnimation::Actions::ActionEntryType;
using UIAnimation::Actions::ActionRunner;
using UIAnimation::Actions::TweenActionBase;
using namespace UIAnimation::Tween;

// Measures two engine paths, tweens played by action runners and curves played by the clip player,
// each against one behaviour that does the same work in a plain loop. Build makes the same tweens
// for both sides of the first pair and adds runners on request; BobClip supplies the same curve to
// both sides of the second. Each benchmark creates its Player before its objects, finishes the
// scene, then hands the player to MeasureFrames. The first range argument is the number of tweens
// or states, the second selects the pacing.
class Stepper : public Behaviour {
public:
    std::vector<TweenActionBase*> tweens;

protected:
    void Update() override {
        const float dt = Time::DeltaTime();
        for (TweenActionBase* tween : tweens) {
            if (!tween->IsDone()) {
                tween->OnStep(dt, false);
            }
        }
    }
};

// The kind is taken modulo 4, so passing a running index spreads the four tween types evenly:
// index 6 gives 6 % 4 = 2, an alpha tween. The alpha and sprite size cases add a widget to the
// object before the tween.
ObjectPtr<TweenActionBase> MakeTween(GameObject& object, int kind) {
    ObjectPtr<TweenActionBase> tween;
    switch (kind % 4) {
    case 0:
        tween = object.AddComponent<TweenTransformMoveTo>();
        break;
    case 1:
        tween = object.AddComponent<TweenTransformScaleTo>();
        break;
    case 2:
        object.AddComponent<ui::UITexture>();
        tween = object.AddComponent<TweenAlphaTo>();
        break;
    default:
        object.AddComponent<ui::UISprite>();
        tween = object.AddComponent<TweenSpriteSizeTo>();
        break;
    }
    // Playing back and forth keeps the tweens running, so the IsDone check in Stepper does not
    // thin out the work as frames pass.
    tween->SetWrapMode(TweenActionBase::AnimationWrapMode::PingPong);
    tween->SetDurationSeconds(1.0f);
    tween->Prepare();
    return tween;
}

// `count` tweens on objects below `root`, in runners of 100 one-tween chains when `runners`.
std::vector<ObjectPtr<TweenActionBase>> Build(int count, bool runners) {
    std::vector<ObjectPtr<TweenActionBase>> tweens;
    ObjectPtr<ActionRunner> runner;
    ActionEntryContainer graph;
    // Gives the finished graph to the current runner and starts an empty one, since the old graph
    // has been moved from. It does nothing while runner is null, which covers the first group and
    // the whole build without runners.
    const auto flush = [&] {
        if (runner) {
            runner->SetEntryContainer(std::move(graph));
            runner->ReInitialize();
            graph = ActionEntryContainer();
        }
    };
    ObjectPtr<GameObject> group;
    for (int i = 0; i < count; ++i) {
        // A new group starts at every hundredth tween, after the previous one is flushed. With a
        // count of 250, groups start at 0, 100 and 200, and the last holds 50. Groups are made
        // without runners too, so both variants have the same hierarchy.
        if (i % 100 == 0) {
            flush();
            group = GameObject::Create("Group");
            if (runners) {
                runner = group->AddComponent<ActionRunner>();
                graph.AddEntry(ActionEntry(ActionEntryType::ParallelBlock));
            }
        }
        auto object = GameObject::Create("Tweened");
        object->GetTransform().SetParent(ObjectPtr<Transform>(&group->GetTransform()));
        auto tween = MakeTween(*object, i);
        tweens.push_back(tween);
        if (runners) {
            ActionEntry entry;
            entry.SetPrimaryAction(tween);
            // Entry 0 is the parallel block added when the group began, so each tween becomes a
            // child of that block.
            graph.InsertChildEntryTo(entry, *graph.GetEntry(0));
        }
    }
    // The loop flushes a group only when the next one starts, so the last group needs this call.
    flush();
    return tweens;
}

void BM_TweensInRunners(benchmark::State& state) {
    Player player;
    Build(static_cast<int>(state.range(0)), true);
    player.Step(1.0f / 60.0f);
    // Build returns only the tweens, so the runners are looked up by type; 10,000 tweens give 100
    // of them.
    for (const auto& runner : Object::FindObjectsOfType<ActionRunner>()) {
        runner->Run();
    }
    benchframes::MeasureFrames(state, player, benchframes::PacingArg(state.range(1)));
}

void BM_TweensSteppedDirectly(benchmark::State& state) {
    Player player;
    auto tweens = Build(static_cast<int>(state.range(0)), false);
    auto stepper = GameObject::Create("Stepper")->AddComponent<Stepper>();
    // The stepper keeps raw pointers, so the tweens have to outlive the measured frames.
    for (const auto& tween : tweens) {
        stepper->tweens.push_back(tween.Get());
    }
    benchframes::MeasureFrames(state, player, benchframes::PacingArg(state.range(1)));
}

ObjectPtr<AnimationClip> BobClip() {
    auto clip = Object::CreateAsset<AnimationClip>("bob");
    clip->AddCurve("", "localPosition.y", AnimationCurve::EaseInOut(0, 0, 1, 10));
    clip->SetWrapMode(ClipWrapMode::Loop);
    return clip;
}

void BM_ClipStates(benchmark::State& state) {
    Player player;
    // One clip is shared by all the objects, while each gets its own Animation component.
    const auto clip = BobClip();
    for (int i = 0; i < state.range(0); ++i) {
        auto animation = GameObject::Create("Clip")->AddComponent<Animation>();
        animation->AddClip(clip, "bob");
        animation->Play("bob");
    }
    benchframes::MeasureFrames(state, player, benchframes::PacingArg(state.range(1)));
}

// The same curve evaluations and transform writes without the clip player.
class CurveWriter : public Behaviour {
public:
    ObjectPtr<AnimationClip> clip;
    std::vector<Transform*> targets;
    float time = 0.0f;

protected:
    void Update() override {
        // Wraps the shared time at the clip's length: with a length of 1, 0.99 + 0.02 becomes
        // 0.01. A length of zero would make fmod return NaN.
        time = std::fmod(time + Time::DeltaTime(), clip->Length());
        const AnimationCurve& curve = clip->Curves()[0].curve;
        for (Transform* t : targets) {
            Vector3 p = t->GetLocalPosition();
            // Evaluated again for each target although the time is the same for all, so the number
            // of evaluations matches one per clip state. Only y changes; x and z are written back
            // as read.
            p.y = curve.Evaluate(time);
            t->SetLocalPosition(p);
        }
    }
};

void BM_CurvesWrittenDirectly(benchmark::State& state) {
    Player player;
    auto writer = GameObject::Create("Writer")->AddComponent<CurveWriter>();
    writer->clip = BobClip();
    for (int i = 0; i < state.range(0); ++i) {
        writer->targets.push_back(&GameObject::Create("Clip")->GetTransform());
    }
    benchframes::MeasureFrames(state, player, benchframes::PacingArg(state.range(1)));
}

// Initialising this constant runs the registrations during static initialisation; the value 0
// itself carries no meaning.
const int registered = [] {
    benchframes::RegisterPacings("BM_TweensInRunners", BM_TweensInRunners, "tweens", 10000);
    benchframes::RegisterPacings("BM_TweensSteppedDirectly", BM_TweensSteppedDirectly, "tweens",
                                 10000);
    benchframes::RegisterPacings("BM_ClipStates", BM_ClipStates, "states", 1000);
    benchframes::RegisterPacings("BM_CurvesWrittenDirectly", BM_CurvesWrittenDirectly, "states",
                                 1000);
    return 0;
}();

} // namespace
