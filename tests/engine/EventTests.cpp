// Ordered events: subscription order, ids, double subscription, and changes or raises made from
// inside a raise.
#include "platform/engine/Event.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

using engine::Event;

TEST(Event, RaisesInSubscriptionOrderAndUnsubscribesById) {
    Event<int> event;
    std::string log;
    const auto handler = [&](int v) {
        log += "h" + std::to_string(v);
    };
    const auto first = event.Subscribe(handler);
    event.Subscribe([&](int v) { log += "g" + std::to_string(v); });
    event.Subscribe(handler); // twice: called twice
    event.Raise(1);
    EXPECT_EQ(log, "h1g1h1");
    EXPECT_TRUE(event.Unsubscribe(first));
    EXPECT_FALSE(event.Unsubscribe(first));
    EXPECT_FALSE(event.Unsubscribe(0));
    log.clear();
    event.Raise(2);
    EXPECT_EQ(log, "g2h2");
    EXPECT_EQ(event.Count(), 2u);
}

TEST(Event, ChangesDuringARaiseCountFromTheNextOne) {
    Event<> event;
    std::string log;
    Event<>::SubscriptionId second = 0;
    bool nested = false;
    event.Subscribe([&] {
        log += "a";
        event.Unsubscribe(second);
        event.Subscribe([&] { log += "new"; });
        if (!nested) {
            nested = true;
            event.Raise(); // sees the list as it began, too
        }
    });
    second = event.Subscribe([&] { log += "b"; });
    event.Raise();
    EXPECT_EQ(log, "aabb");
    log.clear();
    event.Raise();
    EXPECT_EQ(log, "anewnew"); // two added (one per call of the first handler), b gone
}

TEST(Event, AThrowingSubscriberEndsTheRaiseAndLeavesTheEventUsable) {
    Event<> event;
    int calls = 0;
    const auto thrower = event.Subscribe([] { throw std::runtime_error("boom"); });
    event.Subscribe([&] { ++calls; });
    EXPECT_THROW(event.Raise(), std::runtime_error);
    EXPECT_EQ(calls, 0);
    event.Unsubscribe(thrower);
    event.Raise();
    EXPECT_EQ(calls, 1);
}
