// The client's workers: bytes move on the network thread between pumps while completions run
// only in Pump on the calling thread; body size bounds; aborts and a client going away with
// requests at every stage (on the network thread, in a local read, in preparation on the pool)
// end each request exactly once, with no handler call afterwards.
#include "platform/base/Errors.h"
#include "platform/io/File.h"
#include "platform/io/IoPool.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "tests/io/TestFiles.h"
#include "tests/support/LoopbackServer.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using loopback::LoopbackServer;
using loopback::PumpUntil;
using net::HttpRequest;
using net::RequestResult;
using namespace std::chrono_literals;

namespace {

// Records where and how often each of its calls runs; Prepare may be made slow, so that a
// request can be caught while the pool holds it.
class WatchingHandler final : public net::DownloadHandler {
public:
    // Shared between the test and the handler, so the test can still read it after the handler is
    // gone. The counters and flags that several threads touch are atomic, because calls arrive on
    // the network, pool and pumping threads.
    struct Record {
        std::atomic<int> completes{0};
        std::atomic<int> prepares{0};
        std::atomic<bool> callAfterComplete{false};
        std::atomic<bool> completeOffMain{false};
        std::atomic<bool> prepareOnMain{false};
        // Taken where the record is created, so a record has to be made on the thread that will
        // pump.
        std::thread::id main = std::this_thread::get_id();
        // Not atomic, so it has to be set before the request is sent.
        std::chrono::milliseconds prepareTime{0};
        // A plain bool, written before completes is raised. A reader that has seen completes above
        // zero therefore sees the final value.
        bool success = false;
    };

    explicit WatchingHandler(std::shared_ptr<Record> record) : m_record(std::move(record)) {}

    bool Receive(std::span<const std::uint8_t> data) override {
        Touch();
        m_bytes += data.size();
        return true;
    }
    // Asks for Prepare to run on the pool instead of the pumping thread.
    bool PreparesOffMainThread() const override { return true; }
    bool Prepare() override {
        Touch();
        m_record->prepareOnMain = std::this_thread::get_id() == m_record->main;
        // The sleep comes before the count is raised, so prepares counts finished preparations,
        // and a request stays in preparation for at least this long.
        std::this_thread::sleep_for(m_record->prepareTime);
        ++m_record->prepares;
        return true;
    }
    void Complete(bool success) override {
        // Has to run before completes is raised below. The first Complete then passes unmarked,
        // while a second one sets callAfterComplete.
        Touch();
        m_record->completeOffMain = std::this_thread::get_id() != m_record->main;
        m_record->success = success;
        // Raised last, because tests wait for this count and then read the fields set above.
        ++m_record->completes;
    }

private:
    // Each handler call goes through here first. The flag is never cleared, so one late call is
    // enough to be seen at the end of a test.
    void Touch() {
        if (m_record->completes > 0)
            m_record->callAfterComplete = true;
    }
    std::shared_ptr<Record> m_record;
    std::size_t m_bytes = 0;
};

// Returns the request unsent, with its handler already in place.
HttpRequest Watched(const std::string& url,
                    const std::shared_ptr<WatchingHandler::Record>& record) {
    auto request = HttpRequest::Get(url);
    request.SetDownloadHandler(std::make_unique<WatchingHandler>(record));
    return request;
}

class HttpClientThreadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& http = server.Http();
        http.Get("/small", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("small", "text/plain");
        });
        // 64 KiB with a known length, 4 KiB every 5 ms.
        http.Get("/paced", [this](const httplib::Request&, httplib::Response& res) {
            // 64 KiB in pieces of 4 KiB makes 16 pieces, so the body takes at least about 80 ms
            // and its progress can be watched. The length passed in is what is still to be sent,
            // and the minimum keeps the last piece within it.
            res.set_content_provider(64 * 1024, "application/octet-stream",
                                     [this](size_t, size_t length, httplib::DataSink& sink) {
                                         server.Nap(5ms);
                                         std::string chunk(std::min<size_t>(length, 4096), 'p');
                                         return sink.write(chunk.data(), chunk.size());
                                     });
        });
        // Announces 2 GiB and sends 1 KiB chunks for as long as the client reads.
        http.Get("/huge-sized", [this](const httplib::Request&, httplib::Response& res) {
            // The shift is done in size_t, because 2 shifted by 30 is 2147483648, one more than a
            // 32-bit int can hold.
            res.set_content_provider(std::size_t{2} << 30, "application/octet-stream",
                                     [this](size_t, size_t, httplib::DataSink& sink) {
                                         // Ends the body once the server is stopping. Without it,
                                         // a client that keeps reading would keep this handler
                                         // busy.
                                         if (server.Stopping())
                                             return false;
                                         std::string chunk(1024, 'h');
                                         return sink.write(chunk.data(), chunk.size());
                                     });
        });
        // No length: 1 KiB chunks without end.
        http.Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
            // Chunked encoding announces no total, so a client can enforce its bound just by
            // counting what arrives.
            res.set_chunked_content_provider("application/octet-stream",
                                             [this](size_t, httplib::DataSink& sink) {
                                                 if (server.Stopping())
                                                     return false;
                                                 std::string chunk(1024, 'e');
                                                 return sink.write(chunk.data(), chunk.size());
                                             });
        });
        http.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [this](size_t offset, httplib::DataSink& sink) {
                                                 // The first call sends seven bytes. Later calls have
                                                 // a nonzero offset and wait, so the client has
                                                 // received something but the body does not end,
                                                 // which is the state an abort test needs.
                                                 if (offset == 0)
                                                     return sink.write("started", 7);
                                                 server.Nap(60s);
                                                 return false;
                                             });
        });
        server.Start();
    }

    LoopbackServer server;
    // Declared after the server, so it is destroyed first.
    net::HttpClient client;
};

} // namespace

