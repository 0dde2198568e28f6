// Writes zip archives for the content builder: asset bundles (one entry per asset) and the
// application package (laid out like an .apk). Entries keep the order they are given in, which
// is the order a bundle lists its assets in. An entry is deflated only when that makes it smaller;
// one that does not shrink (a bundle, which is an archive already, or a PNG) is stored, as
// application packagers do, so that reading it costs no inflating.
#pragma once

#include "platform/io/Bytes.h"

#include <string>
#include <vector>

namespace sample {

struct ZipEntry {
    std::string name; // path inside the archive, "/"-separated, relative
    io::Bytes bytes;
};

// Bytes of a text, for building entries.
io::Bytes ToBytes(std::string_view text);

// Creates (or replaces) the archive at `path`; its folder must exist. Throws
// engine::IOException naming the path when libzip fails, and engine::ArgumentException for an
// entry name that is empty, absolute, holds ".." or is repeated, or for no entries at all.
void WriteZip(const std::string& path, const std::vector<ZipEntry>& entries);
// The bytes of the archive of `entries`, written through the file `scratch` (removed after).
io::Bytes ZipBytes(const std::string& scratch, const std::vector<ZipEntry>& entries);

} // namespace sample
