/*
 * Runs the HTTP component against a local server in the same process and checks what reaches the
 * server, what the callbacks receive and what is logged. A request goes from a static call to the
 * component's tasks and the shared client, which a frame hook pumps, so nothing finishes unless
 * the test keeps stepping frames. The server's handlers run on other threads and leave what they
 * saw in a record guarded by a mutex. Failures differ by call: text and byte Get give nothing,
 * Post gives a fixed error text, and the image and byte downloads stay silent unless the request
 * cannot be made.
 */
#include "platform/base/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Player.h"
#include "platform/engine/Time.h"
#include "platform/net/HttpClient.h"
#include "src/foundation/UICoroutine.h"
#include "src/foundation/UnityHttp.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>
#include <mutex>
#include <stb/stb_image_write.h>

using loopback::ClosedPort;
using loopback::LoopbackServer;
using testsupport::LogCapture;
using namespace engine;
using namespace std::chrono_literals;

namespace {

// Steps through the alphabet by seven, giving a, h, o, v, c and so on, and repeats after 26 bytes.
// As 4096 is not a multiple of 26, a chunk that is lost, doubled or put in the wrong place changes
// the content and not just the length.
std::string Pattern(std::size_t size) {
    std::string body(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        body[i] = static_cast<char>('a' + (i * 7) % 26);
    }
    return body;
}

io::Bytes BytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

// Sent in pieces of 4096 bytes this makes eight pieces, so with 25 ms before each the transfer
// lasts about 200 ms, long enough to span many test frames.
constexpr std::size_t kSlowSize = 32 * 1024;

// A 7 x 5 PNG whose pixel (x, y), counted from the top, is (x * 30, y * 50, 200, 255).
constexpr int kImageWidth = 7;
constexpr int kImageHeight = 5;
std::string MakePng() {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < kImageHeight; ++y) {
        for (int x = 0; x < kImageWidth; ++x) {
            // The largest values are 6 * 30 = 180 and 4 * 50 = 200, so both products fit in a byte
            // without wrapping.
            pixels.insert(pixels.end(), {static_cast<std::uint8_t>(x * 30),
                                         static_cast<std::uint8_t>(y * 50), 200, 255});
        }
    }
    std::string png;
    // The writer hands over its output through a callback that may run more than once, so the
    // bytes are appended. The last argument is the row length in bytes, 7 * 4 = 28.
    stbi_write_png_to_func(
        [](void* out, void* data, int size) {
            static_cast<std::string*>(out)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
        },
        &png, kImageWidth, kImageHeight, 4, pixels.data(), kImageWidth * 4);
    return png;
}

// What the server saw of the last request.
struct Seen {
    std::string method;
    std::string body;
    std::string contentType;
    // Reading a header value gives a single entry even when the header was sent twice; the count
    // is what reveals a duplicate or a missing one.
    std::size_t contentTypeCount = 0;
};

