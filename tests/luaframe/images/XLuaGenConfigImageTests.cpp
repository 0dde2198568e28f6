// The hot-fix list over a really loaded game-logic image (a program of its own: a loaded image
// stays loaded for the life of the process).
#include "platform/base/Errors.h"
#include "platform/io/File.h"
#include "platform/runtime/CodeImage.h"
#include "src/luaframe/XLuaGenConfig.h"

#include <gtest/gtest.h>

namespace {

TEST(XLuaGenConfigImageTests, HotfixListSelectsFromTheLoadedGameLogicImage) {
    EXPECT_THROW(XLuaGenConfig::HotfixList(), engine::InvalidOperationException);
    // The launcher loads the image under the name of its bundle entry.
    runtime::CodeImage::Load(io::File::ReadAllBytes(HOTFIX_IMAGE_PATH), "HotFix.dll.bytes");
    const std::vector<std::string> expected = {"Dance.Behavior.Step", "GameHelper",
                                               "Modules.UI.Window/Tab"};
    auto first = XLuaGenConfig::HotfixList();
    EXPECT_EQ(first, expected);
    first.clear(); // each read is a list of its own
    EXPECT_EQ(XLuaGenConfig::HotfixList(), expected);
}

} // namespace
