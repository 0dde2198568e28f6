/*
 * Sends real HTTP requests to a loopback server run by the test itself and checks what the caller
 * can see of them. The fixture registers its routes, then starts the server; a test builds an
 * HttpRequest, sends it through the client and pumps that client until the request is done. Route
 * handlers hand out fixed, generated, slow or stalling bodies, so results, progress, timeouts and
 * aborts can be compared with known values. The POST route records what it received in fixture
 * fields, which handler and test both access under one mutex.
 */
#include "platform/base/Errors.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>
#include <mutex>

using loopback::ClosedPort;
using loopback::LoopbackServer;
using loopback::PumpUntil;
using net::HttpRequest;
using net::RequestResult;
using namespace std::chrono_literals;

namespace {

// Makes a body that can be rebuilt from its size and seed alone. Steps of 7 modulo 26 visit all
// the letters before repeating: seed 0 begins "ahovc", seed 1 "bipwd". Seeds 26 apart give the
// same letters, so callers that need distinct bodies must vary the size too.
std::string Pattern(std::size_t size, int seed) {
    std::string body(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        body[i] = static_cast<char>('a' + (i * 7 + static_cast<std::size_t>(seed)) % 26);
    return body;
}

class HttpRequestTest : public ::testing::Test {
protected:
    // Routes go in before Start, so no request can reach the server while its route table is still
    // being filled.
    void SetUp() override {
        auto& http = server.Http();
        http.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello world", "text/plain");
        });
        // A byte-order mark, then a stray byte, a NUL and a truncated sequence.
        http.Get("/mangled", [](const httplib::Request&, httplib::Response& res) {
            // The explicit length matters: 3 bytes of mark, "ok", FF, NUL, E8 and 88 make 9. Built
            // from the literal alone, the string would stop at the NUL after 6 bytes.
            res.set_content(std::string("\xEF\xBB\xBFok\xFF\0\xE8\x88", 9), "text/plain");
        });
        http.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        // The digits captured from the path become the status, so /status/399 answers 399. The
        // body stays the same, which lets a test see whether it survives an error status.
        http.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("status body", "text/plain");
        });
        http.Get(R"(/data/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            int n = std::stoi(req.matches[1]);
            // Both length and letters depend on n: /data/3 gives 10,003 bytes with seed 3. A body
            // delivered to the wrong request therefore shows up in a comparison.
            res.set_content(Pattern(10'000 + static_cast<std::size_t>(n), n),
                            "application/octet-stream");
        });
        http.Get("/old", [](const httplib::Request&, httplib::Response& res) {
            // The redirect carries a 13-byte body of its own, so a client that kept or counted it
            // would give a different text and byte count from /hello alone.
            res.set_content("redirect body", "text/plain");
            res.set_redirect("/hello");
        });
        http.Get("/loop", [](const httplib::Request&, httplib::Response& res) {
            // Points back at itself, so following it ends only when the client gives up.
            res.set_redirect("/loop");
        });
        http.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        // 64 KiB with a known length, 4 KiB every 20 ms.
        http.Get("/slow-sized", [this](const httplib::Request&, httplib::Response& res) {
            // The provider is called again with a growing offset until the declared length is
            // sent. At 4 KiB a call that takes 16 calls, so the body needs roughly 320 ms or more.
            res.set_content_provider(64 * 1024, "application/octet-stream",
                                     [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                         server.Nap(20ms);
                                         // The chunk must not run past the length still owed. Its
                                         // fill digit tells the block: offset 8192 gives '2', and
                                         // offset 40960 wraps round to '0'.
                                         std::string chunk(
                                             std::min<size_t>(length, 4096),
                                             static_cast<char>('0' + offset / 4096 % 10));
                                         return sink.write(chunk.data(), chunk.size());
                                     });
        });
        // Chunked, no length: 16 chunks of 1 KiB, 20 ms apart.
        http.Get("/slow-chunked", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [this](size_t offset, httplib::DataSink& sink) {
                                                 // With no declared length the provider itself must
                                                 // say when the body ends. Offset 16384 means that 16
                                                 // chunks have gone out; done() then closes the
                                                 // chunked body properly.
                                                 if (offset >= 16 * 1024) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 server.Nap(20ms);
                                                 std::string chunk(1024, 'c');
                                                 return sink.write(chunk.data(), chunk.size());
                                             });
        });
        // Sends a little, then nothing until the server stops.
        http.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [this](size_t offset, httplib::DataSink& sink) {
                                                 // The first call sends 7 bytes, the count that the
                                                 // abort test waits for. The next call has offset 7
                                                 // and goes on to the long nap; returning false
                                                 // afterwards breaks the response off instead of
                                                 // completing it.
                                                 if (offset == 0)
                                                     return sink.write("started", 7);
                                                 server.Nap(60s);
                                                 return false;
                                             });
        });
        http.Get("/late", [this](const httplib::Request&, httplib::Response& res) {
            // Must stay well above the one-second timeout of the test that uses this route, or the
            // answer could win the race.
            server.Nap(3s);
            res.set_content("late", "text/plain");
        });
        http.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            // Handlers run on a server thread while the test reads these fields on its own, so
            // both sides take the lock.
            std::lock_guard lock(mutex);
            seenBody = req.body;
            seenContentType = req.get_header_value("Content-Type");
            seenToken = req.get_header_value("X-Token");
            // The value alone would not reveal a header sent twice; the count does.
            seenTokenCount = req.get_header_value_count("X-Token");
            res.status = 201;
            res.set_content("created", "text/plain");
        });
        server.Start();
    }

    // Declared before the client and so destroyed after it: the client drops its connections while
    // the server still exists.
    LoopbackServer server;
    net::HttpClient client;
    std::mutex mutex;
    std::string seenBody, seenContentType, seenToken;
    size_t seenTokenCount = 0;
};

} // namespace

