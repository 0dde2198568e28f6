#include "platform/base/Errors.h"
#include "platform/io/AppPackage.h"
#include "platform/io/File.h"
#include "platform/io/PackageUrl.h"
#include "platform/io/StreamingAssets.h"
#include "tests/io/TestFiles.h"

#include <gtest/gtest.h>
#include <thread>

using testfiles::TempFolder;
using testfiles::ToBytes;

namespace {

// Three ordinary entries and four whose names climb out, start at the root or use a backslash. The
// 70,000-byte entry makes a read handle more than a few bytes.
std::string MakePackage(const TempFolder& dir) {
    const std::string path = dir / "game.apk";
    testfiles::MakeZip(path, {
                                 {"AndroidManifest.xml", "<manifest/>"},
                                 {"assets/version.dat", "1.2.3"},
                                 {"assets/image/bg_loading_1", std::string(70'000, 'x')},
                                 {"../evil.txt", "evil"},
                                 {"/abs.txt", "abs"},
                                 {"assets/../escape.txt", "escape"},
                                 {"assets/sub\\win.txt", "win"},
                             });
    return path;
}

} // namespace

// Doubled slashes, "." parts and slashes at either end are tidied away. A ".." part is refused and
// not resolved, even where the result would stay inside, as in "assets/../a.txt", and so is a name
// with nothing left.
TEST(PackageUrlTests, NormalizesEntryNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"assets/a.txt", "assets/a.txt"},
        {"assets//a.txt", "assets/a.txt"},
        {"/assets/./a.txt", "assets/a.txt"},
        {"assets/a/", "assets/a"},
        {"assets/../a.txt", nullptr},
        {"..", nullptr},
        {"a/..", nullptr},
        {"a\\..\\b", nullptr},
        {"", nullptr},
        {"/", nullptr},
    };
    for (auto [name, normal] : cases) {
        auto result = io::NormalizeEntryName(name);
        // A null second value in the table means that the name must be refused.
        if (normal)
            EXPECT_EQ(result.value_or("<none>"), normal) << name;
        else
            EXPECT_FALSE(result) << name;
    }
}

TEST(PackageUrlTests, ParsesInPackageUrls) {
    auto jar = io::ParseJarUrl("jar:file:///data/app/game.apk!/assets/common");
    ASSERT_TRUE(jar);
    EXPECT_EQ(jar->package, "/data/app/game.apk");
    EXPECT_EQ(jar->entry, "assets/common");
    EXPECT_TRUE(io::ParseJarUrl("JAR:FILE:///p.apk!/"));
    EXPECT_FALSE(io::ParseJarUrl("file:///p.apk!/assets/x"));
    EXPECT_FALSE(io::ParseJarUrl("jar:file:///p.apk/assets/x"));
    EXPECT_FALSE(io::ParseJarUrl("jar:file://!/assets/x"));
    EXPECT_EQ(io::MakeJarUrl("/p.apk", "assets/x"), "jar:file:///p.apk!/assets/x");
}