class UnityHttpTests : public ::testing::Test {
protected:
    // The routes are registered before the server starts, so no request can arrive while the table
    // is still being filled. The component comes last, when the server and the pump are in place.
    void SetUp() override {
        auto& http = server.Http();
        // Runs on a server thread while the test thread may be reading, hence the lock. The lambda
        // is copied into several handlers, and the copies write to the same fixture members.
        auto record = [this](const httplib::Request& req) {
            std::lock_guard lock(mutex);
            seen.method = req.method;
            seen.body = req.body;
            seen.contentType = req.get_header_value("Content-Type");
            seen.contentTypeCount = req.get_header_value_count("Content-Type");
        };
        http.Get("/hello", [record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            // The three escaped bytes are one Chinese character in UTF-8. They show that text
            // outside ASCII arrives unchanged, and the byte download of this page compares the
            // same bytes.
            res.set_content("hello \xE8\x88\x9E", "text/plain");
        });
        http.Get("/picture.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(MakePng(), "image/png");
        });
        http.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        // A known length, 4 KiB every 25 ms.
        http.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // The server calls the provider again with a growing offset and the remaining length
            // until the announced size is reached. Announcing the size up front is what lets a
            // client work out a fraction. The smaller of the remaining length and 4096 keeps the
            // last piece within the pattern.
            res.set_content_provider(kSlowSize, "application/octet-stream",
                                     [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                         server.Nap(25ms);
                                         const std::string all = Pattern(kSlowSize);
                                         const std::size_t n = std::min<size_t>(length, 4096);
                                         return sink.write(all.data() + offset, n);
                                     });
        });
        http.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            // Longer than both the time-out test's five seconds and the ten-second default of
            // FramesUntil, so no test can pass by waiting for this answer.
            server.Nap(30s);
            res.set_content("late", "text/plain");
        });
        http.Post("/echo", [record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_content("got:" + req.body, "text/plain");
        });
        http.Post("/broken", [record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.status = 500;
            res.set_content("server fell over", "text/plain");
        });
        server.Start();

        // The shared client moves forward only when pumped. Hooking it to the player ties its
        // callbacks to frames, which the progress test counts.
        pump = player.AddFrameHook([] { net::HttpClient::Shared().Pump(); });
        http_ = GameObject::Create("Http")->AddComponent<UnityHttp>();
    }

    void Frame() { player.Step(1.0f / 60.0f); }

    // Steps frames (with a little real time between them) until `done` holds.
    template <typename Done> bool FramesUntil(Done&& done, std::chrono::milliseconds limit = 10s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            std::this_thread::sleep_for(1ms);
            Frame();
        }
        return true;
    }
    // Used after a result has arrived, to give a wrongly repeated callback the chance to show up,
    // and to let time pass where no callback is expected.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            std::this_thread::sleep_for(1ms);
            Frame();
        }
    }

    // Returns a copy made under the lock, so the caller can compare fields without holding it.
    Seen LastSeen() {
        std::lock_guard lock(mutex);
        return seen;
    }

    LoopbackServer server;
    std::mutex mutex;
    Seen seen;
    Player player;
    Player::FrameHookId pump = 0;
    ObjectPtr<UnityHttp> http_;
};

} // namespace

TEST(UnityHttpSetup, AwakeRegistersKeepsTheObjectAndLogsReady) {
    Player player;
    // The capture has to exist before the component is added, because the ready line is written
    // while it is being added. For the same reason this test does not use the fixture, which adds
    // the component in its setup.
    LogCapture log;
    ObjectPtr<UnityHttp> http = GameObject::Create("Http")->AddComponent<UnityHttp>();
    ASSERT_EQ(log.StartingWith("== UnityHttp.Ready ==").size(), 1u);
    EXPECT_EQ(log.StartingWith("== UnityHttp.Ready ==")[0].type, LogType::Log);
    EXPECT_EQ(UnityHttp::Instance(), http);
    EXPECT_TRUE(http->GetGameObject().IsKeptAcrossLoads());
    player.LoadScene("Next", [] {});
    player.Step(0.02f);
    EXPECT_EQ(UnityHttp::Instance(), http);
}

TEST(UnityHttpSetup, WithoutComponentGetAndPostFailAndDownloadsCallBackWithNothing) {
    Player player;
    LogCapture log;
    EXPECT_FALSE(UnityHttp::Instance());
    EXPECT_EQ(log.StartingWith("Awake error").size(), 1u);
    EXPECT_EQ(log.StartingWith("Awake error")[0].type, LogType::Error);

    // The callback is empty, but its type is needed to choose between the text and the byte form
    // of Get.
    EXPECT_THROW(UnityHttp::Get("http://127.0.0.1:1/", UnityHttp::TextCallback{}),
                 NullReferenceException);
    EXPECT_THROW(UnityHttp::Post("http://127.0.0.1:1/", "{}", nullptr), NullReferenceException);

    int calls = 0;
    bool gotNothing = false;
    bool imageNothing = false;
    // No frame is stepped in this test, so the callback must run inside the call. The two
    // downloads catch the missing component, log it as plain information and answer with nothing,
    // while Get and Post let the exception reach the caller.
    UnityHttp::GetImage("http://127.0.0.1:1/", [&](ObjectPtr<Texture2D> texture) {
        ++calls;
        imageNothing = !texture;
    });
    EXPECT_TRUE(imageNothing);
    ASSERT_EQ(log.StartingWith("UnityHttp.getImage EXCEPTION: ").size(), 1u);
    EXPECT_EQ(log.StartingWith("UnityHttp.getImage EXCEPTION: ")[0].type, LogType::Log);
    UnityHttp::GetBytes("http://127.0.0.1:1/", [&](std::optional<io::Bytes> bytes) {
        ++calls;
        gotNothing = !bytes.has_value();
    });
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(gotNothing);
    ASSERT_EQ(log.StartingWith("UnityHttp.getBytes EXCEPTION: ").size(), 1u);
    EXPECT_EQ(log.StartingWith("UnityHttp.getBytes EXCEPTION: ")[0].type, LogType::Log);
    // Every lookup of the missing component logs its own error: one from the direct question above
    // and one from each of the four calls.
    EXPECT_EQ(log.StartingWith("Awake error").size(),
              5u); // Instance(), Get, Post, GetImage, GetBytes
}

