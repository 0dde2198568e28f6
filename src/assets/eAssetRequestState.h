// The states of a bundle request (AssetRequest), in the order of their numbers.
#pragma once

#include <cstdint>
#include <string_view>

namespace Common {

enum class eAssetRequestState : std::int32_t {
    None = 0,
    Loading = 1,
    Downloading = 2,
    LoadedSucceed = 3,
    Failed = 4,
    Cancel = 5,
    Dispose = 6,
};

// The state's name ("LoadedSucceed"); the decimal number for a value outside the enumeration.
std::string_view ToString(eAssetRequestState state) noexcept;

} // namespace Common