TEST_F(HttpRequestTest, GetsTextAndBytes) {
    auto request = HttpRequest::Get(server.Url("/hello"));
    EXPECT_FALSE(request.IsSent());
    // An unsent request also reads InProgress, so IsSent is needed to tell it from one under way.
    EXPECT_EQ(request.Result(), RequestResult::InProgress);
    request.Send(client);
    EXPECT_TRUE(request.IsSent());
    // Nothing has pumped the client yet, so the request cannot be done even if the server has
    // already answered.
    EXPECT_FALSE(request.IsDone());
    ASSERT_TRUE(PumpUntil(client, [&] { return request.IsDone(); }));
    EXPECT_EQ(request.Result(), RequestResult::Success);
    EXPECT_EQ(request.Error(), "");
    EXPECT_EQ(request.ResponseCode(), 200);
    EXPECT_EQ(request.Text(), "hello world");
    EXPECT_EQ(request.Data().size(), 11u);
    EXPECT_EQ(request.DownloadedBytes(), 11u);
    EXPECT_EQ(request.DownloadProgress(), 1.0f);
    EXPECT_EQ(client.ActiveCount(), 0u);
}

// Text is the body decoded as UTF-8: the mark dropped, ill-formed parts replaced; the bytes stay
// as they came.
TEST_F(HttpRequestTest, TextIsTheBodyDecodedAsUtf8) {
    auto request = HttpRequest::Get(server.Url("/mangled"));
    request.Send(client);
    ASSERT_TRUE(PumpUntil(client, [&] { return request.IsDone(); }));
    // FF becomes one U+FFFD, the NUL stays, and the truncated pair E8 88 becomes a single U+FFFD:
    // 2 + 3 + 1 + 3 = 9 bytes. That this equals the raw size is a coincidence, since the dropped
    // mark makes up for the longer replacements.
    EXPECT_EQ(request.Text(), std::string("ok\xEF\xBF\xBD\0\xEF\xBF\xBD", 9));
    EXPECT_EQ(request.Data().size(), 9u);
}

