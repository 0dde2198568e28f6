// The per-channel server table loaded from a real data asset file in a real resources folder:
// the current-row choice, the resource URL texts, the failures without an asset, a row or a
// configuration component, and which row fields the asset stores.
#include "platform/base/Errors.h"
#include "platform/engine/Player.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/serial/JsonArchive.h"
#include "src/foundation/GameConfig.h"
#include "src/foundation/PackageConfig.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/foundation/StartScene.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

using nlohmann::json;

namespace {

class PackageConfigTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Resources::SetFolder(m_folder / "Resources"); }
    void TearDown() override { engine::Resources::SetFolder("Resources"); }

    // Writes "Config/PackageConfig.asset" with these rows.
    void WriteTable(const json& rows) {
        const json asset = {{"type", "PackageConfig"}, {"fields", {{"list", rows}}}};
        m_folder.Write("Resources/Config/PackageConfig.asset", asset.dump());
    }
    void LoadScene(const std::string& channel) {
        testscene::LoadStartScene(*m_player, R"({"m_packageEnum": )" + channel + "}");
    }
    // Ends the player (its assets with it) and starts a new one.
    void Restart() {
        m_player.reset();
        m_player.emplace();
    }

    enginetest::TempFolder m_folder;
    std::optional<engine::Player> m_player{std::in_place};
};

struct RowCase {
    const char* name;
    const char* channel;
    json rows;
    const char* expectedServer; // nullptr: no current row
};

TEST_F(PackageConfigTest, CurrentRowIsTheFirstOfTheConfiguredChannel) {
    const RowCase cases[] = {
        {"first of two for the channel", "2",
         json::parse(R"([{"package": 0, "ftpServer": "test"}, {"package": 2, "ftpServer": "a1"},
                         {"package": 2, "ftpServer": "a2"}])"),
         "a1"},
        {"last row", "5",
         json::parse(R"([{"package": 4, "ftpServer": "g"}, {"package": 5, "ftpServer": "w"}])"),
         "w"},
        {"no row for the channel", "3", json::parse(R"([{"package": 2, "ftpServer": "a"}])"),
         nullptr},
        {"empty table", "2", json::array(), nullptr},
    };
    for (const RowCase& c : cases) {
        Restart();
        LoadScene(c.channel);
        WriteTable(c.rows);
        PackageConfig& table = PackageConfig::Singleton();
        PackageInfo* row = table.GetPackageInfo();
        if (c.expectedServer == nullptr) {
            EXPECT_EQ(row, nullptr) << c.name;
            try {
                table.GetFtpUrl();
                ADD_FAILURE() << c.name;
            } catch (const engine::NullReferenceException& e) {
                EXPECT_EQ(std::string(e.what()),
                          "The server table \"Config/PackageConfig\" has no row for the build "
                          "channel " +
                              PackageEnumName(static_cast<PackageEnum>(std::stoi(c.channel))) + ".")
                    << c.name;
            }
            EXPECT_THROW(GameConfig::FtpUrl(), engine::NullReferenceException) << c.name;
        } else {
            ASSERT_NE(row, nullptr) << c.name;
            EXPECT_EQ(row->ftpServer, c.expectedServer) << c.name;
        }
    }
}

struct UrlCase {
    const char* name;
    const char* server;
    const char* versionDay;
    const char* ftpUrl; // GetFtpUrl
    const char* url;    // GameConfig::FtpUrl
};

TEST_F(PackageConfigTest, ResourceUrlJoinsServerAndFolderAndTidiesSlashes) {
    const UrlCase cases[] = {
        {"backslashes, two trailing, no folder yet", "http:\\\\cdn.example\\res\\\\", "",
         "http:\\\\cdn.example\\res\\\\/", "http://cdn.example/res"},
        {"folder set", "http://cdn.example/res", "20240101", "http://cdn.example/res/20240101",
         "http://cdn.example/res/20240101"},
        {"folder with trailing separators", "http://cdn.example", "v1\\/",
         "http://cdn.example/v1\\/", "http://cdn.example/v1"},
        {"nothing at all", "", "", "/", ""},
        {"only slashes", "//", "", "///", ""},
    };
    for (const UrlCase& c : cases) {
        WriteTable(json::array({{{"package", 2}, {"ftpServer", c.server}}}));
        // A fresh player forgets the loaded asset, so the table is read again.
        Restart();
        LoadScene("2");
        PackageConfig& table = PackageConfig::Singleton();
        table.GetPackageInfo()->versionDay = c.versionDay;
        EXPECT_EQ(table.GetFtpUrl(), c.ftpUrl) << c.name;
        EXPECT_EQ(GameConfig::FtpUrl(), c.url) << c.name;
    }
}

