// Bundle and texture requests against a loopback server and real files: the versioned cache
// answering by version (server hits counted), dropping and damaged entries; answers that are no
// bundle or no image; the same requests over file:// and jar:file:// URLs.
#include "platform/engine/Player.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/io/File.h"
#include "platform/net/AssetDownloadHandlers.h"
#include "platform/net/AssetRequests.h"
#include "platform/net/HttpClient.h"
#include "tests/engine/BundleTestFiles.h"
#include "tests/net/LoopbackServer.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>

using loopback::PumpUntil;
using net::HttpRequest;
using net::RequestResult;

namespace {

// Packs two entries into a zip. The marker becomes the text of the first entry, which Marker reads
// back, so bundles built with different markers can be told apart. The iterator pair copies the
// bytes with their length, zeros included, which a C string would cut short.
std::string Bundle(const std::string& marker) {
    const io::Bytes bytes = bundletest::ZipBytes(
        {{"HotFix.dll.bytes", marker}, {"BG_Loading_1.png", bundletest::TinyPng()}});
    return std::string(bytes.begin(), bytes.end());
}

class AssetRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& http = server.Http();
        // Runs on a server thread. The hit is counted before the answer is built, and the lock
        // keeps ServeCommon from replacing the body while it is copied into the response.
        http.Get("/Abs/Android/common", [this](const httplib::Request&, httplib::Response& res) {
            ++commonHits;
            std::lock_guard lock(mutex);
            res.set_content(commonBody, "application/octet-stream");
        });
        http.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("this is no bundle", "text/plain");
        });
        // Sends a body along with the 404, so a test can see that the status and not the content
        // decides the error.
        http.Get("/gone", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        http.Get("/picture.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(bundletest::TinyPng(), "image/png");
        });
        // All routes are registered before the server starts, so no request arrives while they are
        // still being added.
        server.Start();
    }

    // Changes what the next download gets. It takes the same mutex as the route handler, because
    // the two run on different threads.
    void ServeCommon(const std::string& body) {
        std::lock_guard lock(mutex);
        commonBody = body;
    }

    // Sends the request and pumps the client until it is done, since completion happens inside the
    // pump. A timeout is reported but does not end the test, so the caller then gets back an
    // unfinished request.
    HttpRequest Run(HttpRequest request) {
        request.Send(client);
        EXPECT_TRUE(PumpUntil(client, [&] { return request.IsDone(); })) << request.Url();
        return request;
    }

    // The marker text of the bundle a request gave.
    static std::string Marker(const HttpRequest& request) {
        // The two placeholders differ, so a failed comparison shows whether the request gave no
        // bundle or the bundle had no such entry.
        auto bundle = net::BundleOf(request);
        if (!bundle)
            return "<none>";
        auto image = bundle->LoadAsset<engine::TextAsset>("HotFix.dll.bytes");
        return image ? image->GetText() : "<no image>";
    }

    static bool FromCache(const HttpRequest& request) {
        // A cast to a reference throws std::bad_cast for any other handler type, so a request with
        // the wrong handler fails the test instead of reading as not cached.
        return dynamic_cast<const net::BundleDownloadHandler&>(request.GetDownloadHandler())
            .FromCache();
    }

    engine::Player player;
    testfiles::TempFolder dir;
    // What the handlers share; declared before the server, so that it stops first.
    std::atomic<int> commonHits{0};
    std::mutex mutex;
    // Guarded by mutex.
    std::string commonBody;
    loopback::LoopbackServer server;
    net::HttpClient client;
    // Lies in this fixture's own temporary folder, and gtest builds a new fixture for each test,
    // so entries never carry over from one test to the next. It needs dir to be declared earlier.
    net::BundleCache cache{dir / "BundleCache"};
};

} // namespace

TEST_F(AssetRequestTest, CacheAnswersByUrlAndVersion) {
    const std::string url = server.Url("/Abs/Android/common");
    ServeCommon(Bundle("v5"));
    struct Step {
        std::uint32_t version;
        std::string served; // what the server sends from now on
        int hitsAfter;      // server hits counted after the request
        bool fromCache;
        std::string marker; // what the bundle holds
    };
    // The steps share one cache and one running hit count, so each builds on those before it and
    // their order matters.
    const Step steps[] = {
        {5, "v5", 1, false, "v5"}, // miss: downloaded and kept
        {5, "v5", 1, true, "v5"},  // hit: no request reaches the server
        {6, "v6", 2, false, "v6"}, // a new version replaces the old one
        {6, "v7", 2, true, "v6"},  // the cache answers for v6 whatever the server holds now
        {5, "v5", 3, false, "v5"}, // v5 was replaced, so it is fetched again
    };
    for (const Step& s : steps) {
        // The served body is set before each request, so a cached answer can be told from a
        // download: in the fourth step the server holds v7, yet the marker stays v6 and the count
        // stays 2.
        ServeCommon(Bundle(s.served));
        HttpRequest request = Run(net::GetAssetBundle(url, s.version, cache));
        EXPECT_EQ(request.Result(), RequestResult::Success) << request.Error();
        EXPECT_EQ(commonHits.load(), s.hitsAfter) << "version " << s.version;
        EXPECT_EQ(FromCache(request), s.fromCache) << "version " << s.version;
        EXPECT_EQ(Marker(request), s.marker) << "version " << s.version;
        // Holds for cache hits too, where nothing was transferred.
        EXPECT_EQ(request.DownloadProgress(), 1.0f);
        EXPECT_EQ(cache.Versions(url), std::vector<std::uint32_t>{s.version});
    }

    // Dropped (as the launcher does after a failed verification): the next request downloads.
    EXPECT_TRUE(cache.Drop(url));
    ServeCommon(Bundle("fresh"));
    // Version 5 is what the last step stored, so without the drop this would be a hit. Instead the
    // count goes from 3 to 4 and the new body arrives.
    HttpRequest again = Run(net::GetAssetBundle(url, 5, cache));
    EXPECT_EQ(commonHits.load(), 4);
    EXPECT_EQ(Marker(again), "fresh");
}