TEST_F(HttpRequestTest, HttpErrorsAreProtocolErrorsAndNetworkErrorsAreNot) {
    struct Case {
        std::string url;
        RequestResult result;
        long code;
        std::string error;
        std::string body;
    };
    // 399 and 400 sit on either side of the border between success and protocol error. Answers
    // with an error status keep their code and body; the last three cases get no HTTP answer at
    // all, so their code is 0 and their text empty.
    const Case cases[] = {
        {server.Url("/missing"), RequestResult::ProtocolError, 404, "HTTP/1.1 404 Not Found",
         "no such page"},
        {server.Url("/status/500"), RequestResult::ProtocolError, 500,
         "HTTP/1.1 500 Internal Server Error", "status body"},
        {server.Url("/status/400"), RequestResult::ProtocolError, 400, "HTTP/1.1 400 Bad Request",
         "status body"},
        {server.Url("/status/399"), RequestResult::Success, 399, "", "status body"},
        {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x", RequestResult::ConnectionError,
         0, "Cannot connect to destination host", ""},
        {"gopher://127.0.0.1/x", RequestResult::ConnectionError, 0, "Unsupported Protocol", ""},
        {"not a url", RequestResult::ConnectionError, 0, "Malformed URL", ""},
    };
    // The handles are kept in the order of the cases, because the checks below pair them by index.
    // All are sent before the first pump, so successes and failures run side by side in one
    // client.
    std::vector<HttpRequest> requests;
    for (const auto& c : cases) {
        requests.push_back(HttpRequest::Get(c.url));
        requests.back().Send(client);
    }
    ASSERT_TRUE(PumpUntil(client, [&] { return client.ActiveCount() == 0; }));
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const auto& r = requests[i];
        SCOPED_TRACE(cases[i].url);
        EXPECT_TRUE(r.IsDone());
        EXPECT_EQ(r.Result(), cases[i].result);
        EXPECT_EQ(r.ResponseCode(), cases[i].code);
        EXPECT_EQ(r.Error(), cases[i].error);
        EXPECT_EQ(r.Text(), cases[i].body);
    }
}

TEST_F(HttpRequestTest, FollowsRedirectsWithoutKeepingTheirBodies) {
    auto request = HttpRequest::Get(server.Url("/old"));
    request.Send(client);
    ASSERT_TRUE(PumpUntil(client, [&] { return request.IsDone(); }));
    EXPECT_EQ(request.Result(), RequestResult::Success);
    EXPECT_EQ(request.Text(), "hello world");
    // 11 is the length of "hello world" alone; adding the redirect's own body would make it 24.
    EXPECT_EQ(request.DownloadedBytes(), 11u);
}

TEST_F(HttpRequestTest, RedirectsEndAtTheLimitAndNeverLeaveTheWeb) {
    // One chain never ends and the other leads to a scheme that is not HTTP. Both must finish as
    // connection errors with no data, so nothing of a local file reaches the caller through a
    // redirect.
    const std::pair<std::string, std::string> cases[] = {
        {"/loop", "Redirect limit exceeded"},
        {"/to-file", "Unsupported Protocol"},
    };
    for (const auto& [path, error] : cases) {
        auto request = HttpRequest::Get(server.Url(path));
        request.Send(client);
        ASSERT_TRUE(PumpUntil(client, [&] { return request.IsDone(); })) << path;
        EXPECT_EQ(request.Result(), RequestResult::ConnectionError) << path;
        EXPECT_EQ(request.Error(), error) << path;
        EXPECT_TRUE(request.Data().empty()) << path;
    }
}

TEST_F(HttpRequestTest, ProgressRisesWhileASizedBodyStreams) {
    auto request = HttpRequest::Get(server.Url("/slow-sized"));
    request.Send(client);
    std::vector<float> seen;
    ASSERT_TRUE(PumpUntil(
        client, [&] { return request.IsDone(); }, 10s,
        [&] {
            // Records a value only when it differs from the last one, so the strict comparison
            // below fails on a step backwards but not on frames without news. Done frames are left
            // out because progress is then 1.
            if (!request.IsDone() && (seen.empty() || seen.back() != request.DownloadProgress()))
                seen.push_back(request.DownloadProgress());
        }));
    ASSERT_EQ(request.Result(), RequestResult::Success) << request.Error();
    EXPECT_EQ(request.DownloadedBytes(), 64u * 1024u);
    EXPECT_EQ(request.DownloadProgress(), 1.0f);
    int between = 0;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if (i > 0) {
            EXPECT_GT(seen[i], seen[i - 1]);
        }
        // Each value strictly between 0 and 1 adds one. The 16 blocks could give up to 15 such
        // steps; asking for 5 leaves room for several blocks arriving between two pumps.
        between += seen[i] > 0.0f && seen[i] < 1.0f;
    }
    EXPECT_GE(between, 5) << "progress should be seen in several steps between 0 and 1";
}

