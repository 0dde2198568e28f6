// A real start scene file, with or without the build configuration component, loaded into the
// running player through the engine's scene reader. Shared by the tests of everything that reads
// the configuration.
#pragma once

#include "platform/engine/Player.h"
#include "platform/engine/serial/SceneFile.h"
#include "tests/engine/EngineTestSupport.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace testscene {

// Writes a start scene with a "UI Root" object and, when `settings` is given, an object
// "GameConfig" carrying the configuration component with those persisted fields (a JSON
// object); loads it and steps one frame so that the scene is in place.
inline void LoadStartScene(engine::Player& player,
                           const std::optional<std::string>& settings = std::nullopt) {
    nlohmann::json objects = nlohmann::json::array();
    objects.push_back({{"name", "UI Root"}});
    if (settings) {
        objects.push_back(
            {{"name", "GameConfig"},
             {"components",
              {{{"type", "GameConfig"}, {"fields", nlohmann::json::parse(*settings)}}}}});
    }
    const nlohmann::json scene = {{"version", 1}, {"name", "Start"}, {"objects", objects}};
    enginetest::TempFolder folder;
    engine::SceneFile::Load(folder.Write("Start.scene.json", scene.dump()));
    player.Step(0.02f);
}

} // namespace testscene