TEST(AppPackageTests, ListsAndReadsOnlySafeEntries) {
    TempFolder dir;
    auto package = io::AppPackage::Open(MakePackage(dir));
    // The expected order is that of the archive, not the alphabet: version.dat comes before
    // image/bg_loading_1.
    EXPECT_EQ(package->Entries(),
              (std::vector<std::string>{"AndroidManifest.xml", "assets/version.dat",
                                        "assets/image/bg_loading_1"}));
    EXPECT_TRUE(package->Contains("assets/version.dat"));
    // The name asked for is tidied before the lookup, so a doubled slash still finds the entry.
    EXPECT_TRUE(package->Contains("assets//version.dat"));
    EXPECT_FALSE(package->Contains("assets/missing"));
    EXPECT_EQ(package->ReadText("assets/version.dat"), "1.2.3");
    EXPECT_EQ(package->ReadBytes("assets/image/bg_loading_1").size(), 70'000u);

    // The plain "escape.txt" is tried as well, since "assets/../escape.txt" would resolve to it;
    // the entry must not be reachable under that name either.
    for (const char* unsafe :
         {"../evil.txt", "/abs.txt", "assets/../escape.txt", "escape.txt", "assets/sub\\win.txt"}) {
        EXPECT_FALSE(package->Contains(unsafe)) << unsafe;
        EXPECT_THROW(package->ReadBytes(unsafe), engine::IOException) << unsafe;
    }
}

// One file exists but is no archive, the other does not exist. Both give the same exception type
// with the path in its message.
TEST(AppPackageTests, OpenFailuresNameThePath) {
    TempFolder dir;
    io::File::WriteAllText(dir / "broken.apk", "this is not a zip archive");
    for (const std::string& path : {dir / "broken.apk", dir / "missing.apk"}) {
        try {
            io::AppPackage::Open(path);
            // FAIL returns from the test and throws nothing, so the handler below does not swallow
            // it.
            FAIL() << path;
        } catch (const engine::IOException& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

TEST(AppPackageTests, ConcurrentReadsOfOnePackageAgree) {
    TempFolder dir;
    auto package = io::AppPackage::Open(MakePackage(dir));
    std::vector<std::thread> readers;
    std::atomic<int> good{0};
    for (int t = 0; t < 6; ++t) {
        readers.emplace_back([&] {
            for (int i = 0; i < 20; ++i)
                good += package->ReadBytes("assets/image/bg_loading_1") == io::Bytes(70'000, 'x');
        });
    }
    for (auto& reader : readers)
        reader.join();
    EXPECT_EQ(good, 120);
}

TEST(AppPackageTests, SharedPackageIsReopenedWhenTheFileChanges) {
    TempFolder dir;
    const std::string path = dir / "p.apk";
    testfiles::MakeZip(path, {{"assets/v", "one"}});
    auto first = io::AppPackage::Shared(path);
    // While the file is unchanged, a second request must return the very same object and not open
    // the archive again.
    EXPECT_EQ(io::AppPackage::Shared(path), first);
    // The new text is longer, so the rewrite changes the file's size as well as its content.
    testfiles::MakeZip(path, {{"assets/v", "two, longer"}});
    EXPECT_EQ(io::AppPackage::Shared(path)->ReadText("assets/v"), "two, longer");
}

TEST(StreamingAssetsTests, ResolvesPathsAndUrlsIntoTheZip) {
    TempFolder dir;
    const std::string apk = MakePackage(dir);
    auto assets = io::StreamingAssets::FromPackage(apk);
    EXPECT_EQ(assets.Folder(), "jar:file://" + apk + "!/assets");
    EXPECT_EQ(assets.PackagePath(), apk);
    EXPECT_EQ(assets.Url("version.dat"), "jar:file://" + apk + "!/assets/version.dat");

    const io::Bytes version = ToBytes("1.2.3");
    // A full path, a relative name and a URL are three ways to the same entry and must give the
    // same bytes.
    EXPECT_EQ(assets.ReadBytes(assets.Folder() + "/version.dat"), version);
    EXPECT_EQ(assets.ReadBytes("version.dat"), version);
    EXPECT_EQ(assets.ReadBytes(assets.Url("version.dat")), version);
    EXPECT_EQ(io::ReadJarUrl(assets.Url("version.dat")), version);
    EXPECT_TRUE(assets.Exists(assets.Folder() + "/image/bg_loading_1"));
    // The manifest is in the zip, but relative names start at assets/, so it cannot be found from
    // here.
    EXPECT_FALSE(assets.Exists("AndroidManifest.xml")) << "outside assets/";
    EXPECT_FALSE(assets.Exists("../AndroidManifest.xml"));
    EXPECT_THROW(assets.ReadBytes("../AndroidManifest.xml"), engine::IOException);
    // A URL may name another package; if that one does not exist, the answer is false and not an
    // exception.
    EXPECT_FALSE(assets.Exists("jar:file://" + (dir / "none.apk") + "!/assets/version.dat"));
    EXPECT_THROW(io::ReadJarUrl("jar:file://" + apk + "!/assets/../evil.txt"), engine::IOException);
}

TEST(StreamingAssetsTests, PlainFolderServesAsStreamingAssets) {
    TempFolder dir;
    io::Directory::Create(dir / "StreamingAssets/image");
    io::File::WriteAllText(dir / "StreamingAssets/image/bg", "bg");
    // Placed beside the served folder so that the file really exists: the checks below fail on the
    // path's ".." and not for want of a file.
    io::File::WriteAllText(dir / "secret.txt", "secret");
    auto assets = io::StreamingAssets::FromFolder(dir / "StreamingAssets/");
    // The trailing slash given to FromFolder is dropped, so joining with "/" does not double it.
    EXPECT_EQ(assets.Folder(), dir / "StreamingAssets");
    EXPECT_TRUE(assets.PackagePath().empty());
    EXPECT_EQ(assets.Url("image/bg"), "file://" + (dir / "StreamingAssets/image/bg"));
    EXPECT_EQ(assets.ReadBytes(assets.Folder() + "/image/bg"), ToBytes("bg"));
    EXPECT_EQ(assets.ReadBytes("image/bg"), ToBytes("bg"));
    EXPECT_FALSE(assets.Exists("../secret.txt"));
    EXPECT_THROW(assets.ReadBytes(assets.Folder() + "/../secret.txt"), engine::IOException);
}

// A package may also be an unpacked folder. Folder() is then an ordinary path and not a jar URL,
// while addresses resolve below assets as with the zip.
TEST(StreamingAssetsTests, PackageFolderWorksLikeTheZip) {
    TempFolder dir;
    io::Directory::Create(dir / "pkg/assets/image");
    io::File::WriteAllText(dir / "pkg/assets/version.dat", "1.2.3");
    io::File::WriteAllText(dir / "pkg/assets/image/bg_loading_1", "bg");
    io::File::WriteAllText(dir / "pkg/outside", "no");
    auto assets = io::StreamingAssets::FromPackage(dir / "pkg");
    EXPECT_EQ(assets.Folder(), dir / "pkg/assets");
    EXPECT_EQ(assets.ReadBytes(assets.Url("image/bg_loading_1")), ToBytes("bg"));
    EXPECT_EQ(assets.ReadBytes(assets.Folder() + "/version.dat"), ToBytes("1.2.3"));
    EXPECT_FALSE(assets.Exists("../outside"));
    auto package = io::AppPackage::Open(dir / "pkg");
    EXPECT_TRUE(package->IsFolder());
    // Names are relative to the package folder, and folders are not listed themselves. "outside"
    // appears here because AppPackage covers the whole package, while StreamingAssets stops at
    // assets.
    EXPECT_EQ(package->Entries(), (std::vector<std::string>{"assets/image/bg_loading_1",
                                                            "assets/version.dat", "outside"}));
}
