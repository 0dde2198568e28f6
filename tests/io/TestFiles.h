// Real temporary folders (the one in tests/support) and real zip archives for the file, package
// and URL loader tests.
#pragma once

#include "platform/io/Bytes.h"
#include "tests/support/TempFolder.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>
#include <zip.h>

namespace testfiles {

using testsupport::TempFolder;

inline io::Bytes ToBytes(const std::string& text) {
    return io::Bytes(text.begin(), text.end());
}

// Writes a zip archive with the given entries (name, content), names stored exactly as given.
inline void MakeZip(const std::string& path,
                    const std::vector<std::pair<std::string, std::string>>& entries) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("zip_open failed");
    for (const auto& [name, content] : entries) {
        // The buffer must live until zip_close; the strings in entries do.
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_RAW) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("zip_file_add failed for " + name);
        }
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("zip_close failed");
    }
}

} // namespace testfiles
