// The sample game logic's road after the hand-over, as an ordered list of stages. Each stage is a
// frame-stepped task of its own file, run on GameCore in list order; the loading screen is hidden
// after the last one. A stage that must end the road early (a failure to show) says so in the log
// and returns false through GameCore::Fail; a stage that throws ends the road the same way.
#pragma once

#include "platform/engine/Task.h"

#include <span>

class GameCore;

struct DemoStage {
    const char* name;               // for the log: "GameCore: stage <name>"
    engine::Task (*run)(GameCore&); // started on GameCore; the next stage waits for it to end
};

// The stages in the order they run (DemoStages.cpp).
std::span<const DemoStage> DemoStages();

// The first stage: fills the rest of the launcher's bar over GameCore's hand-over frames.
engine::Task HandOverStage(GameCore& core);
// Brings the persistent bundle copy up to date: first-run copy, resource check, bulk download.
engine::Task AssetRoadStage(GameCore& core);
// Installs the package hook, loads the localisation texts, shows a picture through an image
// asset item and opens a local bundle.
engine::Task AssetItemsStage(GameCore& core);
// Loads one bundle fetched when used through the bundle loader (downloaded on demand first),
// takes an asset from it and releases it.
engine::Task OnDemandBundleStage(GameCore& core);
// Starts Lua over the signed Lua bundle: a Lua component, a message through Lua, disposal.
engine::Task LuaStage(GameCore& core);
// Opens, shows and hides the demo window of the code bundle.
engine::Task DemoWindowStage(GameCore& core);
// The last stage: plays the loading screen's closing animation.
engine::Task LoadingFadeStage(GameCore& core);
