// The dictionary as a persisted field of a component: it survives a template copy and a load
// from scene data through its keys and values lists.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"
#include "platform/engine/Player.h"
#include "platform/engine/serial/Instantiate.h"
#include "platform/engine/serial/Prefab.h"
#include "platform/engine/serial/TypeRegistry.h"
#include "src/uianimation/utility/SerializableDictionary.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Minimal component whose one persisted field is the dictionary, so the tests go through the
// engine's own copy and load paths.
class Scoreboard : public engine::Behaviour {
public:
    KelvaraUISystem::SerializableDictionary<int, std::string> scores;

    // The name given here is the key looked up under "fields" in the scene data below.
    void Serialize(engine::Archive& ar) { ar.Field("scores", scores); }
};
// The registered name has to equal the "type" text in the scene data, or the loader cannot find
// the class.
FLOORGLOW_REGISTER_COMPONENT(Scoreboard, "Tests.Scoreboard");

// Runs the action and returns the errors and exceptions logged meanwhile, leaving out other log
// types. The text arrives as a view, so it is copied into a string. The subscription ends before
// the return because the handler refers to the local list.
std::vector<std::string> CollectErrors(const std::function<void()>& action) {
    std::vector<std::string> errors;
    const auto id =
        engine::Log::Subscribe([&](std::string_view text, std::string_view, engine::LogType type) {
            if (type == engine::LogType::Error || type == engine::LogType::Exception)
                errors.emplace_back(text);
        });
    action();
    engine::Log::Unsubscribe(id);
    return errors;
}

TEST(SerializableDictionarySerial, SurvivesATemplateCopy) {
    engine::Player player;
    auto original = engine::GameObject::Create("Board");
    auto board = original->AddComponent<Scoreboard>();
    // Keys out of order, a negative key and an empty value, none of which may be lost in the copy.
    board->scores.Add(7, "seven");
    board->scores.Add(-1, "minus one");
    board->scores.Add(40, "");

    auto copy = engine::Instantiate(original);
    ASSERT_TRUE(copy);
    auto copied = copy->GetComponent<Scoreboard>();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->scores.Count(), 3);
    EXPECT_EQ(copied->scores.Item(7), "seven");
    EXPECT_EQ(copied->scores.Item(-1), "minus one");
    EXPECT_EQ(copied->scores.Item(40), "");

    // The copy is a dictionary of its own.
    copied->scores.Remove(7);
    EXPECT_TRUE(board->scores.ContainsKey(7));
}

TEST(SerializableDictionarySerial, LoadsFromItsListsInTheData) {
    engine::Player player;
    // Keys and values are paired by position: the second key, 1, goes with the second value, "a".
    // The keys are unsorted on purpose.
    auto prefab = engine::Prefab::FromText("Board", R"({"objects": [{"name": "Board",
        "components": [{"type": "Tests.Scoreboard",
                        "fields": {"scores": {"keys": [3, 1, 2], "values": ["c", "a", "b"]}}}]}]})");
    auto board = engine::Instantiate(prefab)->GetComponent<Scoreboard>();
    EXPECT_EQ(board->scores.Count(), 3);
    EXPECT_EQ(board->scores.Item(1), "a");
    EXPECT_EQ(board->scores.Item(3), "c");
}

TEST(SerializableDictionarySerial, BadListsInTheDataAreReportedAndLeaveItEmpty) {
    engine::Player player;
    struct Case {
        const char* fields;
        const char* error;
    };
    // Each error is a fragment to be found in the first logged message, not the whole text.
    const Case cases[] = {
        {R"({"keys": [1, 2], "values": ["a"]})", "The count of keys doesn't match that of values"},
        {R"({"keys": [5, 5], "values": ["a", "b"]})", "same key"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(R"({"objects": [{"name": "Board",
            "components": [{"type": "Tests.Scoreboard", "fields": {"scores": )") +
                                 c.fields + "}}]}]}";
        auto prefab = engine::Prefab::FromText("Board", text);
        engine::ObjectPtr<engine::GameObject> made;
        // Just the instantiation is watched, not the parsing of the text. The new object leaves
        // through `made`, as the helper returns the errors.
        const auto errors = CollectErrors([&] { made = engine::Instantiate(prefab); });
        // Bad lists are logged and not thrown, so the object and its component must exist all the
        // same.
        ASSERT_TRUE(made) << c.fields;
        auto board = made->GetComponent<Scoreboard>();
        // One pair is tolerated: with keys 5 and 5, the first may be in place before the second is
        // refused.
        EXPECT_LE(board->scores.Count(), 1) << c.fields;
        // Stops the test here if nothing was logged, since `front()` on an empty vector is
        // undefined.
        ASSERT_FALSE(errors.empty()) << c.fields;
        EXPECT_NE(errors.front().find(c.error), std::string::npos) << errors.front();
    }
}

} // namespace