TEST_F(HttpRequestTest, ProgressOfAChunkedBodyIsZeroUntilDone) {
    auto request = HttpRequest::Get(server.Url("/slow-chunked"));
    request.Send(client);
    std::uint64_t lastBytes = 0;
    int grew = 0;
    bool progressStayedZero = true;
    ASSERT_TRUE(PumpUntil(
        client, [&] { return request.IsDone(); }, 10s,
        [&] {
            if (request.IsDone())
                return;
            // Without a known total there is no fraction to report. The &= keeps a failure: one
            // non-zero sample leaves the flag false however the later ones read.
            progressStayedZero &= request.DownloadProgress() == 0.0f;
            grew += request.DownloadedBytes() > lastBytes;
            lastBytes = request.DownloadedBytes();
        }));
    EXPECT_TRUE(progressStayedZero);
    EXPECT_GE(grew, 5);
    EXPECT_EQ(request.DownloadedBytes(), 16u * 1024u);
    EXPECT_EQ(request.DownloadProgress(), 1.0f);
}

TEST_F(HttpRequestTest, TimeOutEndsASlowAnswer) {
    auto request = HttpRequest::Get(server.Url("/late"));
    request.SetTimeout(1);
    auto start = std::chrono::steady_clock::now();
    request.Send(client);
    ASSERT_TRUE(PumpUntil(client, [&] { return request.IsDone(); }));
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(request.Result(), RequestResult::ConnectionError);
    EXPECT_EQ(request.Error(), "Request timeout");
    // The lower bound allows for a slightly early timer. The upper one stays below the route's 3 s
    // nap, so the end must have come from the timeout and not from the late answer.
    EXPECT_GE(took, 900ms);
    EXPECT_LT(took, 2800ms);
}

