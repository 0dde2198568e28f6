// Bundle paths and URLs: the texts built for each copy, and the copy chosen for a bundle load
// from the shared flags and the presence of a real file in a real temporary persistent folder.
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Player.h"
#include "platform/io/File.h"
#include "src/assets/BundleLoader.h"
#include "src/foundation/GameConfig.h"
#include "src/foundation/GameDefineAot.h"
#include "tests/foundation/StartScene.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

using Common::BundleLoader;
using engine::Application;

namespace {

// Checks which copy of a bundle is named, and how, by comparing the loader's texts with texts
// rebuilt by small helpers. Each fixture test gets its own empty temporary folder as the
// persistent folder, and a copy counts as present once a file is written there. The streaming and
// package paths are fixed texts that the tests never write to. Application paths and the
// GameDefineAot flags are static state shared by the whole process, so they are put back after
// each fixture test, while the plain tests that set paths reset them on their own.
class BundlePathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and
        // afterwards the same string holds the real folder name.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "fg-bundlepaths-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        m_persistent = pattern;
        Application::SetPersistentDataPath(m_persistent);
        Application::SetStreamingAssetsPath("/opt/game/StreamingAssets");
        Application::SetPackagePath("/data/app/game.apk");
    }
    void TearDown() override {
        // A table test leaves the flags as its last row set them, so without these two lines the
        // next test would choose under them.
        GameDefineAot::AssetLoadFromLocal = false;
        GameDefineAot::IsLogined = false;
        Application::ResetToDefaults();
        // With an error code, remove_all reports a failed removal there instead of throwing out of
        // TearDown.
        std::error_code ec;
        std::filesystem::remove_all(m_persistent, ec);
    }

    // The content is no real bundle, which is enough because these tests ask only for paths and
    // never open the file.
    void WritePersistent(const std::string& name) {
        io::File::WriteAllText(m_persistent + "/" + name, "bundle bytes");
    }
    std::string PersistPath(const std::string& name) const { return m_persistent + "/" + name; }
    std::string PersistUrl(const std::string& name) const {
        return "file:///" + m_persistent + "/" + name;
    }
    static std::string StreamingPath(const std::string& name) {
        return "/opt/game/StreamingAssets/" + name;
    }
    // The URL is built on the package path, so the streaming folder set in SetUp does not appear
    // in it.
    static std::string StreamingUrl(const std::string& name) {
        return "jar:file:///data/app/game.apk!/assets/" + name;
    }

    engine::Player m_player;
    std::string m_persistent;
};

// One bundle path and the four texts it must produce.
struct TextCase {
    const char* path;
    const char* persistPath;
    const char* persistUrl;
    const char* streamingPath;
    const char* streamingUrl;
};