TEST_F(UnityHttpTests, TextGetSendsTheHeaderAndGivesTheText) {
    std::optional<std::string> text;
    int calls = 0;
    UnityHttp::Get(server.Url("/hello"), [&](std::optional<std::string> t) {
        ++calls;
        text = std::move(t);
    });
    ASSERT_TRUE(FramesUntil([&] { return calls > 0; }));
    // A few more frames after the first answer, so that the count of one also rules out a second
    // callback.
    Frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(text, "hello \xE8\x88\x9E");
    const Seen s = LastSeen();
    EXPECT_EQ(s.method, "GET");
    EXPECT_EQ(s.contentType, "application/json");
    EXPECT_EQ(s.contentTypeCount, 1u);
}

TEST_F(UnityHttpTests, TextGetFailureLogsErrorAndBodyAndGivesNothing) {
    LogCapture log;
    // Starts with a value, so finding it empty later proves that the callback wrote nothing into
    // it and not that it was left alone.
    std::optional<std::string> text = "unset";
    int calls = 0;
    UnityHttp::Get(server.Url("/missing"), [&](std::optional<std::string> t) {
        ++calls;
        text = std::move(t);
    });
    ASSERT_TRUE(FramesUntil([&] { return calls > 0; }));
    EXPECT_FALSE(text.has_value());
    const auto lines = log.StartingWith("HTTP/1.1 404");
    ASSERT_EQ(lines.size(), 1u);
    // The logged text is the status line, a line break and the body the server sent with the
    // error.
    EXPECT_EQ(lines[0].text, "HTTP/1.1 404 Not Found\nno such page");
    EXPECT_EQ(lines[0].type, LogType::Error);
}

TEST_F(UnityHttpTests, ByteGetOnASlowServerReportsRisingProgressOncePerFrame) {
    // Progress reports and the final result go into one list, so their order and frames can be
    // compared. A fraction of -1 cannot be real progress and marks the result.
    struct Event {
        int frame;
        float fraction; // -1: the result callback
        std::size_t size = 0;
    };
    std::vector<Event> events;
    const int sentIn = Time::FrameCount();
    UnityHttp::Get(
        server.Url("/slow"),
        [&](std::optional<io::Bytes> bytes) {
            ASSERT_TRUE(bytes.has_value());
            EXPECT_EQ(*bytes, BytesOf(Pattern(kSlowSize)));
            events.push_back({Time::FrameCount(), -1.0f, bytes->size()});
        },
        UnityHttp::kNoTimeout,
        [&](float f) {
            events.push_back({Time::FrameCount(), f});
        });
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().frame, sentIn); // first report inside the call
    // The result is the last event expected, so waiting for a negative fraction at the end means
    // the whole sequence is there.
    ASSERT_TRUE(FramesUntil([&] { return !events.empty() && events.back().fraction < 0; }));

    // The shortest valid sequence is one partial report, the full report and the result. The
    // checks below index from the end and need at least the last two.
    ASSERT_GE(events.size(), 3u);
    const Event& done = events[events.size() - 1];
    const Event& full = events[events.size() - 2];
    EXPECT_EQ(done.size, kSlowSize);
    EXPECT_EQ(full.fraction, 1.0f);
    // The report of 1 and the result belong to the same frame, in that order, so a progress bar is
    // full before the data is used.
    EXPECT_EQ(full.frame, done.frame);
    bool sawPartial = false;
    // Leaves out the last two events, which were checked above. Adding to the index, and not
    // subtracting from the unsigned size, avoids a wrap for short lists.
    for (std::size_t i = 0; i + 2 < events.size(); ++i) {
        EXPECT_GE(events[i].fraction, 0.0f);
        EXPECT_LT(events[i].fraction, 1.0f);
        sawPartial = sawPartial || (events[i].fraction > 0.0f && events[i].fraction < 1.0f);
        if (i > 0) {
            EXPECT_EQ(events[i].frame, events[i - 1].frame + 1) << "one report per frame";
            // Equal fractions are allowed because frames are stepped faster than the server sends
            // its 25 ms pieces, so several frames in a row can see the same amount.
            EXPECT_GE(events[i].fraction, events[i - 1].fraction);
        }
    }
    EXPECT_TRUE(sawPartial);
}

