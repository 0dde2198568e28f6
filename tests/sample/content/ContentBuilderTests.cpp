#include "platform/base/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Player.h"
#include "platform/engine/Transform.h"
#include "platform/engine/serial/Instantiate.h"
#include "platform/engine/serial/Prefab.h"
#include "platform/engine/serial/SceneFile.h"
#include "platform/io/AppPackage.h"
#include "platform/io/File.h"
#include "sample/content/ContentBuilder.h"
#include "sample/content/Templates.h"
#include "src/assets/BundleSignature.h"
#include "tests/io/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

namespace {

struct Bundle {
    std::vector<std::string> names;
    std::vector<io::Bytes> bytes;

    std::vector<Common::BundleEntryView> Views() const {
        std::vector<Common::BundleEntryView> views;
        for (std::size_t i = 0; i < names.size(); ++i) {
            views.push_back({names[i], bytes[i]});
        }
        return views;
    }
};

Bundle ReadBundle(const std::string& path) {
    auto archive = io::AppPackage::Open(path);
    Bundle bundle;
    for (const std::string& name : archive->Entries()) {
        bundle.names.push_back(name);
        bundle.bytes.push_back(archive->ReadBytes(name));
    }
    return bundle;
}

class ContentBuilderTest : public testing::Test {
protected:
    void SetUp() override {
        image = folder / "libgame.so";
        imageBytes = testfiles::ToBytes("stand-in for a shared object");
        io::File::WriteAllBytes(image, imageBytes);
        options.outDir = folder / "content";
        options.gameLogicImage = image;
        options.serverUrl = "http://127.0.0.1:4321";
    }

    testfiles::TempFolder folder;
    std::string image;
    io::Bytes imageBytes;
    sample::ContentOptions options;
};

TEST_F(ContentBuilderTest, CodeBundleIsSignedByThePublishedKey) {
    const auto layout = sample::BuildContent(options);
    const Bundle bundle = ReadBundle(layout.CodeBundleFile("v1"));
    ASSERT_EQ(bundle.names, (std::vector<std::string>{"HotFix.dll.bytes", "GameCore.prefab",
                                                      "DemoWindow.prefab", "bundle.sig"}));
    EXPECT_EQ(bundle.bytes[0], imageBytes);

    std::string error;
    EXPECT_TRUE(Common::Verify(bundle.Views(), layout.publicKeyHex, &error)) << error;

    Bundle tampered = bundle;
    tampered.bytes[0].push_back(0);
    EXPECT_FALSE(Common::Verify(tampered.Views(), layout.publicKeyHex));
    // Another build folder has another key: its bundles do not pass under this one.
    auto other = options;
    other.outDir = folder / "other";
    const auto otherLayout = sample::BuildContent(other);
    EXPECT_NE(otherLayout.publicKeyHex, layout.publicKeyHex);
    EXPECT_FALSE(Common::Verify(bundle.Views(), otherLayout.publicKeyHex));

    // The package ships the same bundle; the key pair is kept for the next build.
    auto package = io::AppPackage::Open(layout.packagePath);
    // (Its first-run bundle set follows.)
    const std::vector<std::string> entries = package->Entries();
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(entries.begin(), entries.begin() + 2),
              (std::vector<std::string>{"assets/common", "assets/image/bg_loading_1"}));
    EXPECT_EQ(package->ReadBytes("assets/common"),
              io::File::ReadAllBytes(layout.CodeBundleFile("v1")));
    EXPECT_EQ(sample::BuildContent(options).publicKeyHex, layout.publicKeyHex);
}

TEST_F(ContentBuilderTest, PrivateKeyStaysOutOfEverythingServedOrShipped) {
    const auto layout = sample::BuildContent(options);
    const std::string pem = io::File::ReadAllText(layout.keyFile);
    ASSERT_NE(pem.find("PRIVATE KEY"), std::string::npos);
    EXPECT_FALSE(layout.keyFile.starts_with(layout.serverDir + "/"));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(layout.root)) {
        if (!entry.is_regular_file() || entry.path() == layout.keyFile) {
            continue;
        }
        const std::string text = io::File::ReadAllText(entry.path().string());
        EXPECT_EQ(text.find("PRIVATE KEY"), std::string::npos) << entry.path();
        EXPECT_EQ(text.find(pem.substr(28, 40)), std::string::npos) << entry.path();
    }
}

TEST_F(ContentBuilderTest, BackgroundsHoldTheirTexture) {
    const auto layout = sample::BuildContent(options);
    for (int index = 1; index <= 3; ++index) {
        const Bundle bundle = ReadBundle(layout.BackgroundFile("v1", index));
        ASSERT_EQ(bundle.names,
                  std::vector<std::string>{"BG_Loading_" + std::to_string(index) + ".png"});
        int w = 0, h = 0, n = 0;
        stbi_uc* pixels = stbi_load_from_memory(
            bundle.bytes[0].data(), static_cast<int>(bundle.bytes[0].size()), &w, &h, &n, 4);
        ASSERT_NE(pixels, nullptr) << index;
        stbi_image_free(pixels);
        EXPECT_GT(w, h) << index;
    }
    // The package's background 1 is an older look than the server's.
    const Bundle packaged = [&] {
        const auto package = io::AppPackage::Open(layout.packagePath);
        const std::string scratch = folder / "bg1.zip";
        io::File::WriteAllBytes(scratch, package->ReadBytes("assets/image/bg_loading_1"));
        return ReadBundle(scratch);
    }();
    EXPECT_EQ(packaged.names, std::vector<std::string>{"BG_Loading_1.png"});
    EXPECT_NE(packaged.bytes, ReadBundle(layout.BackgroundFile("v1", 1)).bytes);
}