TEST_F(HttpClientThreadingTest, BytesFlowBetweenPumpsAndOnePumpCompletes) {
    auto request = HttpRequest::Get(server.Url("/paced"));
    request.Send(client);
    // Nobody pumps: the network thread alone moves the body, and publishes its progress.
    auto end = std::chrono::steady_clock::now() + 10s;
    // The deadline keeps a stuck transfer from hanging the test. The byte count is checked again
    // after the loop, since the loop may end either way.
    while (request.DownloadedBytes() < 64u * 1024u && std::chrono::steady_clock::now() < end) {
        // Must hold even when the last byte is in, because no pump has run yet.
        EXPECT_FALSE(request.IsDone());
        EXPECT_TRUE(request.Data().empty()) << "the buffer is the worker's while it runs";
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(request.DownloadedBytes(), 64u * 1024u);
    // All 65536 bytes have arrived, which would make the plain ratio 1, but the value is held just
    // below that until the request completes.
    EXPECT_GT(request.DownloadProgress(), 0.99f);
    EXPECT_LT(request.DownloadProgress(), 1.0f) << "1 is for a finished request";
    // Completion waits for the pump (its hand-back may trail the last byte a little).
    ASSERT_TRUE(PumpUntil(
        client, [&] { return request.IsDone(); }, 2s));
    EXPECT_EQ(request.Result(), RequestResult::Success);
    EXPECT_EQ(request.Data().size(), 64u * 1024u);
}

TEST_F(HttpClientThreadingTest, BodiesPastTheirBoundAreRefused) {
    struct Case {
        std::string path;
        std::uint64_t limit;
        bool refusedBeforeAByte; // the announced length alone decides
    };
    // The second row needs the default bound to lie below the 2 GiB the server announces.
    // Otherwise the length alone would not be refused.
    const Case cases[] = {
        {"/huge-sized", 1024 * 1024, true},
        {"/huge-sized", HttpRequest::kDefaultMaxBodySize, true},
        {"/endless", 64 * 1024, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " " + std::to_string(c.limit));
        auto request = HttpRequest::Get(server.Url(c.path));
        EXPECT_EQ(request.MaxBodySize(), HttpRequest::kDefaultMaxBodySize);
        request.SetMaxBodySize(c.limit);
        request.Send(client);
        ASSERT_TRUE(PumpUntil(client, [&] { return request.IsDone(); }));
        EXPECT_EQ(request.Result(), RequestResult::ConnectionError);
        EXPECT_EQ(request.Error(), "Response body of '" + server.Url(c.path) +
                                       "' exceeds the limit of " + std::to_string(c.limit) +
                                       " bytes");
        // Bytes that would pass the bound are not counted, even for a body of unknown length.
        EXPECT_LE(request.DownloadedBytes(), c.limit);
        if (c.refusedBeforeAByte) {
            EXPECT_EQ(request.DownloadedBytes(), 0u);
        } else {
            // Shows that the refusal comes at the bound and not well before it: with a limit of
            // 65536 the count must lie between 61441 and 65536.
            EXPECT_GT(request.DownloadedBytes(), c.limit - 4096);
        }
    }
    // Up to the bound is fine, and 0 lifts it.
    for (std::uint64_t limit : {std::uint64_t{5}, std::uint64_t{0}}) {
        auto request = HttpRequest::Get(server.Url("/small"));
        // The body is five bytes long, so the limit of 5 is met exactly and must still pass.
        request.SetMaxBodySize(limit);
        request.Send(client);
        ASSERT_TRUE(PumpUntil(client, [&] { return request.IsDone(); }));
        EXPECT_EQ(request.Text(), "small") << request.Error();
    }
    auto sent = HttpRequest::Get(server.Url("/small"));
    sent.Send(client);
    // The bound is fixed once the request is sent. No pump has run here, so the request has not
    // completed yet.
    EXPECT_THROW(sent.SetMaxBodySize(1), engine::InvalidOperationException);
}

TEST_F(HttpClientThreadingTest, LocalBodiesPastTheirBoundAreRefusedToo) {
    testfiles::TempFolder dir;
    // 100 bytes, tried below against bounds of 99 and 100, so the two sides of the limit are one
    // byte apart.
    const std::string content(100, 'l');
    io::File::WriteAllText(dir / "local.bin", content);
    testfiles::MakeZip(dir / "game.apk", {{"assets/local.bin", content}});
    for (const std::string& url : {"file://" + (dir / "local.bin"),
                                   "jar:file://" + (dir / "game.apk") + "!/assets/local.bin"}) {
        SCOPED_TRACE(url);
        auto refused = HttpRequest::Get(url);
        refused.SetMaxBodySize(99);
        refused.Send(client);
        ASSERT_TRUE(PumpUntil(client, [&] { return refused.IsDone(); }));
        EXPECT_EQ(refused.Result(), RequestResult::ConnectionError);
        EXPECT_NE(refused.Error().find("than the 99 "), std::string::npos) << refused.Error();
        // A refused body leaves nothing behind, not even its first 99 bytes.
        EXPECT_TRUE(refused.Data().empty());
        // Up to the bound is fine.
        auto taken = HttpRequest::Get(url);
        taken.SetMaxBodySize(100);
        taken.Send(client);
        ASSERT_TRUE(PumpUntil(client, [&] { return taken.IsDone(); }));
        EXPECT_EQ(taken.Text(), content) << taken.Error();
    }
}

TEST_F(HttpClientThreadingTest, HandlersCompleteOnceOnThePumpingThreadAfterPreparing) {
    auto record = std::make_shared<WatchingHandler::Record>();
    auto request = Watched(server.Url("/small"), record);
    request.Send(client);
    ASSERT_TRUE(PumpUntil(client, [&] { return request.IsDone(); }));
    EXPECT_EQ(request.Result(), RequestResult::Success);
    EXPECT_EQ(record->prepares, 1);
    // Preparation ran on another thread, while Complete, checked below, ran on the thread that
    // called Pump.
    EXPECT_FALSE(record->prepareOnMain);
    EXPECT_EQ(record->completes, 1);
    EXPECT_FALSE(record->completeOffMain);
    EXPECT_TRUE(record->success);
}

TEST_F(HttpClientThreadingTest, AbortAtEveryStageEndsOnceAndLateWorkIsDropped) {
    testfiles::TempFolder dir;
    io::File::WriteAllText(dir / "local.txt", "local bytes");
    struct Stage {
        std::string url;
        std::chrono::milliseconds prepareTime;
        bool waitForBytes; // abort once the network thread is feeding the handler
    };
    const Stage stages[] = {
        {server.Url("/stall"), 0ms, true},
        {server.Url("/endless"), 0ms, true},
        {server.Url("/small"), 300ms, false}, // caught in preparation
        {"file://" + (dir / "local.txt"), 300ms, false},
        {server.Url("/small"), 0ms, false}, // aborted right after sending
    };
    for (const auto& stage : stages) {
        SCOPED_TRACE(stage.url);
        auto record = std::make_shared<WatchingHandler::Record>();
        record->prepareTime = stage.prepareTime;
        auto request = Watched(stage.url, record);
        request.Send(client);
        if (stage.waitForBytes) {
            auto end = std::chrono::steady_clock::now() + 10s;
            // Waits without pumping, because the network thread feeds the handler on its own.
            while (request.DownloadedBytes() == 0 && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(1ms);
        } else if (stage.prepareTime > 0ms) {
            // 100 ms is meant to be enough for the request to reach preparation and is well short
            // of the 300 ms that preparation takes. The pump that follows must not complete it
            // early.
            std::this_thread::sleep_for(100ms);
            client.Pump();
            ASSERT_FALSE(request.IsDone()) << "still in preparation";
        }
        request.Abort();
        // Abort ends the request for its caller at once: it is done, has its error and no longer
        // counts as active, all before the next pump. The handler hears of it later.
        EXPECT_TRUE(request.IsDone());
        EXPECT_EQ(request.Error(), "Request aborted");
        EXPECT_EQ(client.ActiveCount(), 0u);
        // The worker gives it back; only then does the handler hear of the end, once.
        ASSERT_TRUE(PumpUntil(client, [&] { return record->completes > 0; }));
        // Gives late work about 10 ms and five pumps to show itself. A second Complete would raise
        // the count, and any other late handler call would set callAfterComplete.
        for (int i = 0; i < 5; ++i) {
            client.Pump();
            std::this_thread::sleep_for(2ms);
        }
        EXPECT_EQ(record->completes, 1);
        EXPECT_FALSE(record->success);
        EXPECT_FALSE(record->callAfterComplete);
        EXPECT_FALSE(record->completeOffMain);
        EXPECT_EQ(request.Result(), RequestResult::ConnectionError);
        // Holds for the stages that had already received bytes as well.
        EXPECT_TRUE(request.Data().empty());
    }
}

TEST_F(HttpClientThreadingTest, AClientGoingAwayEndsEveryRequestInFlightOnce) {
    testfiles::TempFolder dir;
    io::File::WriteAllText(dir / "local.txt", "local bytes");
    // Declared outside the block, so it outlives the client that uses it and can be shut down
    // after the client is gone.
    io::IoPool pool(2);
    std::vector<std::shared_ptr<WatchingHandler::Record>> records;
    std::vector<HttpRequest> requests;
    {
        net::HttpClient shortLived(pool);
        auto add = [&](const std::string& url, std::chrono::milliseconds prepareTime) {
            records.push_back(std::make_shared<WatchingHandler::Record>());
            records.back()->prepareTime = prepareTime;
            // The vector may grow while earlier requests are in flight, so a sent HttpRequest has
            // to stay usable after it is moved. Records and requests are added in pairs, which
            // keeps their indices equal.
            requests.push_back(Watched(url, records.back()));
            requests.back().Send(shortLived);
        };
        // Four rounds of four make 16 requests, spread over stalled and endless transfers, slow
        // preparation after a download and slow preparation after a local read.
        for (int i = 0; i < 4; ++i) {
            add(server.Url("/stall"), 0ms);
            add(server.Url("/endless"), 0ms);
            add(server.Url("/small"), 200ms);
            add("file://" + (dir / "local.txt"), 200ms);
        }
        // One of them aborted by its caller, its hand-back still on the way.
        requests[1].Abort();
        std::this_thread::sleep_for(50ms);
        // 15 of the 16 remain. Nothing pumps inside this block, so no request can have completed,
        // however far its work has come.
        EXPECT_EQ(shortLived.ActiveCount(), requests.size() - 1);
    }
    for (std::size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(requests[i].Url());
        // The client was destroyed at the end of the block, and that alone ended the requests,
        // without a pump. The checks below show that each handler was completed once, on this
        // thread.
        EXPECT_TRUE(requests[i].IsDone());
        EXPECT_EQ(requests[i].Error(), "Request aborted");
        EXPECT_EQ(records[i]->completes, 1);
        EXPECT_FALSE(records[i]->completeOffMain);
    }
    // Nothing runs later: the pool has nothing left of them either.
    pool.Shutdown();
    // Checked a second time after the shutdown, so a preparation that finished late and called its
    // handler again would be noticed.
    for (const auto& record : records) {
        EXPECT_EQ(record->completes, 1);
        EXPECT_FALSE(record->callAfterComplete);
    }
}
