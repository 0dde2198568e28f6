// The toolkit's types as files name them: registered by class name, their persisted fields
// written and read back through the registry, and out-of-range data reported and mended.
#include "platform/engine/Log.h"
#include "platform/engine/Player.h"
#include "platform/engine/serial/JsonArchive.h"
#include "platform/engine/serial/TypeRegistry.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UITypes.h"

#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

using namespace engine;
using namespace ui;
using nlohmann::json;

namespace {

// Reads `data` into a new component of the registered type `typeName`; returns the warnings.
int ReadInto(const char* typeName, const json& data, Component*& out) {
    const TypeRegistry::TypeInfo* info = TypeRegistry::Find(typeName);
    EXPECT_NE(info, nullptr) << typeName;
    // The component is used after this handle has gone out of scope, so the scene has to keep the
    // object alive. The caller therefore needs a running Player for as long as it uses the result.
    auto go = GameObject::Create("Read");
    Component& component = info->addComponent(*go);
    SerialContext context;
    // The registry's type-erased function does the reading, and mended values are counted in the
    // context, which is why the count can be returned once the call is over.
    JsonArchive::ReadWith(data, context, [&](Archive& ar) { info->serialize(component, ar); });
    out = &component;
    return context.WarningCount();
}

// Counterpart of ReadInto. It looks the type up from the component itself, so no name is needed,
// and runs the same serialize function with a writing archive, so one field list serves both
// directions.
json WriteOut(Component& component) {
    json node;
    SerialContext context;
    const TypeRegistry::TypeInfo* info = TypeRegistry::FindFor(component);
    JsonArchive::WriteWith(node, context, [&](Archive& ar) { info->serialize(component, ar); });
    return node;
}

// One row of the read test. The check runs twice, on the component read from the data and on the
// one read from its written form, so it may only test state that survives writing.
struct ReadCase {
    const char* name;
    const char* typeName;
    json data;
    // Counts the first read only; reading the written form back must give none.
    int warnings;
    std::function<void(Component&)> check;
};

const ReadCase kReadCases[] = {
    {"Label",
     "UILabel",
     {{"text", "提示"},
      {"color", {{"r", 1.0}, {"g", 0.5}, {"b", 0.0}, {"a", 0.25}}},
      {"depth", 3},
      {"width", 10},
      {"height", 720},
      {"keepAspectRatio", 2},
      {"aspectRatio", 2.0}},
     0,
     [](Component& c) {
         // The data's width of 10 loses to the rule: keepAspectRatio 2 is BasedOnHeight, so the
         // width becomes 720 * 2.0 = 1440.
         auto& label = dynamic_cast<UILabel&>(c);
         EXPECT_EQ(label.GetText(), "提示");
         EXPECT_EQ(label.GetColor(), Color(1.0f, 0.5f, 0.0f, 0.25f));
         EXPECT_EQ(label.GetDepth(), 3);
         EXPECT_EQ(label.GetWidth(), 1440) << "the aspect rule applies to read sizes";
         EXPECT_EQ(label.GetKeepAspectRatio(), AspectRatioSource::BasedOnHeight);
     }},
    {"SpriteWithBadSizes",
     "UISprite",
     {{"width", -4}, {"height", 8}, {"aspectRatio", 0.0}, {"keepAspectRatio", 7}},
     3,
     [](Component& c) {
         // The three warnings come from the width, the ratio and the rule. The negative width
         // becomes 0, the other two fall back to 1 and Free, and the valid height is kept.
         auto& sprite = dynamic_cast<UISprite&>(c);
         EXPECT_EQ(sprite.GetWidth(), 0);
         EXPECT_EQ(sprite.GetHeight(), 8);
         EXPECT_EQ(sprite.GetAspectRatio(), 1.0f);
         EXPECT_EQ(sprite.GetKeepAspectRatio(), AspectRatioSource::Free);
     }},
    {"SliderValueClamped",
     "UISlider",
     {{"value", 3.5}},
     0,
     [](Component& c) {
         // A value past the end is clamped without a warning, unlike the bad sizes above.
         EXPECT_EQ(dynamic_cast<UISlider&>(c).GetValue(), 1.0f);
     }},
    {"Panel",
     "UIPanel",
     {{"clipping", 2},
      {"clipOffset", {{"x", 1.0}, {"y", 2.0}}},
      {"baseClipRegion", {{"x", 0.0}, {"y", 0.0}, {"z", 640.0}, {"w", 360.0}}},
      {"clipSoftness", {{"x", 10.0}, {"y", 6.0}}}},
     0,
     [](Component& c) {
         auto& panel = dynamic_cast<UIPanel&>(c);
         EXPECT_EQ(panel.GetClipping(), UIClipping::SoftClip);
         // The offset is added to the centre of the base region: 0 + 1 and 0 + 2.
         EXPECT_EQ(panel.GetFinalClipRegion(), Vector4(1.0f, 2.0f, 640.0f, 360.0f));
         EXPECT_EQ(panel.GetClipSoftness(), Vector2(10.0f, 6.0f));
     }},
    {"PanelWithBadValues",
     "UIPanel",
     {{"clipping", 9},
      {"baseClipRegion", {{"x", 0.0}, {"y", 0.0}, {"z", -1.0}, {"w", 5.0}}},
      {"clipSoftness", {{"x", -1.0}, {"y", 0.0}}}},
     3,
     [](Component& c) {
         // Each bad field falls back to its default as a whole. The softness has only a negative
         // x, yet its y of 0 is replaced by 4 as well.
         auto& panel = dynamic_cast<UIPanel&>(c);
         EXPECT_EQ(panel.GetClipping(), UIClipping::None);
         EXPECT_EQ(panel.GetBaseClipRegion(), Vector4(0.0f, 0.0f, 300.0f, 200.0f));
         EXPECT_EQ(panel.GetClipSoftness(), Vector2(4.0f, 4.0f));
     }},
    {"Root",
     "UIRoot",
     {{"manualWidth", 1920}, {"manualHeight", 1080}, {"fitWidth", true}, {"fitHeight", false}},
     0,
     [](Component& c) {
         auto& root = dynamic_cast<UIRoot&>(c);
         EXPECT_EQ(root.GetManualWidth(), 1920);
         EXPECT_EQ(root.GetManualHeight(), 1080);
         EXPECT_TRUE(root.GetFitWidth());
         EXPECT_FALSE(root.GetFitHeight());
     }},
    {"RootWithZeroSize",
     "UIRoot",
     {{"manualWidth", 0}},
     1,
     [](Component& c) {
         // Zero is refused with one warning and the default width stays.
         EXPECT_EQ(dynamic_cast<UIRoot&>(c).GetManualWidth(), 1280);
     }},
    {"ListenerHasNoFields", "UIEventListener", json::object(), 0,
     [](Component&) {
     }},
};

// Names the row in failure messages, since the struct holds JSON and a function that have no
// useful printed form.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class UISerial : public testing::TestWithParam<ReadCase> {
protected:
    void SetUp() override {
        RegisterTypes();
        RegisterTypes(); // a second call changes nothing
        // Rows with bad data log warnings on purpose; without this they would clutter the test
        // output.
        Log::SetEchoToStderr(false);
    }
    // The echo is a global setting, so it is switched on again for the tests that follow.
    void TearDown() override { Log::SetEchoToStderr(true); }
};

TEST_P(UISerial, ReadsAndWritesBack) {
    const ReadCase& c = GetParam();
    Player player;
    Component* read = nullptr;
    EXPECT_EQ(ReadInto(c.typeName, c.data, read), c.warnings);
    // Stops here, because the check below dereferences the pointer.
    ASSERT_NE(read, nullptr);
    c.check(*read);

    // What it writes reads into an equal component, without warnings.
    Component* again = nullptr;
    const json written = WriteOut(*read);
    // Zero is expected even for rows that warned at first: the mended values are what was written,
    // so they must be valid. The JSON is printed if they are not.
    EXPECT_EQ(ReadInto(c.typeName, written, again), 0) << written.dump();
    c.check(*again);
    // Comparing the two written forms also covers persisted fields that the row's check does not
    // look at.
    EXPECT_EQ(WriteOut(*again), written);
}

INSTANTIATE_TEST_SUITE_P(Cases, UISerial, testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
