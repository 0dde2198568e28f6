// The texts that image addresses are built from: the image root and the common subfolders. Used
// by ImageAssetItem and the game logic.
#pragma once

#include <string_view>

namespace Common {

class ImageAssetHelp {
public:
    static constexpr std::string_view AssetAbsPath = "Image/";
    static constexpr std::string_view Subfolder_Socks = "Socks/";
    static constexpr std::string_view Subfolder_AnimationCard = "AnimCard/";
    static constexpr std::string_view Subfolder_BabyFace = "BabyFace/";
    static constexpr std::string_view Subfolder_Furniture = "courtyard/furniture";
};

} // namespace Common
