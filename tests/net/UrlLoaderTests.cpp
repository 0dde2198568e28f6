/*
 * Loads local files, entries of a zip package and HTTP pages through UrlLoader and compares text,
 * bytes, progress and errors. The fixture writes a small package and a text file into a temporary
 * folder and gives its client a pool for the local reads. A loader starts working when
 * constructed, but its result appears only while the client is pumped, so most tests go through
 * Load, which pumps until the loader is done.
 */
#include "platform/io/File.h"
#include "platform/net/HttpClient.h"
#include "platform/net/UrlLoader.h"
#include "tests/io/TestFiles.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

using loopback::PumpUntil;
using net::RequestResult;
using net::UrlLoader;
using testfiles::TempFolder;
using testfiles::ToBytes;

namespace {

class UrlLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        apk = dir / "game.apk";
        // The last entry really exists in the package but lies outside assets/, so a loader that
        // followed ".." would find it and the failure test would notice.
        testfiles::MakeZip(apk, {{"assets/version.dat", "1.0.7"},
                                 {"assets/main.dat", "\xEF\xBB\xBFlist text"},
                                 {"assets/bundles/ui_main", std::string(300'000, 'u')},
                                 {"../outside.txt", "outside"}});
        io::File::WriteAllText(dir / "local.txt", "local text");
    }

    UrlLoader Load(const std::string& url) { return Load(url, client); }
    // Takes the client as a parameter so that the HTTP test can use its own. A wait that runs out
    // is reported with the URL, and the loader is still returned.
    static UrlLoader Load(const std::string& url, net::HttpClient& through) {
        UrlLoader loader(url, through);
        EXPECT_TRUE(PumpUntil(through, [&] { return loader.IsDone(); })) << url;
        return loader;
    }

    TempFolder dir;
    std::string apk;
    io::IoPool pool{2};
    // Declared after the pool it uses, so it is destroyed first; the folder goes last, once
    // nothing can be reading from it.
    net::HttpClient client{pool};
};

} // namespace

TEST_F(UrlLoaderTest, ReadsLocalFilesAndPackageEntries) {
    struct Case {
        std::string url;
        std::string text;
    };
    // A doubled slash inside the package path must find the same entry as a single one, and the
    // byte-order mark of main.dat must not show in the text.
    const Case cases[] = {
        {"file://" + (dir / "local.txt"), "local text"},
        {"file:///" + (dir / "local.txt"),
         "local text"}, // "file:///" + a folder beginning with "/"
        {"jar:file://" + apk + "!/assets/version.dat", "1.0.7"},
        {"jar:file://" + apk + "!/assets//version.dat", "1.0.7"},
        {"jar:file://" + apk + "!/assets/main.dat", "list text"},
    };
    for (const auto& c : cases) {
        auto loader = Load(c.url);
        EXPECT_EQ(loader.Error(), "") << c.url;
        EXPECT_EQ(loader.Text(), c.text) << c.url;
        EXPECT_EQ(loader.Request().Result(), RequestResult::Success);
        EXPECT_EQ(loader.Progress(), 1.0f);
    }
    auto bundle = Load("jar:file://" + apk + "!/assets/bundles/ui_main");
    EXPECT_EQ(bundle.Bytes(), io::Bytes(300'000, 'u'));
    EXPECT_EQ(bundle.BytesDownloaded(), 300'000u);
    // 3 bytes of mark plus the 9 of "list text".
    EXPECT_EQ(Load("jar:file://" + apk + "!/assets/main.dat").Bytes().size(), 12u)
        << "the bytes keep the byte-order mark";
}

TEST_F(UrlLoaderTest, LocalFailuresAreErrorsNamingWhatIsMissing) {
    // Covers a missing file, a folder in place of a file, a missing entry, a missing package and
    // two paths that climb out of assets/. Each error must contain the name given beside its URL.
    const std::pair<std::string, std::string> cases[] = {
        {"file://" + (dir / "nope.txt"), dir / "nope.txt"},
        {"file://" + dir.Path(), dir.Path()},
        {"jar:file://" + apk + "!/assets/nope.dat", "assets/nope.dat"},
        {"jar:file://" + (dir / "none.apk") + "!/assets/version.dat", dir / "none.apk"},
        {"jar:file://" + apk + "!/../outside.txt", "../outside.txt"},
        {"jar:file://" + apk + "!/assets/../../outside.txt", "outside.txt"},
    };
    for (const auto& [url, named] : cases) {
        auto loader = Load(url);
        EXPECT_EQ(loader.Request().Result(), RequestResult::ConnectionError) << url;
        EXPECT_NE(loader.Error().find(named), std::string::npos) << url << ": " << loader.Error();
        EXPECT_TRUE(loader.Bytes().empty()) << url;
        // No HTTP answer was involved, so there is no code to report.
        EXPECT_EQ(loader.Request().ResponseCode(), 0);
    }
}

TEST_F(UrlLoaderTest, LocalReadIsNotDoneBeforeAPump) {
    UrlLoader loader("file://" + (dir / "local.txt"), client);
    // The pool may already have read the file by now, but the result is handed over only in a
    // pump, so these checks do not depend on timing.
    EXPECT_FALSE(loader.IsDone());
    EXPECT_EQ(loader.Error(), "");
    EXPECT_EQ(loader.Progress(), 0.0f);
    EXPECT_EQ(client.ActiveCount(), 1u);
    ASSERT_TRUE(PumpUntil(client, [&] { return loader.IsDone(); }));
    EXPECT_EQ(client.ActiveCount(), 0u);
}

TEST_F(UrlLoaderTest, AbortedLocalReadEndsAtOnceAndItsLateBytesAreIgnored) {
    UrlLoader loader("jar:file://" + apk + "!/assets/bundles/ui_main", client);
    loader.Abort();
    EXPECT_TRUE(loader.IsDone());
    EXPECT_EQ(loader.Error(), "Request aborted");
    pool.Shutdown(); // the read finishes on its thread
    // By now the read has ended, so this pump is where its late result would arrive; the aborted
    // loader must stay empty.
    client.Pump();
    EXPECT_TRUE(loader.Bytes().empty());
}

TEST_F(UrlLoaderTest, HttpErrorsCarryTheirTextAndBody) {
    loopback::LoopbackServer server;
    server.Http().Get("/gone", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("not here", "text/plain");
    });
    server.Http().Get("/version.dat", [](const httplib::Request& req, httplib::Response& res) {
        // Echoes the query parameter, so the expected "2.0.0 1" also shows that "?t=1" reached the
        // server intact.
        res.set_content("2.0.0 " + req.get_param_value("t"), "text/plain");
    });
    server.Start();
    net::HttpClient web; // goes before the server, closing its kept-alive connections
    auto gone = Load(server.Url("/gone"), web);
    EXPECT_EQ(gone.Error(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(gone.Text(), "not here");
    auto version = Load(server.Url("/version.dat?t=1"), web);
    EXPECT_EQ(version.Error(), "");
    EXPECT_EQ(version.Text(), "2.0.0 1");
}