TEST_F(AssetRequestTest, DamagedCacheEntryFailsOnceAndIsDropped) {
    const std::string url = server.Url("/Abs/Android/common");
    ServeCommon(Bundle("good"));
    Run(net::GetAssetBundle(url, 1, cache));
    // Damages the stored file in place, so the cache still finds version 1 under this URL.
    // Dereferencing Find relies on the request above having been kept.
    io::File::WriteAllText(*cache.Find(url, 1), "overwritten on disk");

    // The entry is found, so the server is not asked. Opening it fails, and the request reports
    // that instead of falling back to a download.
    HttpRequest damaged = Run(net::GetAssetBundle(url, 1, cache));
    EXPECT_EQ(damaged.Result(), RequestResult::DataProcessingError);
    EXPECT_NE(damaged.Error().find("Cannot open asset bundle"), std::string::npos)
        << damaged.Error();
    EXPECT_FALSE(net::BundleOf(damaged));
    EXPECT_FALSE(cache.IsCached(url, 1));

    HttpRequest next = Run(net::GetAssetBundle(url, 1, cache));
    EXPECT_EQ(next.Result(), RequestResult::Success);
    // One hit filled the cache and one came from the last request, so the damaged one made none.
    EXPECT_EQ(commonHits.load(), 2);
    EXPECT_EQ(Marker(next), "good");
}

TEST_F(AssetRequestTest, AnswersThatAreNoBundleGiveNoneAndAreNotKept) {
    struct Case {
        std::string path;
        bool cached;
        RequestResult result;
        std::string error; // part of the error text
    };
    // Each path runs without and with the cache, and both forms must fail alike. The first path
    // answers with success but is no zip, while the second fails by its status before its content
    // matters.
    const Case cases[] = {
        {"/text", false, RequestResult::DataProcessingError, "Cannot open asset bundle"},
        {"/text", true, RequestResult::DataProcessingError, "Cannot open asset bundle"},
        {"/gone", false, RequestResult::ProtocolError, "HTTP/1.1 404 Not Found"},
        {"/gone", true, RequestResult::ProtocolError, "HTTP/1.1 404 Not Found"},
    };
    for (const Case& c : cases) {
        const std::string url = server.Url(c.path);
        HttpRequest request =
            Run(c.cached ? net::GetAssetBundle(url, 3, cache) : net::GetAssetBundle(url));
        EXPECT_EQ(request.Result(), c.result) << c.path;
        EXPECT_NE(request.Error().find(c.error), std::string::npos)
            << c.path << ": " << request.Error();
        EXPECT_FALSE(net::BundleOf(request)) << c.path;
        EXPECT_FALSE(cache.IsCached(url, 3)) << c.path;
    }
}

TEST_F(AssetRequestTest, BundlesFromFilesAndPackages) {
    const std::string bundle = Bundle("local");
    io::File::WriteAllText(dir / "bg_loading_2", bundle);
    // The bundle is itself a zip, so here it is a zip stored as an entry of another zip. The part
    // after the exclamation mark names that entry.
    testfiles::MakeZip(dir / "game.apk", {{"assets/image/bg_loading_1", bundle}});
    const std::string urls[] = {
        "file://" + (dir / "bg_loading_2"),
        "jar:file://" + (dir / "game.apk") + "!/assets/image/bg_loading_1",
    };
    for (const std::string& url : urls) {
        HttpRequest plain = Run(net::GetAssetBundle(url));
        EXPECT_EQ(Marker(plain), "local") << url;
        HttpRequest cached = Run(net::GetAssetBundle(url, 9, cache));
        EXPECT_EQ(Marker(cached), "local") << url;
        // Local URLs are stored under their version just like downloaded ones.
        EXPECT_TRUE(cache.IsCached(url, 9)) << url;
    }
    // This file was never written. A local file that cannot be read counts as a connection error,
    // not as a bad bundle.
    HttpRequest missing = Run(net::GetAssetBundle("file://" + (dir / "bg_loading_3")));
    EXPECT_EQ(missing.Result(), RequestResult::ConnectionError);
    EXPECT_FALSE(net::BundleOf(missing));
}

TEST_F(AssetRequestTest, TexturesDecodeFromPngOrFailWithTheReason) {
    HttpRequest picture = Run(net::GetTexture(server.Url("/picture.png")));
    ASSERT_EQ(picture.Result(), RequestResult::Success) << picture.Error();
    auto texture = net::TextureOf(picture);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 2);
    // Channels are bytes divided by 255, so an alpha byte of 128 reads as about 0.502.
    EXPECT_EQ(texture->GetPixel(1, 0), engine::Color(1, 1, 1, 128.0f / 255.0f));

    HttpRequest text = Run(net::GetTexture(server.Url("/text")));
    EXPECT_EQ(text.Result(), RequestResult::DataProcessingError);
    EXPECT_NE(text.Error().find("Cannot decode the image"), std::string::npos) << text.Error();
    // The body stays readable after decoding failed.
    EXPECT_EQ(text.Text(), "this is no bundle");
    EXPECT_FALSE(net::TextureOf(text));
    // A bundle request's content is no texture, and the other way round.
    EXPECT_FALSE(net::BundleOf(picture));
}
