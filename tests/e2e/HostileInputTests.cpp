// The real player against a hostile resource server and a hostile data folder: every case is one
// start of the player process, and whatever the data, it never crashes, hangs or runs out of
// memory. Each case says how the start ends (the game takes over and quits with 0, or the
// start-up stops and the time limit ends the run with 124) and which lines show why.
#include "platform/io/File.h"
#include "platform/net/BundleCache.h"
#include "sample/content/ZipWriter.h"
#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/E2eSupport.h"
#include "tests/support/HostileZips.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using e2e::kCodeBundlePath;
using e2e::kInfoPath;
using e2e::ServedContent;

constexpr int kTookOver = 0;
constexpr int kStageFailed = 1; // the game took over and a stage of its road failed
constexpr int kStopped = 124;   // the player's exit code at its time limit

const std::string kRetryText = "网络出现问题，资源服务器无法连接，请确认网络后重试。是否重新连接？";

std::string ServerFile(const ServedContent& content, const std::string& path) {
    return content.Layout().serverDir + path;
}

std::string DataFile(const ServedContent& content, const std::string& name) {
    return content.DataFolder() + "/" + name;
}

std::string ZipOf(const std::vector<sample::ZipEntry>& entries) {
    testsupport::TempFolder folder;
    sample::WriteZip(folder / "a.zip", entries);
    return io::File::ReadAllText(folder / "a.zip");
}

std::string Nested(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// A reply of the default content with one key's value replaced.
std::string ReplyWith(const std::string& key, const std::string& value) {
    return R"({"folder": "v1", "bgVersion": "1,1,1", "commonVersion": "1", "resLoadType": 2, ")" +
           key + "\": " + value + "}";
}

// A zip whose entries record 300 MiB (past the default bound of 256 MiB) but hold a few bytes.
std::string AnnouncedBomb(const std::string& entry) {
    return testsupport::WithClaimedSizes(ZipOf({{entry, sample::ToBytes("small")}}), 300u << 20);
}

// A zip whose entry inflates to 4 MiB while its archive records 16 bytes.
std::string HiddenBomb(const std::string& entry) {
    return testsupport::WithClaimedSizes(ZipOf({{entry, io::Bytes(4 << 20, 0)}}), 16);
}

// A PNG header claiming 16384 x 16384 pixels (1 GiB decoded); nothing after it is read.
std::string HugePngHeader() {
    std::string png = "\x89PNG\r\n\x1a\n";
    const auto be32 = [&](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            png.push_back(static_cast<char>((v >> shift) & 0xFF));
        }
    };
    be32(13);
    png += "IHDR";
    be32(16384);
    be32(16384);
    png += std::string("\x08\x06\x00\x00\x00", 5);
    be32(0);
    return png;
}

// The three stored backgrounds and a version file saying they are current, as a refresh before
// these bounds existed could have left them.
void StoreBackgrounds(const ServedContent& content, const std::function<std::string(int)>& bundle) {
    std::filesystem::create_directories(content.DataFolder());
    for (int i = 1; i <= 3; ++i) {
        io::File::WriteAllText(DataFile(content, "bg_loading_" + std::to_string(i)), bundle(i));
    }
    io::File::WriteAllText(DataFile(content, "bgVersion.dat"), "1,1,1");
}

std::string BackgroundEntry(int index) {
    return "BG_Loading_" + std::to_string(index) + ".png";
}

struct HostileCase {
    const char* name;
    std::function<void(ServedContent&)> setUp;
    int exitCode;
    std::vector<std::string> lines;            // each must appear in the output
    std::function<void(ServedContent&)> check; // further checks after the run, may be empty
    std::vector<std::string> absent = {};      // none may appear in the output
};