TEST(BundlePathTexts, FoldersAndPathAreJoinedUnchanged) {
    Application::SetPersistentDataPath("/data/user/0/game/files");
    Application::SetStreamingAssetsPath("Streaming");
    Application::SetPackagePath("/data/app/game.apk");
    // The rows pin plain joining: an empty path leaves the closing slash, "/lead" gives a double
    // slash, and capitals, spaces, backslashes and ".." come through as given. Refusing ".." is
    // the work of IsInsideBundleFolder, not of these four functions.
    const TextCase cases[] = {
        {"main.dat", "/data/user/0/game/files/main.dat", "file:////data/user/0/game/files/main.dat",
         "Streaming/main.dat", "jar:file:///data/app/game.apk!/assets/main.dat"},
        {"", "/data/user/0/game/files/", "file:////data/user/0/game/files/", "Streaming/",
         "jar:file:///data/app/game.apk!/assets/"},
        {"/lead", "/data/user/0/game/files//lead", "file:////data/user/0/game/files//lead",
         "Streaming//lead", "jar:file:///data/app/game.apk!/assets//lead"},
        {"UI/Big Name.AB", "/data/user/0/game/files/UI/Big Name.AB",
         "file:////data/user/0/game/files/UI/Big Name.AB", "Streaming/UI/Big Name.AB",
         "jar:file:///data/app/game.apk!/assets/UI/Big Name.AB"},
        {"a\\b/../c", "/data/user/0/game/files/a\\b/../c",
         "file:////data/user/0/game/files/a\\b/../c", "Streaming/a\\b/../c",
         "jar:file:///data/app/game.apk!/assets/a\\b/../c"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(BundleLoader::GetAssetBundlePersistPath(c.path), c.persistPath);
        EXPECT_EQ(BundleLoader::GetAssetBundlePersistUrl(c.path), c.persistUrl);
        EXPECT_EQ(BundleLoader::GetAssetBundleStreamingPath(c.path), c.streamingPath);
        EXPECT_EQ(BundleLoader::GetAssetBundleStreamingUrl(c.path), c.streamingUrl);
    }
    // A missing path reads as empty.
    EXPECT_EQ(BundleLoader::GetAssetBundlePersistPath({}), "/data/user/0/game/files/");
    // A folder named without a leading "/" gives "file:///" and the folder as it stands.
    Application::SetPersistentDataPath("C:/Users/p/AppData");
    EXPECT_EQ(BundleLoader::GetAssetBundlePersistUrl("x"), "file:///C:/Users/p/AppData/x");
    // The checks above are EXPECT, which carries on after a failure, so this reset is still
    // reached; an ASSERT would return before it.
    Application::ResetToDefaults();
}

// The first result is kept across a second call with a shorter name. If both calls handed out one
// shared buffer, the first text would have changed by the time it is compared.
TEST(BundlePathTexts, EachResultIsItsOwnText) {
    Application::SetPersistentDataPath("/p");
    const std::string first = BundleLoader::GetAssetBundlePersistPath("a-long-bundle-name");
    const std::string second = BundleLoader::GetAssetBundlePersistPath("b");
    EXPECT_EQ(first, "/p/a-long-bundle-name");
    EXPECT_EQ(second, "/p/b");
    Application::ResetToDefaults();
}

// The same question is asked before the file is written, while it exists and after it is deleted.
// The answer follows each change, so presence has to be tested on every call and not remembered.
TEST_F(BundlePathsTest, SyncLoadTakesThePersistentCopyOnceItIsWritten) {
    ASSERT_TRUE(GameConfig::HotPatching()); // no configuration component: on
    EXPECT_EQ(BundleLoader::GetAssetPathBySyncLoad("ui/login"), StreamingPath("ui/login"));
    std::filesystem::create_directories(m_persistent + "/ui");
    WritePersistent("ui/login");
    EXPECT_EQ(BundleLoader::GetAssetPathBySyncLoad("ui/login"), PersistPath("ui/login"));
    // Both flags are false here, so the URL choice also goes by the presence of the file.
    EXPECT_EQ(BundleLoader::GetAssetBundlePath("ui/login"), PersistUrl("ui/login"));
    io::File::Delete(PersistPath("ui/login"));
    EXPECT_EQ(BundleLoader::GetAssetPathBySyncLoad("ui/login"), StreamingPath("ui/login"));
}

// Something does exist at the persistent path, but it is a directory. Only a file counts as a
// copy, for the synchronous path and for the URL alike.
TEST_F(BundlePathsTest, AFolderOfThatNameIsNotACopy) {
    std::filesystem::create_directories(m_persistent + "/art");
    EXPECT_EQ(BundleLoader::GetAssetPathBySyncLoad("art"), StreamingPath("art"));
    EXPECT_EQ(BundleLoader::GetAssetBundlePath("art"), StreamingUrl("art"));
}

// Holds on a case-sensitive file system: only "common" is written, so "Common" must fall back to
// streaming. Lower-casing the name before the presence test would find the file and break the
// second check.
TEST_F(BundlePathsTest, PresenceIsTestedWithThePathsCaseUnchanged) {
    WritePersistent("common");
    EXPECT_EQ(BundleLoader::GetAssetPathBySyncLoad("common"), PersistPath("common"));
    EXPECT_EQ(BundleLoader::GetAssetPathBySyncLoad("Common"), StreamingPath("Common"));
}

// One row of a choice table. The expected value concerns GetAssetBundlePath only, and the test
// with hot patching off does not read the presence field, since it writes its one file before the
// loop.
struct ChoiceCase {
    const char* name;
    bool localMode;
    bool loggedIn;
    bool present;
    bool expectPersistent;
};

// Local mode is looked at first and goes by presence. Otherwise a login picks the persistent copy
// untested, and without either flag presence decides again. So "bundle-2", logged in with no file,
// gives the persistent URL, while "bundle-6", with both flags and no file, gives the streaming
// one.
TEST_F(BundlePathsTest, UrlChoiceWithHotPatchingOn) {
    const ChoiceCase cases[] = {
        {"plain, absent", false, false, false, false},
        {"plain, present", false, false, true, true},
        {"logged in, absent: persistent without the test", false, true, false, true},
        {"logged in, present", false, true, true, true},
        {"local mode, absent", true, false, false, false},
        {"local mode, present", true, false, true, true},
        {"local mode wins over logged in, absent", true, true, false, false},
        {"local mode and logged in, present", true, true, true, true},
    };
    ASSERT_TRUE(GameConfig::HotPatching());
    for (const ChoiceCase& c : cases) {
        // The row's index, taken from its address in the array, gives each row its own name. With
        // one shared name, a file written for an early row would make the later "absent" rows
        // present.
        const std::string name = std::string("bundle-") + std::to_string(&c - cases);
        if (c.present) {
            WritePersistent(name);
        }
        GameDefineAot::AssetLoadFromLocal = c.localMode;
        GameDefineAot::IsLogined = c.loggedIn;
        EXPECT_EQ(BundleLoader::GetAssetBundlePath(name),
                  c.expectPersistent ? PersistUrl(name) : StreamingUrl(name))
            << c.name;
        // The synchronous path ignores both flags.
        EXPECT_EQ(BundleLoader::GetAssetPathBySyncLoad(name),
                  c.present ? PersistPath(name) : StreamingPath(name))
            << c.name;
    }
}

TEST_F(BundlePathsTest, UrlChoiceWithHotPatchingOff) {
    // The persistent copy is present throughout: only local-asset mode may pick it.
    const ChoiceCase cases[] = {
        {"plain", false, false, true, false},
        {"logged in", false, true, true, false},
        {"local mode", true, false, true, true},
        {"local mode and logged in", true, true, true, true},
    };
    // The scene is loaded into the fixture's player, and the assertion after it makes sure the
    // setting has arrived before any row relies on it.
    testscene::LoadStartScene(m_player, R"({"m_hotPatching": false})");
    ASSERT_FALSE(GameConfig::HotPatching());
    WritePersistent("main.dat");
    for (const ChoiceCase& c : cases) {
        GameDefineAot::AssetLoadFromLocal = c.localMode;
        GameDefineAot::IsLogined = c.loggedIn;
        EXPECT_EQ(BundleLoader::GetAssetBundlePath("main.dat"),
                  c.expectPersistent ? PersistUrl("main.dat") : StreamingUrl("main.dat"))
            << c.name;
        // The synchronous path stays on the streaming copy even in local mode, so in the last two
        // rows the two functions name different copies of the same bundle.
        EXPECT_EQ(BundleLoader::GetAssetPathBySyncLoad("main.dat"), StreamingPath("main.dat"))
            << c.name;
    }
}

TEST_F(BundlePathsTest, ConfigurationComponentWithHotPatchingOnBehavesAsNone) {
    testscene::LoadStartScene(m_player, R"({"m_hotPatching": true})");
    WritePersistent("music.dat");
    EXPECT_EQ(BundleLoader::GetAssetPathBySyncLoad("music.dat"), PersistPath("music.dat"));
    EXPECT_EQ(BundleLoader::GetAssetBundlePath("music.dat"), PersistUrl("music.dat"));
}

} // namespace

TEST(BundlePathTexts, OnlyPathsThatStayInsideTheBundleFolderAreAccepted) {
    // Only a whole ".." segment is refused, so "a..b/..c" passes. A backslash separates segments
    // too, and "%2f", the encoded slash, cannot be used to hide one. The last row gives its length
    // of 4, because a view made from the bare literal would end at the zero byte and test just
    // "ui".
    const std::pair<std::string_view, bool> cases[] = {
        {"ui/common", true},
        {"/lead", true},
        {"", true},
        {"a..b/..c", true},
        {"..", false},
        {"ui/../../x", false},
        {"ui\\..\\x", false},
        {"ui%2f..%2fx", false},
        {"ui/x?v=1", false},
        {"ui/x#frag", false},
        {std::string_view("ui\0x", 4), false},
    };
    for (const auto& [path, inside] : cases) {
        EXPECT_EQ(BundleLoader::IsInsideBundleFolder(path), inside) << path;
    }
}