TEST_F(UnityHttpTests, ByteGetToAFailingAddressCallsBackOnceWithNothing) {
    // Three different ways to fail: no connection, an address that cannot be sent to, and a
    // completed exchange with an error status. All three must end in one callback with nothing and
    // one log line naming the address.
    const std::string addresses[] = {
        "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x", // refused
        "not an address",                                          // fails as it is sent
        server.Url("/missing"),                                    // error status
    };
    for (const std::string& url : addresses) {
        SCOPED_TRACE(url);
        LogCapture log;
        int calls = 0;
        int progressCalls = 0;
        bool nothing = false;
        UnityHttp::Get(
            url,
            [&](std::optional<io::Bytes> bytes) {
                ++calls;
                nothing = !bytes.has_value();
            },
            UnityHttp::kNoTimeout,
            [&](float f) {
                ++progressCalls;
                // Reports may come before the failure, but a failed request must not claim to be
                // complete.
                EXPECT_LT(f, 1.0f);
            });
        ASSERT_TRUE(FramesUntil([&] { return calls > 0; }));
        Frames(3);
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(nothing);
        const auto lines = log.StartingWith("GetRequest ERROR(" + url + "): ");
        EXPECT_EQ(lines.size(), 1u);
    }
}

TEST_F(UnityHttpTests, ByteGetGivesUpAtItsTimeOut) {
    LogCapture log;
    int calls = 0;
    const auto start = std::chrono::steady_clock::now();
    // Calls the component directly with a time-out of 1. Finishing in less than five seconds shows
    // that the time-out ended the request, as the server would hold its answer for thirty.
    http_->get(
        server.Url("/stall"),
        [&](std::optional<io::Bytes> bytes) {
            ++calls;
            EXPECT_FALSE(bytes.has_value());
        },
        1, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return calls > 0; }));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_EQ(log.StartingWith("GetRequest ERROR(").size(), 1u);
}

TEST_F(UnityHttpTests, PostSendsTheHeaderAndUtf8BodyAndGivesTheText) {
    // The body contains a multi-byte UTF-8 character, so both the body recorded by the server and
    // the echoed answer would differ if the text were converted on the way.
    const std::string json = "{\"dancer\":\"\xE8\x88\x9E\",\"score\":98}";
    std::vector<std::string> order;
    std::optional<std::string> text;
    UnityHttp::Post(
        server.Url("/echo"), json,
        [&](std::optional<std::string> t) {
            order.push_back("done");
            text = std::move(t);
        },
        30, [&](float f) { order.push_back(f == 1.0f ? "1" : "part"); });
    ASSERT_TRUE(FramesUntil([&] { return text.has_value(); }));
    EXPECT_EQ(*text, "got:" + json);
    // At least one partial report, then the full report, then the answer. Only the ends of the
    // list are checked, since the number of partial reports depends on timing.
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order.front(), "part");
    EXPECT_EQ(order[order.size() - 2], "1");
    EXPECT_EQ(order.back(), "done");
    const Seen s = LastSeen();
    EXPECT_EQ(s.method, "POST");
    EXPECT_EQ(s.body, json);
    EXPECT_EQ(s.contentType, "application/json");
    EXPECT_EQ(s.contentTypeCount, 1u);
}

TEST_F(UnityHttpTests, PostErrorStatusAnswersHttpErrorOnceAndLogsOneLine) {
    // Post with and without a progress callback must behave alike on an error status. The capture
    // is made anew in each round, so the single log line belongs to that round.
    for (bool withProgress : {false, true}) {
        SCOPED_TRACE(withProgress);
        LogCapture log;
        std::vector<std::optional<std::string>> answers;
        const std::string url = server.Url("/broken");
        auto collect = [&](std::optional<std::string> t) {
            answers.push_back(std::move(t));
        };
        if (withProgress) {
            UnityHttp::Post(url, "{}", collect, UnityHttp::kNoTimeout, [](float) {});
        } else {
            UnityHttp::Post(url, "{}", collect);
        }
        ASSERT_TRUE(FramesUntil([&] { return !answers.empty(); }));
        Frames(3);
        ASSERT_EQ(answers.size(), 1u);
        // Unlike Get, a failed Post gives the callback a text and not an empty value, so callers
        // have to compare with this word to notice the failure.
        EXPECT_EQ(answers[0], "HTTP_ERROR");
        const auto lines = log.StartingWith("PostRequest ERROR(" + url + "): ");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].type, LogType::Error);
        EXPECT_EQ(lines[0].text, "PostRequest ERROR(" + url +
                                     "): HTTP/1.1 500 Internal Server Error.\n server fell over");
        EXPECT_EQ(LastSeen().body, "{}");
    }
}