TEST_F(PackageConfigTest, LoadedTableIsKeptWithTheRunTimeFieldsWrittenToIt) {
    LoadScene("2");
    WriteTable(json::array({{{"package", 2}, {"ftpServer", "http://res"}}}));
    PackageConfig& first = PackageConfig::Singleton();
    first.GetPackageInfo()->versionDay = "day7";
    first.GetPackageInfo()->ftpPackageInfo = R"({"folder": "day7"})";
    // A changed file is not read again while the table lives.
    WriteTable(json::array({{{"package", 2}, {"ftpServer", "http://other"}}}));
    PackageConfig& again = PackageConfig::Singleton();
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(GameConfig::FtpUrl(), "http://res/day7");
}

TEST_F(PackageConfigTest, MissingAssetFailsEveryCallUntilItExists) {
    LoadScene("2");
    EXPECT_THROW(PackageConfig::Singleton(), engine::NullReferenceException);
    try {
        PackageConfig::Singleton();
        ADD_FAILURE();
    } catch (const engine::NullReferenceException& e) {
        EXPECT_NE(std::string(e.what()).find("\"Config/PackageConfig\" is missing"),
                  std::string::npos)
            << e.what();
    }
    WriteTable(json::array({{{"package", 2}, {"ftpServer", "late"}}}));
    EXPECT_EQ(PackageConfig::Singleton().GetPackageInfo()->ftpServer, "late");
}

TEST_F(PackageConfigTest, WithoutConfigurationComponentRowsCannotBeChosen) {
    testscene::LoadStartScene(*m_player); // no configuration component
    WriteTable(json::array({{{"package", 2}, {"ftpServer", "a"}}}));
    EXPECT_THROW(PackageConfig::Singleton(), engine::NullReferenceException);
    // Nothing was kept half-chosen: once the component is there the row is found.
    LoadScene("2");
    ASSERT_NE(PackageConfig::Singleton().GetPackageInfo(), nullptr);
    EXPECT_EQ(PackageConfig::Singleton().GetPackageInfo()->ftpServer, "a");
}

TEST_F(PackageConfigTest, EmptyTableNeedsNoConfigurationComponent) {
    testscene::LoadStartScene(*m_player);
    WriteTable(json::array());
    EXPECT_EQ(PackageConfig::Singleton().GetPackageInfo(), nullptr);
}

TEST_F(PackageConfigTest, StoreUpdateRecordReadsBack) {
    LoadScene("2");
    WriteTable(json::array());
    PackageConfig& table = PackageConfig::Singleton();
    EXPECT_FALSE(table.IsSameVersion());
    EXPECT_EQ(table.AndroidUrl(), "");
    EXPECT_EQ(table.IOSUrl(), "");
    table.SetUrlVersion(true, "market://details?id=game", "itms-apps://app/1");
    EXPECT_TRUE(table.IsSameVersion());
    EXPECT_EQ(table.AndroidUrl(), "market://details?id=game");
    EXPECT_EQ(table.IOSUrl(), "itms-apps://app/1");
}

TEST(PackageInfo, OnlyTheStoredFieldsTravel) {
    const json stored = json::parse(R"({"package": 4, "pakageName": "com.brevalta.g",
        "versionDay": "ignored", "assetPath": "/info.txt", "txtFtpServer": "http://info",
        "ftpServer": "http://res", "photoServer": "http://photo", "statServer": "http://stat",
        "facebookPage": "fb", "facebookShareUrl": "fbu", "facebookShareImage": "fbi",
        "analyticsKey": "k", "ftpPackageInfo": "ignored"})");
    PackageInfo row;
    engine::JsonArchive::Read(stored, row);
    EXPECT_EQ(row.package, PackageEnum::Google);
    EXPECT_EQ(row.analyticsKey, "k");
    EXPECT_EQ(row.versionDay, "");
    EXPECT_EQ(row.ftpPackageInfo, "");

    row.versionDay = "day";
    row.ftpPackageInfo = "{}";
    json expected = stored;
    expected.erase("versionDay");
    expected.erase("ftpPackageInfo");
    EXPECT_EQ(engine::JsonArchive::Write(row), expected);
}

TEST(PackageInfo, InfoServerFallsBackToTheResourceServer) {
    PackageInfo row;
    row.ftpServer = "http://res";
    EXPECT_EQ(row.TxtFtpServer(), "http://res");
    row.txtFtpServer = "http://info";
    EXPECT_EQ(row.TxtFtpServer(), "http://info");
}

} // namespace
