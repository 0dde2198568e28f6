// The running player pumps the shared client and drains the main-thread queue once per frame,
// and tasks wait on requests with co_await.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Player.h"
#include "platform/engine/Time.h"
#include "platform/io/File.h"
#include "platform/io/IoPool.h"
#include "platform/io/MainThreadQueue.h"
#include "platform/net/HttpClient.h"
#include "platform/net/PlayerPump.h"
#include "platform/net/RequestWait.h"
#include "tests/io/TestFiles.h"
#include "tests/net/LoopbackServer.h"

#include <gtest/gtest.h>
#include <optional>

using namespace std::chrono_literals;
using engine::Task;
using net::HttpRequest;
using net::RequestResult;

namespace {

// Has no behaviour of its own; the tests need a component on a game object to start their tasks
// on.
class Host : public engine::Behaviour {};

// Steps the player with short real frames until `done` holds (at most `limit`).
bool StepUntil(engine::Player& player, const std::function<bool()>& done,
               std::chrono::milliseconds limit = 10s) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        // The player is told 10 ms passed while the loop really sleeps about 1 ms, which gives the
        // server and pool threads time to work between frames.
        player.Step(0.01f);
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Counts Drain calls of the main queue with an item that posts itself again each time it runs,
// until the counter goes away.
class DrainCounter {
public:
    DrainCounter() { Repost(m_state); }
    ~DrainCounter() { m_state->live = false; }
    int Count() const { return m_state->count; }

private:
    struct State {
        int count = 0;
        bool live = true;
    };
    // The item holds the state by shared pointer because it can still be queued after the counter
    // is gone; it then finds live false and does not post itself again. One run per Drain relies
    // on the queue leaving items posted during a drain for the next one.
    static void Repost(std::shared_ptr<State> state) {
        io::MainThreadQueue::Main().Post([state] {
            if (!state->live)
                return;
            ++state->count;
            Repost(state);
        });
    }
    // Its initializer runs before the constructor body, so Repost already receives a valid state.
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

struct Seen {
    bool done = false;
    RequestResult result = RequestResult::InProgress;
    std::string text;
    // -1 means the task has not got past its wait; frame counts start above that.
    int frame = -1;
};

// The URL is taken by value because the coroutine outlives the call and its temporaries. `seen` is
// only a reference, so the caller must keep it alive until the task has finished.
Task Fetch(std::string url, Seen& seen) {
    auto request = HttpRequest::Get(std::move(url));
    request.Send();
    co_await request;
    seen.done = request.IsDone();
    seen.result = request.Result();
    seen.text = request.Text();
    seen.frame = engine::Time::FrameCount();
}

Task Load(std::string url, Seen& seen) {
    net::UrlLoader loader(std::move(url));
    co_await loader;
    seen.done = loader.IsDone();
    // Puts either the text or the error in one field, so a test can check both outcomes the same
    // way.
    seen.text = loader.Error().empty() ? loader.Text() : loader.Error();
}

class PlayerPumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.Http().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello from the frame loop", "text/plain");
        });
        server.Start();
        host = engine::GameObject::Create<Host>("Host")->GetComponent<Host>();
    }
    void TearDown() override {
        // Items left by a test must not run in the next one.
        player.reset();
        // Runs after the player is gone. A drain counter's last item finds its counter dead here
        // and ends.
        io::MainThreadQueue::Main().Drain();
    }

    loopback::LoopbackServer server;
    // Optional so that a test can destroy the player and build another within the same fixture.
    std::optional<engine::Player> player{std::in_place};
    engine::ObjectPtr<Host> host;
};

} // namespace

TEST_F(PlayerPumpTest, TaskWaitsForRequestSentOnTheSharedClient) {
    EXPECT_FALSE(net::IsAttached(*player));
    Seen seen;
    host->StartTask(Fetch(server.Url("/hello"), seen));
    // Sending on the shared client attached the player: nothing else pumps here.
    EXPECT_TRUE(net::IsAttached(*player));
    // StartTask ran the coroutine as far as its co_await, which sent the request; without a Step
    // nothing can have resumed it.
    EXPECT_FALSE(seen.done);
    ASSERT_TRUE(StepUntil(*player, [&] { return seen.done; }));
    EXPECT_EQ(seen.result, RequestResult::Success);
    EXPECT_EQ(seen.text, "hello from the frame loop");
    EXPECT_GE(seen.frame, 1);
}

TEST_F(PlayerPumpTest, TaskWaitsForLocalLoad) {
    testfiles::TempFolder dir;
    io::File::WriteAllText(dir / "a.txt", "local bytes");
    Seen found, missing;
    host->StartTask(Load("file://" + (dir / "a.txt"), found));
    host->StartTask(Load("file://" + (dir / "none.txt"), missing));
    ASSERT_TRUE(StepUntil(*player, [&] { return found.done && missing.done; }));
    EXPECT_EQ(found.text, "local bytes");
    EXPECT_NE(missing.text.find("none.txt"), std::string::npos) << missing.text;
}

TEST_F(PlayerPumpTest, DrainsTheMainQueueOncePerFrameHoweverOftenAttached) {
    net::AttachToPlayer(*player);
    // A second hook on the same player would drain twice a frame and make the count below 6
    // instead of 3.
    net::AttachToPlayer(*player);
    DrainCounter drains;
    for (int i = 0; i < 3; ++i)
        player->Step(0.02f);
    EXPECT_EQ(drains.Count(), 3);

    // A completion posted from a pool thread runs in a later frame, on this thread.
    testfiles::TempFolder dir;
    io::File::WriteAllText(dir / "b.txt", "pooled");
    std::string read;
    std::thread::id ranOn;
    io::IoPool::Shared().ReadAsync(
        dir / "b.txt",
        [&](const io::IoStatus& status, io::Bytes bytes) {
            // ASSERT_TRUE returns only from this callback. On failure `read` stays empty, so the
            // wait below runs into its limit and fails the test too.
            ASSERT_TRUE(status.Ok()) << status.error;
            read.assign(bytes.begin(), bytes.end());
            ranOn = std::this_thread::get_id();
        },
        io::MainThreadQueue::Main());
    // The callback and this condition run on the same thread, so `read` and `ranOn` need no lock.
    ASSERT_TRUE(StepUntil(*player, [&] { return !read.empty(); }));
    EXPECT_EQ(read, "pooled");
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(PlayerPumpTest, NextPlayerNeedsItsOwnHook) {
    net::AttachToPlayer(*player);
    player.reset();
    // Clears items left from the first player, so that the counts below come from the new counter
    // alone.
    io::MainThreadQueue::Main().Drain();
    player.emplace();
    EXPECT_FALSE(net::IsAttached(*player));
    DrainCounter drains;
    player->Step(0.02f);
    // The attachment belonged to the old player. A new one that is not attached steps without
    // draining, so the counter's first item is still waiting.
    EXPECT_EQ(drains.Count(), 0);
    net::AttachToCurrentPlayer();
    EXPECT_TRUE(net::IsAttached(*player));
    player->Step(0.02f);
    player->Step(0.02f);
    EXPECT_EQ(drains.Count(), 2);
}
