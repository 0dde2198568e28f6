#include "platform/base/Errors.h"
#include "src/foundation/JsonKits.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using testsupport::LogCapture;

namespace {

struct Score {
    std::string player;
    int points = 0;
    std::vector<float> steps;
    bool operator==(const Score&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Score, player, points, steps)

// A reader that fails with something that is not a std::exception.
struct Odd {
    int value = 5;
    bool operator==(const Odd&) const = default;
};
[[noreturn]] void from_json(const nlohmann::json&, Odd&) {
    throw 42;
}

} // namespace

TEST(JsonKitsTests, PlainObjectRoundTrips) {
    const Score score{"Lin", 9200, {0.5f, 1.25f}};
    const std::string json = JsonKits::ToJson(score);
    EXPECT_EQ(json, R"({"player":"Lin","points":9200,"steps":[0.5,1.25]})");
    EXPECT_EQ(JsonKits::FromJson<Score>(json), score);
}

TEST(JsonKitsTests, FailedReadLogsOneInformationLineAndGivesTheDefault) {
    struct Case {
        const char* json;
    };
    const Case cases[] = {
        {R"({"player":"Lin","points":)"},                   // malformed
        {R"({"player":"Lin","points":"many","steps":[]})"}, // wrong kind of member
        {R"({"player":"Lin"})"},                            // required member missing
        {""},                                               // no text at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        LogCapture log;
        EXPECT_EQ(JsonKits::FromJson<Score>(c.json), Score{});
        const auto lines = log.StartingWith("JsonKits.FromJson<T> EXCEPTION: ");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].type, engine::LogType::Log);
        const std::string tail = std::string(". json: ") + c.json;
        ASSERT_GE(lines[0].text.size(), tail.size());
        EXPECT_EQ(lines[0].text.substr(lines[0].text.size() - tail.size()), tail);
    }
}

TEST(JsonKitsTests, WriteErrorsPassOn) {
    const Score broken{"\xff\xfe", 1, {}}; // not UTF-8
    EXPECT_THROW(JsonKits::ToJson(broken), engine::FormatException);
}

TEST(JsonKitsTests, ReadFailingWithAForeignErrorIsLoggedToo) {
    LogCapture log;
    Odd read{1};
    EXPECT_NO_THROW(read = JsonKits::FromJson<Odd>("{}"));
    EXPECT_EQ(read, Odd{});
    const auto lines = log.StartingWith("JsonKits.FromJson<T> EXCEPTION: ");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].type, engine::LogType::Log);
    EXPECT_EQ(lines[0].text, "JsonKits.FromJson<T> EXCEPTION: unknown exception. json: {}");
}
