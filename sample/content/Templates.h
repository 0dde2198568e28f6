// The sample's scene, object templates and data asset, as documents of the engine's formats:
// the loading screen and the system message box with the children and widgets the launcher
// takes from them, the in-game log console, the core game object of the code bundle, the
// package table and the start scene.
#pragma once

#include "src/foundation/PackageEnum.h"

#include <nlohmann/json.hpp>
#include <string>

namespace sample {

// Resource paths (without extension) and names the launcher looks up.
inline constexpr const char* kLoadingScreenPath = "Prefabs/LoadDllUI";
inline constexpr const char* kMessageBoxPath = "Prefabs/Windows/UI_SystemMessageBox";
inline constexpr const char* kLogConsolePath = "Prefabs/LogConsole";
inline constexpr const char* kPackageConfigPath = "Config/PackageConfig";
// The type the game-logic image registers for the core object.
inline constexpr const char* kGameCoreType = "GameCore";

nlohmann::json LoadingScreenTemplate();
nlohmann::json MessageBoxTemplate();
nlohmann::json LogConsoleTemplate();
// "GameCore.prefab" of the code bundle: one object carrying the game logic's core component.
nlohmann::json GameCoreTemplate();

// One row per channel; each row's info and resource servers are `serverUrl` and its info path
// InfoPath(channel).
nlohmann::json PackageConfigAsset(const std::string& serverUrl);
// "/info/<channel in lower case>.json"
std::string InfoPath(PackageEnum channel);
std::string ChannelName(PackageEnum channel);

// The start scene: the build configuration (channel, code-signing public key), the launcher
// and "UI Root/Camera".
nlohmann::json StartScene(PackageEnum channel, const std::string& publicKeyHex);

} // namespace sample
