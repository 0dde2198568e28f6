// Application values: defaults, settings and the descriptor's text form.
#include "platform/base/Errors.h"
#include "platform/engine/Application.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// These settings are static and shared by the whole process, so the test resets them both before
// and after, to depend on no other test and leave nothing behind.
TEST(Application, SettingsAndDefaults) {
    Application::ResetToDefaults();
    EXPECT_EQ(Application::Version(), "1.0");
    EXPECT_FALSE(Application::PersistentDataPath().empty());
    EXPECT_NE(Application::PersistentDataPath().back(), '/');
    EXPECT_EQ(Application::PlatformName(), "Linux");
    EXPECT_EQ(Application::PackagePath(), "");

    Application::SetVersion("2.3.1");
    // A trailing slash is dropped from both paths, the jar URL included, so code that appends "/"
    // and a name does not get a double slash.
    Application::SetPersistentDataPath("/tmp/game/");
    Application::SetStreamingAssetsPath("jar:file:///data/app/game.apk!/assets/");
    Application::SetSystemLanguage(SystemLanguage::ChineseSimplified);
    EXPECT_EQ(Application::Version(), "2.3.1");
    EXPECT_EQ(Application::PersistentDataPath(), "/tmp/game");
    EXPECT_EQ(Application::StreamingAssetsPath(), "jar:file:///data/app/game.apk!/assets");
    EXPECT_EQ(ToString(Application::GetSystemLanguage()), "ChineseSimplified");

    EXPECT_EQ(Screen::Width(), 1920);
    Screen::SetSize(1200, 800);
    EXPECT_EQ(Screen::Height(), 800);
    EXPECT_THROW(Screen::SetSize(0, 800), ArgumentOutOfRangeException);
    // The reset covers the screen size too: the width returns from 1200 to 1920.
    Application::ResetToDefaults();
    EXPECT_EQ(Screen::Width(), 1920);
}

// The text lists the fields in a fixed order, with flags written as "True" or "False". Fields not
// set below, such as msaaSamples, keep their defaults in the second text.
TEST(Application, EyeTextureDescriptorText) {
    EyeTextureDescriptor d;
    EXPECT_EQ(d.ToString(), "EyeTextureDescriptor(width: 0, height: 0, msaaSamples: 1, "
                            "volumeDepth: 1, mipCount: 1, depthBufferBits: 0, dimension: None, "
                            "sRGB: False)");
    d.width = 1440;
    d.height = 1600;
    d.volumeDepth = 2;
    d.dimension = "Tex2DArray";
    d.sRGB = true;
    EXPECT_EQ(d.ToString(), "EyeTextureDescriptor(width: 1440, height: 1600, msaaSamples: 1, "
                            "volumeDepth: 2, mipCount: 1, depthBufferBits: 0, dimension: "
                            "Tex2DArray, sRGB: True)");
}

// The encoding after the dot does not affect the result. For Chinese the region picks the script,
// and a bare "zh" gives the general value; unknown and empty names both give Unknown.
TEST(SystemLanguage, FromLocaleNames) {
    struct Case {
        const char* locale;
        SystemLanguage language;
    };
    // Each element names Case because a braced list in a range-for needs one deducible element
    // type.
    for (const Case c :
         {Case{"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
          Case{"zh_TW", SystemLanguage::ChineseTraditional}, Case{"zh", SystemLanguage::Chinese},
          Case{"en_US.UTF-8", SystemLanguage::English}, Case{"pt", SystemLanguage::Portuguese},
          Case{"nb_NO", SystemLanguage::Norwegian}, Case{"xx_YY", SystemLanguage::Unknown},
          Case{"", SystemLanguage::Unknown}}) {
        EXPECT_EQ(LanguageFromLocale(c.locale), c.language) << c.locale;
    }
}

} // namespace
