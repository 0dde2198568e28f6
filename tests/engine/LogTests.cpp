// Log lines reach subscribers in subscription order; lines from other threads arrive on the main
// thread at the next frame.
#include "platform/engine/Log.h"
#include "platform/engine/Player.h"

#include <gtest/gtest.h>
#include <thread>

using namespace engine;

namespace {

// Mutes the echo to stderr for one scope. The destructor sets the echo on rather than restoring an
// earlier setting.
struct Quiet {
    Quiet() { Log::SetEchoToStderr(false); }
    ~Quiet() { Log::SetEchoToStderr(true); }
};

TEST(Log, SubscribersInOrderAndRemovable) {
    Quiet quiet;
    std::vector<std::string> seen;
    const auto first =
        Log::Subscribe([&](const std::string& text, const std::string& stack, LogType type) {
            seen.push_back("1:" + std::string(ToString(type)) + ":" + text + stack);
        });
    // Declared before subscribing because the lambda captures it by reference and reads the id
    // only when a line arrives, after the assignment below.
    Log::SubscriptionId second = 0;
    second = Log::Subscribe([&](const std::string& text, const std::string&, LogType) {
        seen.push_back("2:" + text);
        Log::Unsubscribe(second); // removing oneself while being called is allowed
    });
    Log::Info("a");
    Log::Warning("b");
    Log::Error("c");
    Log::Exception(InvalidOperationException("d"));
    Log::Unsubscribe(first);
    Log::Info("unseen");
    // The first subscriber appends the stack to the text, so these strings match only if the stack
    // is empty for all four calls.
    EXPECT_EQ(seen, (std::vector<std::string>{"1:Log:a", "2:a", "1:Warning:b", "1:Error:c",
                                              "1:Exception:engine::InvalidOperationException: d"}));
}

TEST(Log, OtherThreadsAreDeliveredOnTheMainThreadNextFrame) {
    Quiet quiet;
    Player player;
    std::vector<std::pair<std::string, std::thread::id>> seen;
    const auto id = Log::Subscribe([&](const std::string& text, const std::string&, LogType) {
        seen.emplace_back(text, std::this_thread::get_id());
    });
    // Joining first means the line has been logged and nothing else can touch seen, so the empty
    // check isolates delivery from thread timing.
    std::thread([] { Log::Error("from a pool thread"); }).join();
    EXPECT_TRUE(seen.empty());
    player.Step(0.1f);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, "from a pool thread");
    EXPECT_EQ(seen[0].second, std::this_thread::get_id());
    // The lambda refers to the local seen, so the subscription must end before the test returns.
    Log::Unsubscribe(id);
}

} // namespace
