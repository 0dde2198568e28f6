// The last stage: plays the loading screen's closing animation (its action runner) and ends when
// the runner reports that every action has finished; GameCore then hides the screen.
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "sample/hotfix/DemoStage.h"
#include "sample/hotfix/GameCore.h"
#include "src/uianimation/actions/ActionRunner.h"
#include "src/uianimation/actions/CallbackAction.h"

#include <memory>
#include <string>

engine::Task LoadingFadeStage(GameCore& core) {
    using UIAnimation::Actions::ActionRunner;
    using UIAnimation::Actions::CallbackAction;
    const auto runner = engine::Object::FindObjectOfType<ActionRunner>();
    if (!runner) {
        core.Fail("the loading screen has no closing animation");
        co_return;
    }
    if (const auto callback = runner->GetGameObject().GetComponent<CallbackAction>()) {
        callback->Callback().AddListener(
            [] { engine::Log::Info("GameCore: loading fade callback"); });
    }
    // The frame of the finished event, shared with its handler (the runner may outlive this
    // stage); -1 until then.
    const auto finishedAt = std::make_shared<int>(-1);
    const auto subscription = runner->OnFinishedAllActionsEvent().Subscribe(
        [finishedAt] { *finishedAt = engine::Time::FrameCount(); });
    core.SetProgress("正在进入游戏", 1.0f);
    const int start = engine::Time::FrameCount();
    engine::Log::Info("GameCore: loading fade started");
    if (!runner->Run()) {
        core.Fail("the loading screen's closing animation did not start");
        co_return;
    }
    while (*finishedAt < 0) {
        co_await engine::NextFrame();
    }
    if (runner) {
        runner->OnFinishedAllActionsEvent().Unsubscribe(subscription);
    }
    engine::Log::Info("GameCore: loading fade finished after " +
                      std::to_string(*finishedAt - start) + " frames");
}
