// Turns the bytes of one asset file into the engine asset it holds, chosen by the file's
// extension: object templates (".prefab"), textures (".png", ".jpg", ".jpeg"), data assets
// (".asset"), legacy animation clips (".anim") and text assets (".txt", ".bytes", ".json", ".lua",
// ".u", ".xml", ".csv" and similar). The resources and the asset bundles load through it.
#pragma once

#include "platform/engine/Object.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

enum class AssetKind { Unknown, Template, Text, Texture, Data, Clip };

// The kind of asset a file of this name holds, by its last extension (any letter case).
AssetKind AssetKindOf(std::string_view fileName) noexcept;

// The file name without its last extension ("HotFix.dll.bytes" -> "HotFix.dll"): the asset's name.
std::string_view AssetStem(std::string_view fileName) noexcept;

// Makes the asset, named `name`, owned by the running player. Throws FormatException (its text
// starting with `source`) for damaged data: JSON that is not a template or data asset, a data
// asset of an unregistered type, an image that does not decode; ArgumentException for Unknown.
ObjectPtr<Object> MakeAsset(AssetKind kind, std::string name, std::span<const std::uint8_t> bytes,
                            const std::string& source);

} // namespace engine
