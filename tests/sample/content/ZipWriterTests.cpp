#include "platform/base/Errors.h"
#include "platform/io/AppPackage.h"
#include "platform/io/File.h"
#include "sample/content/ZipWriter.h"
#include "tests/io/TestFiles.h"

#include <gtest/gtest.h>
#include <random>
#include <zip.h>

namespace {

TEST(ZipWriter, KeepsEntryOrderAndBytes) {
    testfiles::TempFolder folder;
    io::Bytes binary(70000);
    for (std::size_t i = 0; i < binary.size(); ++i) {
        binary[i] = static_cast<std::uint8_t>(i % 251);
    }
    const std::vector<sample::ZipEntry> entries = {
        {"zeta.txt", sample::ToBytes("last name first")},
        {"assets/image/bg_loading_1", binary},
        {"empty.bytes", {}},
        {"alpha.prefab", sample::ToBytes("{}")},
    };
    const std::string path = folder / "out.zip";
    sample::WriteZip(path, entries);

    auto package = io::AppPackage::Open(path);
    ASSERT_FALSE(package->IsFolder());
    EXPECT_EQ(package->Entries(), (std::vector<std::string>{"zeta.txt", "assets/image/bg_loading_1",
                                                            "empty.bytes", "alpha.prefab"}));
    for (const auto& entry : entries) {
        EXPECT_EQ(package->ReadBytes(entry.name), entry.bytes) << entry.name;
    }
    EXPECT_FALSE(io::File::Exists(path + ".part"));

    // Writing again replaces the archive as a whole.
    sample::WriteZip(path, {{"only", sample::ToBytes("x")}});
    EXPECT_EQ(io::AppPackage::Open(path)->Entries(), std::vector<std::string>{"only"});
}

TEST(ZipWriter, StoresWhatDeflatingWouldNotShrink) {
    testfiles::TempFolder folder;
    // An archive inside the archive (as a bundle in the package is), and noise: neither shrinks.
    const std::string inner = folder / "inner.zip";
    io::Bytes noise(50000);
    std::mt19937 random(7);
    for (auto& byte : noise) {
        byte = static_cast<std::uint8_t>(random());
    }
    sample::WriteZip(inner, {{"noise.bytes", noise}});
    struct Case {
        std::string name;
        io::Bytes bytes;
        zip_uint16_t method;
    };
    const std::vector<Case> cases = {
        {"text.lua", sample::ToBytes(std::string(20000, 'a') + "end"), ZIP_CM_DEFLATE},
        {"noise.bytes", noise, ZIP_CM_STORE},
        {"assets/common", io::File::ReadAllBytes(inner), ZIP_CM_STORE},
        {"tiny.txt", sample::ToBytes("ab"), ZIP_CM_STORE},
        {"empty.txt", {}, ZIP_CM_STORE},
    };
    std::vector<sample::ZipEntry> entries;
    for (const Case& c : cases) {
        entries.push_back({c.name, c.bytes});
    }
    const std::string path = folder / "package.zip";
    sample::WriteZip(path, entries);

    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(archive, nullptr);
    for (const Case& c : cases) {
        zip_stat_t st;
        ASSERT_EQ(zip_stat(archive, c.name.c_str(), 0, &st), 0) << c.name;
        EXPECT_EQ(st.comp_method, c.method) << c.name;
    }
    zip_discard(archive);
    auto package = io::AppPackage::Open(path);
    for (const Case& c : cases) {
        EXPECT_EQ(package->ReadBytes(c.name), c.bytes) << c.name;
    }
}

TEST(ZipWriter, RefusesUnusableEntryLists) {
    testfiles::TempFolder folder;
    const std::vector<std::vector<sample::ZipEntry>> bad = {
        {},
        {{"", {}}},
        {{"/etc/passwd", {}}},
        {{"a/../../b", {}}},
        {{"a\\b", {}}},
        {{"same", {}}, {"same", {}}},
    };
    for (const auto& entries : bad) {
        EXPECT_THROW(sample::WriteZip(folder / "bad.zip", entries), engine::ArgumentException)
            << (entries.empty() ? "(none)" : entries.front().name);
    }
    EXPECT_FALSE(io::File::Exists(folder / "bad.zip"));
}

TEST(ZipWriter, MissingFolderIsAnIoErrorAndLeavesNothing) {
    testfiles::TempFolder folder;
    const std::string path = folder / "no/such/folder/out.zip";
    EXPECT_THROW(sample::WriteZip(path, {{"a", sample::ToBytes("b")}}), engine::IOException);
    EXPECT_FALSE(io::File::Exists(path));
    EXPECT_FALSE(io::File::Exists(path + ".part"));
}

} // namespace