TEST_F(UnityHttpTests, PostToARefusedAddressAnswersHttpError) {
    // Starts empty, so having a value doubles as the sign that the callback ran.
    std::optional<std::string> answer;
    UnityHttp::Post("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", "{}",
                    [&](std::optional<std::string> t) { answer = std::move(t); });
    ASSERT_TRUE(FramesUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer, "HTTP_ERROR");
}

TEST_F(UnityHttpTests, GetBytesSendsNoHeaderAndIsSilentOnFailure) {
    std::optional<io::Bytes> got;
    UnityHttp::GetBytes(server.Url("/hello"), [&](std::optional<io::Bytes> b) { got = b; });
    ASSERT_TRUE(FramesUntil([&] { return got.has_value(); }));
    EXPECT_EQ(*got, BytesOf("hello \xE8\x88\x9E"));
    EXPECT_EQ(LastSeen().contentTypeCount, 0u);

    LogCapture log;
    int calls = 0;
    UnityHttp::GetBytes(server.Url("/missing"), [&](std::optional<io::Bytes>) { ++calls; });
    UnityHttp::GetBytes("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/",
                        [&](std::optional<io::Bytes>) { ++calls; });
    // A silent failure gives no event to wait for, so the test steps a fixed 200 frames with at
    // least a millisecond between them. The active count of zero then shows that both requests
    // really ended and are not merely still under way.
    Frames(200);
    EXPECT_EQ(net::HttpClient::Shared().ActiveCount(), 0u);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(UnityHttpTests, GetBytesOfAnUnusableAddressCallsBackWithNothing) {
    LogCapture log;
    int calls = 0;
    bool nothing = false;
    UnityHttp::GetBytes("no scheme here", [&](std::optional<io::Bytes> b) {
        ++calls;
        nothing = !b.has_value();
    });
    // No frame has been stepped since the call, so the refusal was reported before GetBytes
    // returned. Code that uses it must be ready for its callback to run that early.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(nothing);
    EXPECT_EQ(log.StartingWith("UnityHttp.getBytesCoroutine EXCEPTION: ").size(), 1u);
}

TEST_F(UnityHttpTests, RequestsEndWithTheComponentsObject) {
    int calls = 0;
    UnityHttp::Get(server.Url("/stall"), [&](std::optional<std::string>) { ++calls; });
    Frames(2);
    // Confirms that the request is under way before its owner is destroyed; otherwise the zero
    // count afterwards would prove nothing.
    EXPECT_EQ(net::HttpClient::Shared().ActiveCount(), 1u);
    Object::Destroy(&http_->GetGameObject());
    Frames(2);
    EXPECT_EQ(net::HttpClient::Shared().ActiveCount(), 0u);
    EXPECT_EQ(calls, 0);
}

TEST_F(UnityHttpTests, HandedOutTaskRunsOnAnotherHostAfterTheComponentIsGone) {
    std::optional<std::string> answer;
    // The task is created but not started, and its component is destroyed before another host runs
    // it. This works only as long as the task takes what it needs from its arguments and not from
    // the component. The host takes the task over by move.
    Task task = http_->PostRequest(
        server.Url("/echo"), "{\"a\":1}", [&](std::optional<std::string> t) { answer = t; },
        UnityHttp::kNoTimeout, nullptr);
    Object::DestroyImmediate(&http_->GetGameObject());
    ObjectPtr<Modules::UI::UICoroutine> host = Modules::UI::UICoroutine::uiCoroutine();
    host->StartTask(std::move(task));
    ASSERT_TRUE(FramesUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer, "got:{\"a\":1}");
    EXPECT_EQ(LastSeen().contentType, "application/json");
}

TEST_F(UnityHttpTests, GetImageDecodesAPngToItsSize) {
    ObjectPtr<Texture2D> texture;
    int calls = 0;
    UnityHttp::GetImage(server.Url("/picture.png"), [&](ObjectPtr<Texture2D> t) {
        ++calls;
        texture = t;
    });
    ASSERT_TRUE(FramesUntil([&] { return calls > 0; }));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), kImageWidth);
    EXPECT_EQ(texture->Height(), kImageHeight);
    // Top-left pixel of the image: row 0 from the top is the last row from the bottom.
    const Color topLeft = texture->GetPixel(0, kImageHeight - 1);
    EXPECT_NEAR(topLeft.r, 0.0f, 1e-3f);
    EXPECT_NEAR(topLeft.b, 200.0f / 255.0f, 1e-3f);
    const Color bottomRight = texture->GetPixel(kImageWidth - 1, 0);
    EXPECT_NEAR(bottomRight.r, 180.0f / 255.0f, 1e-3f);
    EXPECT_NEAR(bottomRight.g, 200.0f / 255.0f, 1e-3f);
    EXPECT_EQ(LastSeen().contentTypeCount, 0u);
}

