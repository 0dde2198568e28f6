// The texture widget: a texture from the resources named by a template, the loading
// background's derived width, and a texture destroyed under it.
#include "platform/engine/Player.h"
#include "platform/engine/assets/Resources.h"
#include "platform/ui/UITexture.h"
#include "platform/ui/UITools.h"
#include "platform/ui/UITypes.h"
#include "tests/engine/EngineTestSupport.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <string>
#include <vector>

using namespace engine;
using namespace ui;

namespace {

// Encodes a PNG in memory with four channels per pixel and all bytes set to 128. Only its size
// matters to the test. The sink appends to the string, so the result does not depend on how many
// pieces the encoder delivers.
std::string Png(int width, int height) {
    const std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4), 128);
    std::string out;
    const auto sink = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    // The last argument is the distance between rows in bytes, which for tightly packed RGBA is
    // width * 4.
    stbi_write_png_to_func(sink, &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

// Points the resources at a folder for one test.
class ResourcesFolder {
public:
    // The folder is global state. The destructor sets the fixed name "Resources", whatever was in
    // use before.
    explicit ResourcesFolder(const std::string& folder) { Resources::SetFolder(folder); }
    ~ResourcesFolder() { Resources::SetFolder("Resources"); }
};

TEST(UITextureWidget, TemplateNamesItsTextureAndAspectRule) {
    enginetest::TempFolder folder;
    folder.Write("res/CommonBg/bg.png", Png(4, 2));
    folder.Write("res/Prefabs/Screen.prefab", R"({"objects": [{
        "name": "Screen",
        "children": [{"name": "Background", "components": [{"type": "UITexture", "fields": {
            "mainTexture": {"asset": "CommonBg/bg"}, "height": 720,
            "keepAspectRatio": 2, "aspectRatio": 2.2222}}]}]}]})");
    Player player;
    // The template names its component by the string "UITexture", so the types must be registered
    // before it is loaded.
    RegisterTypes();
    // Declared after the temporary folder, so the resources stop pointing there before that folder
    // object is destroyed.
    ResourcesFolder resources(folder / "res");

    auto screen =
        UITools::AddChild(GameObject::Create("Camera"), Resources::Load<Prefab>("Prefabs/Screen"));
    ASSERT_TRUE(screen);
    auto background = screen->GetComponentInChildren<UITexture>();
    ASSERT_TRUE(background);
    const auto texture = Resources::Load<Texture2D>("CommonBg/bg");
    ASSERT_TRUE(texture);
    // Loading the same path again yields the very texture the template refers to, so destroying it
    // below affects the widget.
    EXPECT_EQ(background->GetMainTexture(), texture);
    EXPECT_EQ(background->GetMainTexture()->Width(), 4);
    // 720 * 2.2222 = 1599.98, which rounds to 1600.
    EXPECT_EQ(background->GetWidth(), 1600) << "width from height: 720 x 2.2222";

    // A wider screen's aspect replaces the ratio; the width follows at once.
    background->SetAspectRatio(2400.0f / 1080.0f);
    // 2400 / 1080 is 2.2222 recurring, so the width stays at 1600 for a height of 720, and a
    // height of 1080 then gives 2400.
    EXPECT_EQ(background->GetWidth(), 1600);
    background->SetHeight(1080);
    EXPECT_EQ(background->GetWidth(), 2400);

    Object::DestroyImmediate(texture);
    EXPECT_FALSE(background->GetMainTexture()) << "a destroyed texture reads as none";
    // Setting no texture is allowed, even while the widget still refers to a destroyed one.
    background->SetMainTexture(nullptr);
    EXPECT_FALSE(background->GetMainTexture());
}

} // namespace
