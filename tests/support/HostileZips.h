// Zip archives that lie: the recorded uncompressed size of every entry rewritten (in the local
// headers and the central directory), so that an entry inflates to far more than its archive
// claims. For the tests of the bounds that protect readers of outside archives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace testsupport {

// `zip` with every entry's recorded uncompressed size set to `claimed` bytes (zip64 archives are
// not handled: the tests' archives are small).
inline std::string WithClaimedSizes(std::string zip, std::uint32_t claimed) {
    const auto put32 = [&](std::size_t at) {
        for (int i = 0; i < 4; ++i) {
            zip[at + static_cast<std::size_t>(i)] = static_cast<char>((claimed >> (8 * i)) & 0xFF);
        }
    };
    // Local file header: signature PK\3\4, uncompressed size at +22; central directory header:
    // PK\1\2, uncompressed size at +24.
    for (const auto& [signature, offset] :
         {std::pair<std::string_view, std::size_t>{std::string_view("PK\x03\x04", 4), 22},
          std::pair<std::string_view, std::size_t>{std::string_view("PK\x01\x02", 4), 24}}) {
        for (std::size_t at = zip.find(signature); at != std::string::npos;
             at = zip.find(signature, at + 4)) {
            if (at + offset + 4 <= zip.size()) {
                put32(at + offset);
            }
        }
    }
    return zip;
}

} // namespace testsupport