TEST_F(UnityHttpTests, GetImageOnAFailingAddressNeverCallsBack) {
    LogCapture log;
    int calls = 0;
    UnityHttp::GetImage(server.Url("/missing"), [&](ObjectPtr<Texture2D>) { ++calls; });
    UnityHttp::GetImage("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/a.png",
                        [&](ObjectPtr<Texture2D>) { ++calls; });
    Frames(200);
    EXPECT_EQ(net::HttpClient::Shared().ActiveCount(), 0u);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log.Lines().empty());

    // An address that cannot be requested at all is the one case that calls back, with nothing.
    bool nothing = false;
    UnityHttp::GetImage("ftp-less nonsense", [&](ObjectPtr<Texture2D> t) {
        ++calls;
        nothing = !t;
    });
    // The two failed downloads above left the count at zero, so this single call comes from the
    // unusable address, and it arrives without a frame being stepped.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(nothing);
    EXPECT_EQ(log.StartingWith("UnityHttp.getImageCoroutine EXCEPTION: ").size(), 1u);
}

// Addresses that the client refuses only once the transfer runs still end as requests that
// cannot be made: one information line and the callback with nothing, for both downloads.
TEST_F(UnityHttpTests, DownloadsOfAddressesRefusedLaterStillLogAndCallBack) {
    // The addresses have no host, an unclosed bracket, a space in the host, and a port above the
    // highest possible 65535.
    for (const std::string url :
         {"http://", "http://[::1", "http://bad host/x", "http://127.0.0.1:99999/"}) {
        LogCapture log;
        int imageCalls = 0;
        int byteCalls = 0;
        bool nothing = true;
        UnityHttp::GetImage(url, [&](ObjectPtr<Texture2D> t) {
            ++imageCalls;
            // Starts true and can only turn false, so one real result from either download is
            // remembered. The exact call counts below make sure it is not true merely because no
            // callback ran.
            nothing = nothing && !t;
        });
        UnityHttp::GetBytes(url, [&](std::optional<io::Bytes> b) {
            ++byteCalls;
            nothing = nothing && !b;
        });
        Frames(50);
        EXPECT_EQ(imageCalls, 1) << url;
        EXPECT_EQ(byteCalls, 1) << url;
        EXPECT_TRUE(nothing) << url;
        EXPECT_EQ(log.StartingWith("UnityHttp.getImageCoroutine EXCEPTION: ").size(), 1u) << url;
        EXPECT_EQ(log.StartingWith("UnityHttp.getBytesCoroutine EXCEPTION: ").size(), 1u) << url;
    }
}

TEST_F(UnityHttpTests, GetImageOfBytesThatAreNoImageGivesAnEmptyTexture) {
    ObjectPtr<Texture2D> texture;
    UnityHttp::GetImage(server.Url("/hello"), [&](ObjectPtr<Texture2D> t) { texture = t; });
    // Waits for a texture object and not for a call count, so a callback with nothing would run
    // into the time limit. Bytes that cannot be decoded still give an object, and callers can
    // recognise it by its size of 0 by 0.
    ASSERT_TRUE(FramesUntil([&] { return static_cast<bool>(texture); }));
    EXPECT_EQ(texture->Width(), 0);
    EXPECT_EQ(texture->Height(), 0);
}
