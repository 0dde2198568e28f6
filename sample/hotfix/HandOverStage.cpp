#include "sample/hotfix/DemoStage.h"
#include "sample/hotfix/GameCore.h"
#include "src/launcher/LoadDllUI.h"

#include <algorithm>

engine::Task HandOverStage(GameCore& core) {
    const int frames = std::max(1, core.HandOverFrames());
    for (int frame = 1;; ++frame) {
        const float done = std::min(1.0f, static_cast<float>(frame) / static_cast<float>(frames));
        core.SetProgress("正在进入游戏", done);
        // The full bar shows for one frame before the screen goes, so that it is what stays.
        co_await engine::NextFrame();
        if (frame >= frames)
            co_return;
    }
}