TEST_F(ContentBuilderTest, RepliesAndPackageTableFollowTheOptions) {
    options.channel = PackageEnum::Google;
    options.info.folder = "2027-01";
    options.info.resLoadType = sample::LoadType::Debug;
    options.info.roleIds = std::vector<std::string>{"7,1001", "8,"};
    const auto layout = sample::BuildContent(options);

    const auto reply =
        nlohmann::json::parse(io::File::ReadAllText(layout.InfoFile(PackageEnum::Google)));
    EXPECT_EQ(reply, nlohmann::json::parse(R"({"folder":"2027-01","bgVersion":"1,1,1",
        "commonVersion":"1","resLoadType":0,"roleIds":["7,1001","8,"]})"));
    EXPECT_TRUE(io::File::Exists(layout.CodeBundleFile("2027-01")));

    sample::UpdateInfo maintenance;
    maintenance.serverStatus = 1;
    sample::WriteUpdateInfo(layout, PackageEnum::Google, maintenance);
    EXPECT_EQ(nlohmann::json::parse(io::File::ReadAllText(layout.InfoFile(PackageEnum::Google)))
                  .value("serverStatus", 0),
              1);

    const auto table = nlohmann::json::parse(
        io::File::ReadAllText(layout.resourcesDir + "/Config/PackageConfig.asset"));
    EXPECT_EQ(table["type"], "PackageConfig");
    const auto& rows = table["fields"]["list"];
    ASSERT_EQ(rows.size(), 6u);
    for (const auto& row : rows) {
        EXPECT_EQ(row["txtFtpServer"], "http://127.0.0.1:4321");
        EXPECT_EQ(row["ftpServer"], "http://127.0.0.1:4321");
        const auto channel = static_cast<PackageEnum>(row["package"].get<int>());
        EXPECT_TRUE(io::File::Exists(layout.serverDir + row["assetPath"].get<std::string>()));
        EXPECT_EQ(row["assetPath"], sample::InfoPath(channel));
    }

    const auto scene = engine::SceneFile::Read(layout.scenePath);
    const auto& config = scene["objects"][0]["components"][0];
    EXPECT_EQ(config["type"], "GameConfig");
    EXPECT_EQ(config["fields"]["m_packageEnum"], static_cast<int>(PackageEnum::Google));
    EXPECT_EQ(config["fields"]["m_codeSigningKey"], layout.publicKeyHex);
}

TEST_F(ContentBuilderTest, TemplatesHoldTheChildrenTheLauncherTakes) {
    const auto layout = sample::BuildContent(options);
    engine::Player player;
    const struct {
        std::string file;
        std::vector<std::string> children;
    } templates[] = {
        {"Prefabs/LoadDllUI.prefab",
         {"Panel/Background", "Panel/Anchor_B", "Panel/Anchor_B/ProgressBar",
          "Panel/Anchor_B/_@Tips", "Panel/Message", "Panel/Message/Panel/BtnOk",
          "Panel/Message/Panel/_@Content"}},
        {"Prefabs/Windows/UI_SystemMessageBox.prefab",
         {"Title", "Content", "BtnConfirm", "BtnClose"}},
        {"Prefabs/LogConsole.prefab", {}},
    };
    for (const auto& t : templates) {
        const auto prefab = engine::Prefab::FromText(
            t.file, io::File::ReadAllText(layout.resourcesDir + "/" + t.file));
        const auto copy = engine::Instantiate(prefab);
        ASSERT_TRUE(copy) << t.file;
        for (const std::string& child : t.children) {
            EXPECT_TRUE(copy->GetTransform().Find(child)) << t.file << ": " << child;
        }
    }
    // The core object's template travels in the code bundle.
    const auto bundle = io::AppPackage::Open(layout.CodeBundleFile("v1"));
    const auto core = engine::Prefab::FromText("GameCore", bundle->ReadText("GameCore.prefab"));
    EXPECT_EQ(core->RootName(), "GameCore");
    EXPECT_EQ(core->Document()["objects"][0]["components"][0]["type"], sample::kGameCoreType);
}

TEST_F(ContentBuilderTest, RefusesUnusableOptions) {
    auto missingImage = options;
    missingImage.gameLogicImage = folder / "none.so";
    EXPECT_THROW(sample::BuildContent(missingImage), engine::IOException);
    for (const char* folderName : {"", "../up", "/abs", "a\\b"}) {
        auto bad = options;
        bad.info.folder = folderName;
        EXPECT_THROW(sample::BuildContent(bad), engine::ArgumentException) << folderName;
    }
    auto noOut = options;
    noOut.outDir.clear();
    EXPECT_THROW(sample::BuildContent(noOut), engine::ArgumentException);
}

} // namespace