TEST_F(HttpRequestTest, CallerAbortsAStalledBody) {
    auto request = HttpRequest::Get(server.Url("/stall"));
    request.Send(client);
    // Waits for the 7 bytes of "started", so that the abort hits a transfer that is already
    // receiving its body.
    ASSERT_TRUE(PumpUntil(client, [&] { return request.DownloadedBytes() == 7; }));
    // Stalled: more frames bring nothing.
    for (int i = 0; i < 20; ++i) {
        client.Pump();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_FALSE(request.IsDone());
    EXPECT_EQ(request.DownloadedBytes(), 7u);

    request.Abort();
    // No pump happens between Abort and these checks: the request is done and out of the active
    // count as soon as the call returns.
    EXPECT_TRUE(request.IsDone());
    EXPECT_EQ(request.Result(), RequestResult::ConnectionError);
    EXPECT_EQ(request.Error(), "Request aborted");
    EXPECT_EQ(client.ActiveCount(), 0u);
    request.Abort(); // a done request stays as it is
    EXPECT_EQ(request.Error(), "Request aborted");
    // The client must cope with being pumped after a transfer was taken out from under it.
    client.Pump();
}

TEST_F(HttpRequestTest, DroppingTheLastHandleMidFlightAbortsSafely) {
    {
        auto request = HttpRequest::Get(server.Url("/stall"));
        request.Send(client);
        // Both handles stand for one transfer, hence the active count of 1 below. It is aborted
        // when the block ends and the second of them goes, without a pump.
        auto copy = request;
        ASSERT_TRUE(PumpUntil(client, [&] { return request.DownloadedBytes() > 0; }));
        EXPECT_EQ(client.ActiveCount(), 1u);
    }
    EXPECT_EQ(client.ActiveCount(), 0u);
    for (int i = 0; i < 5; ++i)
        client.Pump();

    // A client going away first leaves its requests done and readable.
    auto request = HttpRequest::Get(server.Url("/stall"));
    {
        // Destroyed at the end of the inner block while the request lives on, so the client has to
        // finish its requests in its destructor.
        net::HttpClient shortLived;
        request.Send(shortLived);
        ASSERT_TRUE(PumpUntil(shortLived, [&] { return request.DownloadedBytes() > 0; }));
    }
    EXPECT_TRUE(request.IsDone());
    EXPECT_EQ(request.Error(), "Request aborted");
}

TEST_F(HttpRequestTest, PostSendsBodyAndHeadersAsGiven) {
    std::string body = R"({"name":"zoë","n":1})";
    // The NUL in the middle checks that the body is sent by length. Treated as a C string it would
    // lose "tail".
    body.push_back('\0');
    body += "tail";
    auto request = HttpRequest::Post(server.Url("/echo"), std::string_view(body));
    request.SetRequestHeader("Content-Type", "application/json");
    request.SetRequestHeader("X-Token", "first");
    // Header names are compared without regard to case, so this replaces "first" instead of adding
    // a second line; the server must count one X-Token.
    request.SetRequestHeader("x-token", "second");
    request.SetTimeout(5);
    request.Send(client);
    ASSERT_TRUE(PumpUntil(client, [&] { return request.IsDone(); }));
    EXPECT_EQ(request.Result(), RequestResult::Success) << request.Error();
    EXPECT_EQ(request.ResponseCode(), 201);
    EXPECT_EQ(request.Text(), "created");
    std::lock_guard lock(mutex);
    EXPECT_EQ(seenBody, body);
    EXPECT_EQ(seenContentType, "application/json");
    EXPECT_EQ(seenToken, "second");
    EXPECT_EQ(seenTokenCount, 1u);
}

TEST_F(HttpRequestTest, PostWithoutContentTypeSendsOctetStream) {
    auto request = HttpRequest::Post(server.Url("/echo"), io::Bytes{1, 2, 3});
    request.Send(client);
    ASSERT_TRUE(PumpUntil(client, [&] { return request.IsDone(); }));
    std::lock_guard lock(mutex);
    // The literal holds three non-zero bytes, so the plain constructor takes them all.
    EXPECT_EQ(seenBody, std::string("\x01\x02\x03"));
    EXPECT_EQ(seenContentType, "application/octet-stream");
}

TEST_F(HttpRequestTest, ManyRequestsRunAtOnce) {
    constexpr int kCount = 30;
    std::vector<HttpRequest> requests;
    for (int i = 0; i < kCount; ++i) {
        requests.push_back(HttpRequest::Get(server.Url("/data/" + std::to_string(i))));
        requests.back().Send(client);
    }
    // Nothing has been pumped since the first Send, so all 30 still count as active, however fast
    // the server is.
    EXPECT_EQ(client.ActiveCount(), static_cast<std::size_t>(kCount));
    ASSERT_TRUE(PumpUntil(client, [&] { return client.ActiveCount() == 0; }));
    for (int i = 0; i < kCount; ++i) {
        ASSERT_EQ(requests[i].Result(), RequestResult::Success) << requests[i].Error();
        // Seeds 0 and 26 produce the same letters, but their sizes, 10,000 and 10,026, still tell
        // those bodies apart.
        EXPECT_EQ(requests[i].Text(), Pattern(10'000 + static_cast<std::size_t>(i), i)) << i;
    }
}

TEST_F(HttpRequestTest, RequestsAreConfiguredOnlyBeforeSending) {
    auto request = HttpRequest::Get(server.Url("/hello"));
    // A line break inside a name or value would start a new header line on the wire, so the setter
    // refuses it at once. An empty name is refused as well.
    EXPECT_THROW(request.SetRequestHeader("X-Evil", "a\r\nInjected: 1"), engine::ArgumentException);
    EXPECT_THROW(request.SetRequestHeader("Bad\nName", "v"), engine::ArgumentException);
    EXPECT_THROW(request.SetRequestHeader("", "v"), engine::ArgumentException);
    // The rejected headers leave the request usable: it can still be sent, once. After that,
    // sending again or changing it throws.
    request.Send(client);
    EXPECT_THROW(request.Send(client), engine::InvalidOperationException);
    EXPECT_THROW(request.SetTimeout(3), engine::InvalidOperationException);
    EXPECT_THROW(request.SetRequestHeader("A", "b"), engine::InvalidOperationException);

    auto unsent = HttpRequest::Get(server.Url("/hello"));
    // Aborting before Send also finishes the request for good, so a later Send throws just as it
    // does for one already sent.
    unsent.Abort();
    EXPECT_TRUE(unsent.IsDone());
    EXPECT_EQ(unsent.Error(), "Request aborted");
    EXPECT_THROW(unsent.Send(client), engine::InvalidOperationException);
}
