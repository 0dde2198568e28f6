// Fuzz target of asset bundles, which arrive from servers: the input describes a zip archive
// (entry names drawn from tricky ones or taken raw, contents of every asset kind or raw) and
// byte changes made to it afterwards; the archive is opened from memory and every entry is
// listed, matched, read and loaded, then the bundle is unloaded with its objects. Besides
// crashes and sanitizer reports it checks that no unsafe entry name is ever listed, that a
// listed entry is found by its own name, and that unloading leaves no object behind.
#include "fuzz/common/FuzzInput.h"
#include "platform/base/Errors.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Log.h"
#include "platform/engine/ObjectRegistry.h"
#include "platform/engine/Player.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/io/PackageUrl.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <zip.h>

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "asset bundle fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

const char* const kNames[] = {
    "HotFix.dll.bytes", "GameCore.prefab", "BG_Loading_1.png", "textures/BG_Loading_1.jpg",
    "Settings.asset",   "lua/main.lua",    "bundle.sig",       "../escape.txt",
    "/absolute.txt",    "a/../b.txt",      "C:\\win.txt",      "dir/",
    "a//b.txt",         "./dot.txt",       ".hidden",          "UPPER.PNG",
};

const char* const kContents[] = {
    "",
    "return 1",
    R"({"objects": [{"name": "GameCore"}]})",
    R"({"objects": [{"name": "A", "components": [{"type": "Missing"}]}]})",
    R"({"objects": [])",
    R"({"type": "Nothing", "fields": {}})",
    "\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\x00\x02\x00\x00\x00\x02\x08\x06",
    "\xff\xd8\xff\xe0\x00\x10JFIF",
};

// A zip archive in memory from the entries the input describes.
std::vector<std::uint8_t> MakeArchive(fuzz::Input& in) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!source)
        Fail("libzip", "no buffer source");
    zip_source_keep(source);
    zip_t* archive = zip_open_from_source(source, ZIP_TRUNCATE, &error);
    if (!archive)
        Fail("libzip", "cannot write an archive");
    std::vector<std::string> keep; // contents must live until zip_close
    const int count = in.Byte() % 8;
    keep.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::uint8_t choice = in.Byte();
        std::string name =
            choice < 200 ? kNames[choice % std::size(kNames)] : in.Bytes(in.Byte() % 24);
        const std::uint8_t what = in.Byte();
        keep.push_back(what < 160 ? std::string(kContents[what % std::size(kContents)])
                                  : in.Bytes(in.Byte() * 4u));
        zip_source_t* data = zip_source_buffer(archive, keep.back().data(), keep.back().size(), 0);
        if (!data ||
            zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE) < 0)
            zip_source_free(data);
    }
    if (zip_close(archive) != 0)
        zip_discard(archive);
    std::vector<std::uint8_t> bytes;
    if (zip_source_open(source) == 0) {
        zip_source_seek(source, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(source);
        zip_source_seek(source, 0, SEEK_SET);
        if (size > 0) {
            bytes.resize(static_cast<std::size_t>(size));
            const zip_int64_t read = zip_source_read(source, bytes.data(), bytes.size());
            bytes.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
        }
        zip_source_close(source);
    }
    zip_source_free(source);
    zip_error_fini(&error);
    // Then damage it as the input says: up to three (position, value) pairs.
    for (int changes = in.Byte() % 4; changes > 0 && !bytes.empty(); --changes) {
        const std::size_t at = (std::size_t{in.Byte()} << 8 | in.Byte()) % bytes.size();
        bytes[at] = in.Byte();
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetEchoToStderr(false);
    fuzz::Input in(data, size);
    std::vector<std::uint8_t> archive = MakeArchive(in);
    engine::Player player;
    const std::size_t liveBefore = engine::ObjectRegistry::LiveCount();
    std::string error;
    auto bundle = engine::AssetBundle::TryLoadFromMemory(std::move(archive), "fuzz", error);
    if (!bundle) {
        if (error.empty())
            Fail("no bundle and no error", "");
        return 0;
    }
    for (const std::string& name : bundle->GetAllAssetNames()) {
        if (!io::IsSafeStoredName(name))
            Fail("unsafe entry listed", name);
        if (!bundle->Contains(name))
            Fail("listed entry not found by its name", name);
        try {
            (void)bundle->ReadEntry(name);
        } catch (const engine::IOException&) {
            // damaged data is reported, not read
        }
        (void)bundle->LoadAsset(name);
        (void)bundle->LoadAsset<engine::TextAsset>(name);
    }
    (void)bundle->LoadAllAssets();
    bundle->Unload(true);
    player.Step(0.0f); // frees what was destroyed
    if (engine::ObjectRegistry::LiveCount() != liveBefore)
        Fail("objects left after unloading with objects",
             std::to_string(engine::ObjectRegistry::LiveCount() - liveBefore));
    return 0;
}