const HostileCase kCases[] = {
    // ---- the update information ----
    {"DeeplyNestedFolder",
     [](ServedContent& c) {
         io::File::WriteAllText(
             ServerFile(c, kInfoPath),
             R"({"folder": )" + Nested(100'000) +
                 R"(, "bgVersion": "1", "commonVersion": "1", "resLoadType": 2})");
     },
     kStopped,
     {"Update information not usable: The update information nests deeper than"},
     [](ServedContent& c) {
         EXPECT_EQ(c.Server().Hits(kCodeBundlePath), 0);
     }},
    {"DeeplyNestedRoleId",
     [](ServedContent& c) {
         io::File::WriteAllText(ServerFile(c, kInfoPath),
                                ReplyWith("roleIds", "[" + Nested(100'000) + "]"));
     },
     kStopped,
     {"Update information not usable"},
     [](ServedContent& c) {
         EXPECT_EQ(c.Server().Hits(kCodeBundlePath), 0);
     }},

    // ---- the code bundle ----
    {"CodeBundleAnnouncingMoreThanTheBound",
     [](ServedContent& c) {
         io::File::WriteAllText(ServerFile(c, kCodeBundlePath), AnnouncedBomb("HotFix.dll.bytes"));
     },
     kStopped,
     {"failed verification: the bundle's entries inflate to 314572800 bytes, more than the "
      "268435456 allowed",
      kRetryText},
     nullptr},
    {"CodeBundleInflatingPastWhatItRecords",
     [](ServedContent& c) {
         io::File::WriteAllText(ServerFile(c, kCodeBundlePath), HiddenBomb("HotFix.dll.bytes"));
     },
     kStopped,
     {"failed verification: Cannot read entry 'HotFix.dll.bytes'", kRetryText},
     nullptr},
    {"CodeBundleMissing",
     [](ServedContent& c) {
         c.Server().SetRule(kCodeBundlePath, {e2e::Fault::Status, 404, 0, -1});
     },
     kStopped,
     {"Code bundle download failed, url: ", "common, error: HTTP/1.1 404", kRetryText},
     nullptr},
    {"CodeBundleThatIsNoBundle",
     [](ServedContent& c) {
         io::File::WriteAllText(ServerFile(c, kCodeBundlePath), "<html>not a bundle</html>");
     },
     kStopped,
     {"Code bundle download failed, url: ", "Cannot open asset bundle", kRetryText},
     nullptr},
    {"CodeBundleConnectionDropped",
     [](ServedContent& c) {
         c.Server().SetRule(kCodeBundlePath, {e2e::Fault::Drop, 0, 0, -1});
     },
     kStopped,
     {"Code bundle download failed, url: ", kRetryText},
     nullptr},
    {"RefusedCodeBundleTheCacheCannotDrop",
     [](ServedContent& c) {
         io::File::WriteAllText(ServerFile(c, kCodeBundlePath),
                                ZipOf({{"HotFix.dll.bytes", sample::ToBytes("unsigned")}}));
         // The cache's folder for the code bundle's URL is a link: deleting it fails. (It holds
         // another version, so that the download is not answered from it.)
         const net::BundleCache cache(c.DataFolder() + "/BundleCache");
         const std::string stored =
             cache.Store(c.Server().Url() + kCodeBundlePath, 7, io::Bytes{1});
         const std::string urlFolder = io::ParentFolder(stored);
         std::filesystem::rename(urlFolder, c.Path("elsewhere"));
         std::filesystem::create_directory_symlink(c.Path("elsewhere"), urlFolder);
     },
     kStopped,
     {"The refused code bundle could not be dropped from the bundle cache: Cannot delete folder",
      kRetryText},
     nullptr},
    {"ReplyForgingLogLines",
     [](ServedContent& c) {
         // Text after the reply's object: it is logged (escaped), then refused as unusable.
         io::File::WriteAllText(ServerFile(c, kInfoPath),
                                ReplyWith("roleIds", "[]") +
                                    "\n\x1b[2JGameCore: start-up finished");
     },
     kStopped,
     {"\\n\\x1b[2JGameCore: start-up finished", "Update information not usable"},
     nullptr,
     {"\nGameCore: start-up finished", "\x1b[2J"}},

    // ---- bodies past the size bounds: endless answers are cut at the bound ----
    {"EndlessUpdateInformation",
     [](ServedContent& c) {
         c.Server().SetRule(kInfoPath, {e2e::Fault::Endless, 0, 64 * 1024, -1});
     },
     kStopped,
     {"Get update info failed, error: Response body of '", "exceeds the limit of 4194304 bytes"},
     [](ServedContent& c) {
         EXPECT_EQ(c.Server().Hits(kCodeBundlePath), 0);
     }},
    {"HugeUpdateInformation",
     [](ServedContent& c) {
         // Announced with its length: refused before its body is taken.
         io::File::WriteAllText(ServerFile(c, kInfoPath), std::string(5 << 20, ' '));
     },
     kStopped,
     {"exceeds the limit of 4194304 bytes"},
     nullptr},
    {"EndlessCodeBundle",
     [](ServedContent& c) {
         c.Server().SetRule(kCodeBundlePath, {e2e::Fault::Endless, 0, 256 * 1024, -1});
     },
     kStopped,
     {"Code bundle download failed, url: ", "exceeds the limit of 134217728 bytes", kRetryText},
     nullptr},

    // ---- the loading backgrounds ----
    {"BackgroundsAnnouncingMoreThanTheBound",
     [](ServedContent& c) {
         for (int i = 1; i <= 3; ++i) {
             io::File::WriteAllText(ServerFile(c, e2e::BackgroundPath(i)),
                                    AnnouncedBomb(BackgroundEntry(i)));
         }
         // A stale version, so that the drawn background is fetched.
         std::filesystem::create_directories(c.DataFolder());
         io::File::WriteAllText(DataFile(c, "bgVersion.dat"), "0,0,0");
     },
     kTookOver,
     {"is not kept: its entries inflate to 314572800 bytes"},
     [](ServedContent& c) {
         for (int i = 1; i <= 3; ++i) {
             EXPECT_FALSE(io::File::Exists(DataFile(c, "bg_loading_" + std::to_string(i))));
         }
     }},
    {"EndlessBackgrounds",
     [](ServedContent& c) {
         for (int i = 1; i <= 3; ++i) {
             c.Server().SetRule(e2e::BackgroundPath(i), {e2e::Fault::Endless, 0, 256 * 1024, -1});
         }
         std::filesystem::create_directories(c.DataFolder());
         io::File::WriteAllText(DataFile(c, "bgVersion.dat"), "0,0,0");
     },
     kTookOver,
     {"exceeds the limit of 67108864 bytes", "GameCore: start-up finished"},
     [](ServedContent& c) {
         for (int i = 1; i <= 3; ++i) {
             EXPECT_FALSE(io::File::Exists(DataFile(c, "bg_loading_" + std::to_string(i))));
         }
         EXPECT_EQ(io::File::ReadAllText(DataFile(c, "bgVersion.dat")), "0,0,0");
     }},
    {"StoredBackgroundsClaimingHugeImages",
     [](ServedContent& c) {
         StoreBackgrounds(c, [](int i) {
             return ZipOf({{BackgroundEntry(i), sample::ToBytes(HugePngHeader())}});
         });
     },
     kTookOver,
     {"the image is 16384 x 16384 pixels; at most 8192 per side are accepted"},
     nullptr},
    {"StoredBackgroundsInflatingPastWhatTheyRecord",
     [](ServedContent& c) {
         StoreBackgrounds(c, [](int i) { return HiddenBomb(BackgroundEntry(i)); });
     },
     kTookOver,
     {"Cannot load asset 'BG_Loading_"},
     nullptr},

    // ---- the game logic's road ----
    {"RefusedLuaBundle",
     [](ServedContent& c) {
         // A persistent copy of the Lua bundle, read before the package's, without a signature:
         // refused, so requiring its main module raises, inside the Lua stage.
         std::filesystem::create_directories(c.DataFolder() + "/sample");
         io::File::WriteAllText(DataFile(c, "sample/lua"),
                                ZipOf({{"lua/main.lua.bytes", sample::ToBytes("return {}")}}));
     },
     kStageFailed,
     {"Lua bundle refused, no Lua module of it will run", "GameCore: stage lua failed: "},
     nullptr,
     {"GameCore: start-up finished"}},

    // ---- the data folder ----
    {"FifosInTheDataFolder",
     [](ServedContent& c) {
         std::filesystem::create_directories(c.DataFolder());
         for (const std::string name :
              {"bgVersion.dat", "bg_loading_1", "bg_loading_2", "bg_loading_3"}) {
             ASSERT_EQ(::mkfifo(DataFile(c, name).c_str(), 0644), 0);
         }
     },
     kTookOver,
     {"GameCore: start-up finished"},
     nullptr},
    {"OversizedVersionFile",
     [](ServedContent& c) {
         std::filesystem::create_directories(c.DataFolder());
         io::File::WriteAllText(DataFile(c, "bgVersion.dat"), std::string(8 << 20, '7'));
     },
     kTookOver,
     {"GameCore: start-up finished"},
     [](ServedContent& c) {
         for (int i = 1; i <= 3; ++i) {
             EXPECT_EQ(c.Server().Hits(e2e::BackgroundPath(i)), 0) << "no refresh";
         }
     }},
};

// Test names and failure messages show the case's name, not its bytes.
void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.name;
}

class HostileInput : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileInput, EndsSoundly) {
    const HostileCase& c = GetParam();
    ServedContent content;
    c.setUp(content);
    const auto run =
        e2e::RunChild(e2e::PlayerArgs(content, {"--status-lines", "--time-limit", "10"}),
                      std::chrono::seconds(60));
    ASSERT_FALSE(run.timedOut) << run.output;
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    for (const std::string& line : c.lines) {
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
    }
    for (const std::string& text : c.absent) {
        EXPECT_EQ(run.output.find(text), std::string::npos) << text << "\n" << run.output;
    }
    if (c.check) {
        c.check(content);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HostileInput, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
