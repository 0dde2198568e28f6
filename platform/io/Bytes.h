// The byte block that file, package and HTTP operations hand around.
#pragma once

#include <cstdint>
#include <vector>

namespace io {

using Bytes = std::vector<std::uint8_t>;

} // namespace io
