#include "apps/player/ContentServer.h"
#include "platform/base/Errors.h"
#include "platform/engine/Player.h"
#include "platform/engine/assets/Resources.h"
#include "platform/io/File.h"
#include "src/foundation/PackageConfig.h"
#include "tests/io/TestFiles.h"
#include "tests/player/SlowClients.h"

#include <arpa/inet.h>
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Case {
    const char* path;
    int status;
    const char* body; // expected body for 200
};

TEST(ContentServer, ServesFilesBelowItsFolderOnly) {
    testfiles::TempFolder folder;
    io::Directory::Create(folder / "root/v1/Abs/Android");
    io::File::WriteAllText(folder / "root/info.json", R"({"serverStatus":0})");
    io::File::WriteAllText(folder / "root/v1/Abs/Android/common", "bundle bytes");
    io::File::WriteAllText(folder / "secret.pem", "private");

    player::ContentServer server(folder / "root/");
    server.Start();
    ASSERT_GT(server.Port(), 0);
    EXPECT_EQ(server.Url(), "http://127.0.0.1:" + std::to_string(server.Port()));

    const Case cases[] = {
        {"/info.json", 200, R"({"serverStatus":0})"},
        {"/info.json?2024/05/01%2012:00:00", 200, R"({"serverStatus":0})"},
        {"/v1/Abs/Android/common", 200, "bundle bytes"},
        {"//v1//Abs/./Android/common", 200, "bundle bytes"},
        {"/v1/Abs/Android", 404, nullptr},
        {"/missing", 404, nullptr},
        {"/../secret.pem", 404, nullptr},
        {"/%2e%2e/secret.pem", 404, nullptr},
        {"/v1/..%2f..%2fsecret.pem", 404, nullptr},
    };
    httplib::Client client("127.0.0.1", server.Port());
    for (const Case& c : cases) {
        const auto result = client.Get(c.path);
        ASSERT_TRUE(result) << c.path;
        EXPECT_EQ(result->status, c.status) << c.path;
        if (c.body != nullptr) {
            EXPECT_EQ(result->body, c.body) << c.path;
        }
    }
    EXPECT_EQ(server.RequestCount(), std::size(cases));

    server.Stop();
    EXPECT_FALSE(client.Get("/info.json"));
}

// A paced server sends the same bytes, no faster than its rate (a lower bound only: a loaded
// machine may be slower).
TEST(ContentServer, PacedAnswersKeepTheirRate) {
    testfiles::TempFolder folder;
    std::string body(30000, 'x');
    for (std::size_t i = 0; i < body.size(); ++i) {
        body[i] = static_cast<char>('a' + i % 26);
    }
    io::File::WriteAllText(folder / "bundle", body);
    player::ContentServer server(folder.Path(), 50000);
    server.Start();

    httplib::Client client("127.0.0.1", server.Port());
    const auto begin = std::chrono::steady_clock::now();
    const auto result = client.Get("/bundle");
    const auto took = std::chrono::steady_clock::now() - begin;
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, body);
    EXPECT_EQ(result->get_header_value("Content-Length"), "30000");
    EXPECT_GE(took, std::chrono::milliseconds(550));
}

// A client that would keep its connection open does not hold the server (and the player's exit)
// for the keep-alive time-out of 5 s.
TEST(ContentServer, StopDoesNotWaitForIdleConnections) {
    testfiles::TempFolder folder;
    io::File::WriteAllText(folder / "a", "x");
    player::ContentServer server(folder.Path());
    server.Start();
    httplib::Client client("127.0.0.1", server.Port());
    client.set_keep_alive(true);
    ASSERT_TRUE(client.Get("/a"));
    const auto begin = std::chrono::steady_clock::now();
    server.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(3));
}

// Nothing outside the folder is served through a link, a request body is refused, ranges are
// bounded.
TEST(ContentServer, HostileRequestsAreRefused) {
    testfiles::TempFolder folder;
    io::Directory::Create(folder / "root/inside");
    io::Directory::Create(folder / "outside");
    io::File::WriteAllText(folder / "root/inside/file", "0123456789");
    io::File::WriteAllText(folder / "outside/secret", "private");
    std::filesystem::create_symlink(folder / "outside/secret", folder / "root/link");
    std::filesystem::create_directory_symlink(folder / "outside", folder / "root/dir");
    std::filesystem::create_symlink(folder / "root/inside/file", folder / "root/inner-link");
    player::ContentServer server(folder / "root", 0, {std::chrono::milliseconds(500), 2});
    server.Start();
    httplib::Client client("127.0.0.1", server.Port());

    const struct {
        const char* what;
        std::function<httplib::Result()> send;
        int status;
        const char* body; // checked when given
    } cases[] = {
        {"a link out of the folder", [&] { return client.Get("/link"); }, 404, nullptr},
        {"a folder link out of it", [&] { return client.Get("/dir/secret"); }, 404, nullptr},
        {"a link that stays inside", [&] { return client.Get("/inner-link"); }, 200, "0123456789"},
        {"a body", [&] { return client.Post("/inside/file", "abc", "text/plain"); }, 413, nullptr},
        {"one range",
         [&] {
             return client.Get("/inside/file", {{"Range", "bytes=2-4"}});
         },
         206, "234"},
        {"too many ranges",
         [&] {
             return client.Get("/inside/file", {{"Range", "bytes=0-,0-,0-,0-"}});
         },
         416, nullptr},
    };
    for (const auto& c : cases) {
        const auto result = c.send();
        ASSERT_TRUE(result) << c.what;
        EXPECT_EQ(result->status, c.status) << c.what;
        if (c.body != nullptr) {
            EXPECT_EQ(result->body, c.body) << c.what;
        }
    }
}

