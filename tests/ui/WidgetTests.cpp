// Widget state: the aspect rule that derives one side from the other, sizes and values at their
// limits, and finding widgets on an object and below it.
#include "platform/base/Errors.h"
#include "platform/engine/Player.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UISprite.h"
#include "tests/support/SceneBuilding.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>

using namespace engine;
using namespace ui;

namespace {

using testsupport::Child;

// One row: a rule and ratio, the sizes then set, and the sizes expected in the end.
struct AspectCase {
    const char* name;
    AspectRatioSource rule;
    float ratio;
    int width, height; // set after the rule
    int expectedWidth, expectedHeight;
};

const AspectCase kAspectCases[] = {
    // The loading background: width from height by the larger of the screen aspect and 2.2222.
    {"WidthFromHeight", AspectRatioSource::BasedOnHeight, 2.2222f, 10, 720, 1600, 720},
    {"WidthFromHeightIgnoresWidth", AspectRatioSource::BasedOnHeight, 1.5f, 999, 100, 150, 100},
    {"HeightFromWidth", AspectRatioSource::BasedOnWidth, 2.0f, 300, 7, 300, 150},
    {"HeightFromWidthRounds", AspectRatioSource::BasedOnWidth, 3.0f, 100, 1, 100, 33},
    {"FreeKeepsBoth", AspectRatioSource::Free, 4.0f, 30, 40, 30, 40},
    {"NegativeSizeIsZero", AspectRatioSource::BasedOnHeight, 2.0f, 5, -3, 0, 0},
    {"HugeRatioStaysInRange", AspectRatioSource::BasedOnHeight, 1e30f, 1, 1000,
     std::numeric_limits<int>::max(), 1000},
};

// Makes GoogleTest show the row's name when a case fails.
void PrintTo(const AspectCase& c, std::ostream* os) {
    *os << c.name;
}

class Aspect : public testing::TestWithParam<AspectCase> {};

TEST_P(Aspect, DerivedSideFollows) {
    const AspectCase& c = GetParam();
    Player player;
    auto sprite = GameObject::Create("W")->AddComponent<UISprite>();
    // Ratio and rule come first, so both size calls run under the rule. Based on width, the height
    // of 7 set last is still overridden by 300 / 2 = 150; based on height, a width of 999 gives
    // way to 100 * 1.5 = 150.
    sprite->SetAspectRatio(c.ratio);
    sprite->SetKeepAspectRatio(c.rule);
    sprite->SetWidth(c.width);
    sprite->SetHeight(c.height);
    // The limits show here: a height of -3 becomes 0, so the width is 0 too, and 1000 * 1e30 is
    // held at the largest int instead of overflowing in the conversion.
    EXPECT_EQ(sprite->GetWidth(), c.expectedWidth);
    EXPECT_EQ(sprite->GetHeight(), c.expectedHeight);
}

INSTANTIATE_TEST_SUITE_P(Cases, Aspect, testing::ValuesIn(kAspectCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Aspect, RuleAndRatioApplyAtOnce) {
    Player player;
    auto label = GameObject::Create("W")->AddComponent<UILabel>();
    label->SetDimensions(10, 200);
    // Choosing the rule recomputes the width without any size call: 10 becomes 200 * 1.
    label->SetKeepAspectRatio(AspectRatioSource::BasedOnHeight);
    EXPECT_EQ(label->GetWidth(), 200) << "ratio 1 by default";
    // A new ratio acts at once as well: 200 * 0.5 = 100.
    label->SetAspectRatio(0.5f);
    EXPECT_EQ(label->GetWidth(), 100);
    // NaN and infinity need a row each: NaN compares false with everything, so a test for ratio <=
    // 0 would not catch it, and infinity is above zero.
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity()}) {
        EXPECT_THROW(label->SetAspectRatio(bad), ArgumentOutOfRangeException) << bad;
    }
    // A refused ratio leaves the last valid one in place.
    EXPECT_EQ(label->GetAspectRatio(), 0.5f);
}

// Checks both directions: SetAlpha must leave red, green and blue alone, and SetColor must change
// what GetAlpha returns.
TEST(Widget, AlphaIsTheColoursAlpha) {
    Player player;
    auto label = GameObject::Create("W")->AddComponent<UILabel>();
    label->SetColor(Color(0.2f, 0.4f, 0.6f, 1.0f));
    label->SetAlpha(0.25f);
    EXPECT_EQ(label->GetColor(), Color(0.2f, 0.4f, 0.6f, 0.25f));
    label->SetColor(Color(1.0f, 1.0f, 1.0f, 0.5f));
    EXPECT_FLOAT_EQ(label->GetAlpha(), 0.5f);
}

TEST(ProgressBar, ValueIsClamped) {
    Player player;
    auto bar = GameObject::Create("Bar")->AddComponent<UISlider>();
    // NaN has to become 0 explicitly, since comparing it with both limits is false and a plain
    // clamp would let it through.
    const struct {
        float in, out;
    } cases[] = {{0.25f, 0.25f},
                 {-0.5f, 0.0f},
                 {1.5f, 1.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                 {std::numeric_limits<float>::infinity(), 1.0f},
                 {1.0f, 1.0f}};
    // One bar takes the values in turn, so each result must depend on the new value alone.
    for (const auto& c : cases) {
        bar->SetValue(c.in);
        EXPECT_EQ(bar->GetValue(), c.out) << c.in;
    }
}

TEST(WidgetSearch, OnTheObjectAndBelowIt) {
    Player player;
    auto root = GameObject::Create("ProgressBar");
    auto slider = root->AddComponent<UISlider>();
    auto fill = Child("Fill", root);
    fill->AddComponent<UISprite>();
    auto hidden = Child("Hidden", root);
    auto hiddenLabel = hidden->AddComponent<UILabel>();
    // This object comes before "Inner" in child order. Being inactive, it is passed over by
    // default, which makes the deeper label the first match; with true it is found first.
    hidden->SetActive(false);
    auto deep = Child("Deep", Child("Inner", root));
    auto deepLabel = deep->AddComponent<UILabel>();

    // The bar's label: the first label on it or below it, inactive objects skipped.
    EXPECT_EQ(slider->GetComponentInChildren<UILabel>(), deepLabel);
    EXPECT_EQ(slider->GetComponentInChildren<UILabel>(true), hiddenLabel);
    // Every widget below, of every kind, through the common base.
    EXPECT_EQ(root->GetComponentsInChildren<UIWidget>().size(), 2u);
    // The sprite under "Fill" and the deep label make two, and the hidden label is the third. The
    // slider on the root does not count.
    EXPECT_EQ(root->GetComponentsInChildren<UIWidget>(true).size(), 3u);
    EXPECT_FALSE(root->GetComponent<UIWidget>()) << "a progress bar is no widget";
    // The search goes by base class, so asking for UIProgressBar finds the UISlider on the parent.
    EXPECT_EQ(fill->GetComponentInParent<UIProgressBar>(), ObjectPtr<UIProgressBar>(slider));
}

} // namespace
