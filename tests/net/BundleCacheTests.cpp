// The versioned bundle cache on a real folder: one version per URL, replaced by a later one,
// written without leaving temporary files, dropped on request.
#include "platform/base/Errors.h"
#include "platform/io/File.h"
#include "platform/net/BundleCache.h"
#include "tests/io/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>

using net::BundleCache;

namespace {

// Every file below the folder, relative, sorted.
std::vector<std::string> FilesUnder(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files.push_back(std::filesystem::relative(entry.path(), folder).string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

TEST(BundleCacheTest, KeepsOneVersionPerUrl) {
    testfiles::TempFolder dir;
    BundleCache cache(dir / "cache");
    const std::string common = "http://127.0.0.1:1/Abs/Android/common";
    const std::string other = "http://127.0.0.1:1/Abs/Android/common?x";
    EXPECT_FALSE(cache.IsCached(common, 3));

    const std::string path3 = cache.Store(common, 3, testfiles::ToBytes("version three"));
    cache.Store(other, 3, testfiles::ToBytes("another url"));
    ASSERT_TRUE(cache.Find(common, 3));
    EXPECT_EQ(*cache.Find(common, 3), path3);
    EXPECT_EQ(io::File::ReadAllText(path3), "version three");
    EXPECT_FALSE(cache.IsCached(common, 4));

    const std::string path4 = cache.Store(common, 4, testfiles::ToBytes("version four"));
    EXPECT_EQ(cache.Versions(common), (std::vector<std::uint32_t>{4}));
    EXPECT_FALSE(cache.IsCached(common, 3));
    EXPECT_EQ(io::File::ReadAllText(path4), "version four");
    EXPECT_EQ(io::File::ReadAllText(*cache.Find(other, 3)), "another url");
    // Two URLs, one file each; no temporary file left; no part of a URL in a name.
    const auto files = FilesUnder(cache.Folder());
    ASSERT_EQ(files.size(), 2u);
    for (const auto& file : files) {
        EXPECT_EQ(file.find(".tmp"), std::string::npos) << file;
        EXPECT_EQ(file.find("common"), std::string::npos) << file;
    }

    EXPECT_TRUE(cache.Drop(common));
    EXPECT_FALSE(cache.Drop(common));
    EXPECT_TRUE(cache.Versions(common).empty());
    EXPECT_TRUE(cache.IsCached(other, 3));
}

TEST(BundleCacheTest, FailedStoreLeavesTheOldVersion) {
    testfiles::TempFolder dir;
    BundleCache cache(dir / "cache");
    const std::string url = "https://example.invalid/bundle";
    cache.Store(url, 1, testfiles::ToBytes("one"));
    // A folder where the new version's file would go makes the rename fail.
    const std::string blocked = *cache.Find(url, 1);
    std::filesystem::create_directories(blocked.substr(0, blocked.rfind('/')) + "/2.bundle/x");
    EXPECT_THROW(cache.Store(url, 2, testfiles::ToBytes("two")), engine::IOException);
    EXPECT_EQ(io::File::ReadAllText(*cache.Find(url, 1)), "one");
    EXPECT_EQ(cache.Versions(url), (std::vector<std::uint32_t>{1}));
    for (const auto& file : FilesUnder(cache.Folder()))
        EXPECT_EQ(file.find(".tmp"), std::string::npos) << file;
}