// A normal request for "/a" (holding "x") is answered within `answerWithin`, then Stop returns
// within 3 s.
void ExpectAnsweredThenStoppedWithin(player::ContentServer& server,
                                     std::chrono::seconds answerWithin) {
    httplib::Client client("127.0.0.1", server.Port());
    client.set_read_timeout(std::chrono::seconds(20));
    const auto begin = std::chrono::steady_clock::now();
    const auto result = client.Get("/a");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->body, "x");
    EXPECT_LT(std::chrono::steady_clock::now() - begin, answerWithin);

    const auto stopBegin = std::chrono::steady_clock::now();
    server.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - stopBegin, std::chrono::seconds(3));
}

// Clients that connect and then say nothing are dropped after the time-out: they neither keep
// others from being answered for long nor hold Stop.
TEST(ContentServer, SilentClientsTimeOut) {
    testfiles::TempFolder folder;
    io::File::WriteAllText(folder / "a", "x");
    player::ContentServer server(folder.Path(), 0, {std::chrono::milliseconds(300), 8});
    server.Start();
    std::vector<int> silent;
    for (int i = 0; i < 24; ++i) {
        silent.push_back(playertest::SlowClients::ConnectTo(server.Port()));
    }
    ExpectAnsweredThenStoppedWithin(server, std::chrono::seconds(10));
    for (const int fd : silent) {
        ::close(fd);
    }
}

// 64 clients trickling their requests in hold neither a normal request (the oldest of them are
// closed to make room, each is cut off when its request takes too long) nor Stop, which closes
// every connection at once. Bounds of 3 s, well above the design's second on a loaded machine
// and well below the 8 s and more that such clients held the server.
TEST(ContentServer, ClientsTricklingTheirRequestsHoldNeitherOthersNorStop) {
    testfiles::TempFolder folder;
    io::File::WriteAllText(folder / "a", "x");
    player::ContentServer server(folder.Path());
    server.Start();
    playertest::SlowClients slow(server.Port(), 64);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500)); // all of them mid-request
    ExpectAnsweredThenStoppedWithin(server, std::chrono::seconds(3));
}

// Answers being sent are never closed to make room: with one worker a second request waits for
// a paced answer that outlasts the request time, and both arrive whole.
TEST(ContentServer, AnswersInFlightAreNotClosedForRoom) {
    testfiles::TempFolder folder;
    const std::string body(20000, 'p');
    io::File::WriteAllText(folder / "paced", body);
    io::File::WriteAllText(folder / "a", "x");
    player::ContentServerLimits limits;
    limits.requestTime = std::chrono::milliseconds(200);
    limits.workers = 1;
    player::ContentServer server(folder.Path(), 25000, limits);
    server.Start();
    httplib::Client paced("127.0.0.1", server.Port());
    std::optional<httplib::Result> pacedResult;
    std::thread download([&] { pacedResult.emplace(paced.Get("/paced")); });
    while (server.RequestCount() == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    httplib::Client other("127.0.0.1", server.Port());
    other.set_read_timeout(std::chrono::seconds(20));
    const auto result = other.Get("/a");
    download.join();
    ASSERT_TRUE(pacedResult && *pacedResult);
    EXPECT_EQ((*pacedResult)->body, body);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->body, "x");
}

TEST(ContentServer, MissingFolderIsRefused) {
    testfiles::TempFolder folder;
    EXPECT_THROW(player::ContentServer(folder / "nothing"), engine::IOException);
    io::File::WriteAllText(folder / "file", "x");
    EXPECT_THROW(player::ContentServer(folder / "file"), engine::IOException);
}

TEST(ContentServer, ChannelRowsPointAtTheServer) {
    testfiles::TempFolder folder;
    io::Directory::Create(folder / "res/Config");
    io::File::WriteAllText(folder / "res/Config/PackageConfig.asset", R"({"type": "PackageConfig",
        "fields": {"list": [
            {"package": 2, "assetPath": "/info/audit.json", "txtFtpServer": "http://info.example",
             "ftpServer": "http://res.example", "photoServer": "http://photo.example"},
            {"package": 4, "assetPath": "/info/google.json", "ftpServer": "http://res.example"}]}})");
    engine::Player player;
    engine::Resources::SetFolder(folder / "res");

    EXPECT_EQ(player::PointChannelRowsAt("http://127.0.0.1:5000"), 2u);
    const auto table = engine::Resources::Load<PackageConfig>("Config/PackageConfig");
    ASSERT_TRUE(table);
    for (const PackageInfo& row : table->list) {
        EXPECT_EQ(row.txtFtpServer, "http://127.0.0.1:5000");
        EXPECT_EQ(row.ftpServer, "http://127.0.0.1:5000");
    }
    // Only the servers change.
    EXPECT_EQ(table->list[0].assetPath, "/info/audit.json");
    EXPECT_EQ(table->list[0].photoServer, "http://photo.example");

    engine::Resources::SetFolder(folder / "empty");
    EXPECT_EQ(player::PointChannelRowsAt("http://127.0.0.1:5000"), 0u);
}

} // namespace
