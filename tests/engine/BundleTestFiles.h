// Real asset bundles for the bundle, bundle-request and launcher tests: a tiny PNG, an object
// template that refers to a texture beside it, and zip archives made from entry lists.
#pragma once

#include "platform/io/Bytes.h"
#include "tests/io/TestFiles.h"

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace bundletest {

// A 2 x 2 RGBA PNG: top row red, green; bottom row blue, white at half alpha.
inline std::string TinyPng() {
    static const unsigned char kPng[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49,
        0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06,
        0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x13, 0x49, 0x44,
        0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x0c, 0x81, 0x34,
        0x08, 0x34, 0x00, 0x00, 0x49, 0x49, 0x09, 0x78, 0x28, 0xa0, 0xdb, 0x77, 0x00,
        0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    return std::string(reinterpret_cast<const char*>(kPng), sizeof kPng);
}

// Bytes with zeros and high bytes, as a code image has.
inline std::string BinaryBlob(std::size_t size) {
    std::string blob(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        blob[i] = static_cast<char>((i * 131 + 7) % 256);
    return blob;
}

// A template with one root object "GameCore" carrying `componentType`, whose field `picture`
// names the texture "BG_Loading_1" by path.
inline std::string CoreTemplate(const std::string& componentType) {
    return R"({"objects": [{"name": "GameCore", "components": [{"type": ")" + componentType +
           R"(", "fields": {"picture": {"asset": "BG_Loading_1"}, "note": "from the bundle"}}]}]})";
}

using Entries = std::vector<std::pair<std::string, std::string>>;

// The entries of the code-bundle-like test bundle, in archive order.
inline Entries SampleEntries(const std::string& componentType) {
    return {
        {"HotFix.dll.bytes", BinaryBlob(3000)},   {"GameCore.prefab", CoreTemplate(componentType)},
        {"textures/BG_Loading_1.png", TinyPng()}, {"lua/main.lua", "return 'main'"},
        {"broken.png", "not a picture"},
    };
}

inline io::Bytes ZipBytes(const Entries& entries) {
    testfiles::TempFolder dir;
    testfiles::MakeZip(dir / "bundle", entries);
    std::ifstream in(dir / "bundle", std::ios::binary);
    return io::Bytes(std::istreambuf_iterator<char>(in), {});
}

} // namespace bundletest
