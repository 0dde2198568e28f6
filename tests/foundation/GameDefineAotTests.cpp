// The placeholder background from a real resources folder: loaded once, retried while missing,
// loaded again once the loaded texture is gone.
#include "platform/engine/Player.h"
#include "platform/engine/assets/Resources.h"
#include "src/foundation/GameDefineAot.h"
#include "tests/engine/EngineTestSupport.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <string>
#include <vector>

namespace {

std::string Png(int width, int height) {
    const std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4), 128);
    std::string out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                       static_cast<std::size_t>(size));
        },
        &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

class GameDefineAotTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetFolder(m_folder / "Resources");
        GameDefineAot::commonUIBg.Reset();
    }
    void TearDown() override {
        GameDefineAot::commonUIBg.Reset();
        engine::Resources::SetFolder("Resources");
    }
    void WritePlaceholder(int width) {
        m_folder.Write("Resources/CommonBg/needLoadCommonBg.png", Png(width, 2));
    }

    enginetest::TempFolder m_folder;
    engine::Player m_player;
};

TEST_F(GameDefineAotTest, FlagsStartCleared) {
    EXPECT_FALSE(GameDefineAot::AssetLoadFromLocal);
    EXPECT_FALSE(GameDefineAot::IsLogined);
    EXPECT_FALSE(GameDefineAot::commonUIBg);
}

TEST_F(GameDefineAotTest, InitialTwiceLoadsThePlaceholderOnce) {
    WritePlaceholder(4);
    GameDefineAot::Initial();
    ASSERT_TRUE(GameDefineAot::commonUIBg);
    const auto first = GameDefineAot::commonUIBg;
    EXPECT_EQ(first->Width(), 4);
    // A different folder would give a different texture if the second call loaded again.
    enginetest::TempFolder other;
    other.Write("Resources/CommonBg/needLoadCommonBg.png", Png(8, 2));
    engine::Resources::SetFolder(other / "Resources");
    GameDefineAot::Initial();
    EXPECT_EQ(GameDefineAot::commonUIBg, first);
    EXPECT_EQ(GameDefineAot::commonUIBg->Width(), 4);
}

TEST_F(GameDefineAotTest, MissingPlaceholderIsTriedAgainNextTime) {
    GameDefineAot::Initial();
    EXPECT_FALSE(GameDefineAot::commonUIBg);
    WritePlaceholder(3);
    GameDefineAot::Initial();
    ASSERT_TRUE(GameDefineAot::commonUIBg);
    EXPECT_EQ(GameDefineAot::commonUIBg->Width(), 3);
}

TEST_F(GameDefineAotTest, DestroyedPlaceholderIsLoadedAgain) {
    WritePlaceholder(5);
    GameDefineAot::Initial();
    ASSERT_TRUE(GameDefineAot::commonUIBg);
    engine::Object::DestroyImmediate(GameDefineAot::commonUIBg);
    EXPECT_FALSE(GameDefineAot::commonUIBg);
    GameDefineAot::Initial();
    ASSERT_TRUE(GameDefineAot::commonUIBg);
    EXPECT_EQ(GameDefineAot::commonUIBg->Width(), 5);
}

} // namespace
