// Resources from a real temporary folder: every asset kind loads by path, once; types choose
// between files of the same name; missing, escaping and damaged paths give missing handles (the
// damaged ones with an error line); templates and scenes refer to resources by path. Also the
// image decoding behind textures.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Player.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/serial/Instantiate.h"
#include "platform/engine/serial/SceneFile.h"
#include "platform/engine/serial/TypeRegistry.h"
#include "tests/engine/EngineTestSupport.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <string>
#include <string_view>
#include <vector>
#include <zlib.h>

using namespace engine;

namespace {

// Files hold the number, not the name: a stored 2 reads as Audit.
enum class Channel : std::int32_t { Test = 0, QA = 1, Audit = 2 };

struct Row {
    Channel package = Channel::Test;
    std::string ftpServer;
    std::string versionDay; // not persisted
    // Only fields named here are read and written. A value for versionDay in a file is ignored,
    // and a field absent from the file keeps its default.
    void Serialize(Archive& ar) {
        ar.Field("package", package);
        ar.Field("ftpServer", ftpServer);
    }
};

class TestConfig : public ScriptableObject {
public:
    std::vector<Row> list;
    void Serialize(Archive& ar) { ar.Field("list", list); }
};

// Holds a reference to an asset, which files store as the asset's resource path and not as its
// content.
class Badge : public Behaviour {
public:
    ObjectPtr<Texture2D> icon;
    void Serialize(Archive& ar) { ar.Field("icon", icon); }
};

// Makes image files in memory, so the tests need no binary files beside them. The caller must pass
// width * height * 4 bytes, because the encoders read that many without checking.
std::string Encode(bool png, int width, int height, const std::vector<std::uint8_t>& rgba) {
    std::string out;
    // The writer may deliver a file in several pieces, so each call appends to the string passed
    // as context.
    const auto sink = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    if (png) {
        // The last argument is the length of a row in bytes. JPEG takes a quality there instead
        // and drops the alpha channel.
        stbi_write_png_to_func(sink, &out, width, height, 4, rgba.data(), width * 4);
    } else {
        stbi_write_jpg_to_func(sink, &out, width, height, 4, rgba.data(), 100);
    }
    return out;
}

// 2 x 1: red, then half-transparent blue.
const std::vector<std::uint8_t> kDot = {255, 0, 0, 255, 0, 0, 255, 128};

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

class ResourcesTest : public testing::Test {
protected:
    // The type registry is shared by the whole process, so the types are registered once for the
    // suite and removed after it.
    static void SetUpTestSuite() {
        TypeRegistry::RegisterData<TestConfig>("Tests.Config");
        TypeRegistry::RegisterComponent<Badge>("Tests.Badge");
    }
    static void TearDownTestSuite() {
        TypeRegistry::Unregister("Tests.Config");
        TypeRegistry::Unregister("Tests.Badge");
    }
    void SetUp() override {
        folder.Write("res/Textures/dot.png", Encode(true, 2, 1, kDot));
        // 8 x 8 pixels of 4 bytes are 256 bytes, all at the middle value 128.
        folder.Write("res/Textures/grey.jpg",
                     Encode(false, 8, 8, std::vector<std::uint8_t>(256, 128)));
        folder.Write("res/Text/hello.txt", "\xEF\xBB\xBFhello, 世界");
        // The length 6 is given because the content holds a zero byte, where a plain C string
        // would end. The literal is split after \x7f because the E that follows is a hex digit and
        // would be read as part of the escape.
        folder.Write("res/Code/HotFix.dll.bytes", std::string("\x7f"
                                                              "ELF\0\1",
                                                              6));
        folder.Write("res/Lua/main.lua", "main = {}");
        folder.Write("res/Config/PackageConfig.asset",
                     R"({"type": "Tests.Config", "fields": {"list": [
            {"package": 2, "ftpServer": "http://127.0.0.1:1/res", "versionDay": "ignored"},
            {"package": 1}]}})");
        folder.Write("res/Prefabs/Box.prefab", R"({"objects": [{"name": "Box", "components": [
            {"type": "Tests.Badge", "fields": {"icon": {"asset": "Textures/dot"}}}]}]})");
        // Two files share the path "Mixed/thing", so only the requested type can choose between
        // them.
        folder.Write("res/Mixed/thing.png", Encode(true, 1, 1, {0, 255, 0, 255}));
        folder.Write("res/Mixed/thing.txt", "thing");
        folder.Write("res/Broken/template.prefab", R"({"objects": [)");
        folder.Write("res/Broken/image.png", "\x89PNG\r\n\x1a\n-not-really-an-image");
        folder.Write("res/Broken/unknown.asset", R"({"type": "Tests.NoSuchData"})");
        // A real file just above the resource folder. Paths that climb out would find it if they
        // were followed, so a missing handle shows they were refused.
        folder.Write("outside.txt", "outside the resources");
        Resources::SetFolder(folder / "res");
    }
    // The folder setting is static and would otherwise keep pointing into this test's temporary
    // folder.
    void TearDown() override { Resources::SetFolder("Resources"); }

    // Members are destroyed in reverse order, so the Player and its assets go while the folder is
    // still there. Keep the folder declared first.
    enginetest::TempFolder folder;
    Player player;
};

TEST_F(ResourcesTest, EveryKindLoadsByPath) {
    ObjectPtr<Texture2D> dot = Resources::Load<Texture2D>("Textures/dot");
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->GetName(), "dot");
    EXPECT_EQ(dot->Width(), 2);
    EXPECT_EQ(dot->Height(), 1);
    // PNG keeps every byte, so the pixels can be compared exactly with what was encoded.
    EXPECT_EQ(dot->GetRawTextureData(), kDot);
    EXPECT_EQ(dot->GetPixel(1, 0), Color(0, 0, 1, 128 / 255.0f));

    ObjectPtr<Texture2D> grey = Resources::Load<Texture2D>("Textures/grey");
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->Width(), 8);
    EXPECT_NEAR(grey->GetPixel(3, 3).g, 128 / 255.0f, 2 / 255.0f); // JPEG is lossy

    ObjectPtr<TextAsset> hello = Resources::Load<TextAsset>("Text/hello");
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->GetText(), "hello, 世界");
    // The text leaves out the three bytes of the byte order mark that the file begins with.
    EXPECT_EQ(hello->GetBytes().size(), hello->GetText().size() + 3); // the mark stays in bytes

    // Only the last extension is dropped: HotFix.dll.bytes is asked for, and named, as HotFix.dll.
    ObjectPtr<TextAsset> code = Resources::Load<TextAsset>("Code/HotFix.dll");
    ASSERT_TRUE(code);
    EXPECT_EQ(code->GetName(), "HotFix.dll");
    EXPECT_EQ(code->GetBytes(), Bytes(std::string("\x7f"
                                                  "ELF\0\1",
                                                  6)));
    EXPECT_EQ(Resources::Load<TextAsset>("Lua/main")->GetText(), "main = {}");

    ObjectPtr<TestConfig> config = Resources::Load<TestConfig>("Config/PackageConfig");
    ASSERT_TRUE(config);
    ASSERT_EQ(config->list.size(), 2u);
    EXPECT_EQ(config->list[0].package, Channel::Audit);
    EXPECT_EQ(config->list[0].ftpServer, "http://127.0.0.1:1/res");
    EXPECT_EQ(config->list[0].versionDay, ""); // not a persisted field
    // The second row gives no ftpServer, which doesn't stop the row from loading.
    EXPECT_EQ(config->list[1].package, Channel::QA);

    ObjectPtr<Prefab> box = Resources::Load<Prefab>("Prefabs/Box");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->GetName(), "Box");
    // The template's asset reference resolves through the resources to the same texture.
    ObjectPtr<GameObject> copy = Instantiate(box);
    // Equal to the handle loaded at the top of the test, so the template did not load a second
    // copy of the picture.
    EXPECT_EQ(copy->GetComponent<Badge>()->icon, dot);
    EXPECT_EQ(Resources::PathOf(*dot), "Textures/dot");
    // The copy is a scene object made from a template and did not come from a file itself, so it
    // has no path.
    EXPECT_EQ(Resources::PathOf(*copy), "");
}

TEST_F(ResourcesTest, AnAssetLoadsOnceWhileItLives) {
    ObjectPtr<Texture2D> first = Resources::Load<Texture2D>("Textures/dot");
    EXPECT_EQ(Resources::Load<Texture2D>("Textures/dot"), first);
    // A load without a type finds the same living asset as the typed one.
    EXPECT_EQ(Resources::Load("Textures/dot"), first);
    Object::DestroyImmediate(first);
    ObjectPtr<Texture2D> again = Resources::Load<Texture2D>("Textures/dot");
    ASSERT_TRUE(again);
    // The ids are compared because first is missing by now: as handles the two would differ in any
    // case, while the ids show that a new object was made.
    EXPECT_NE(again.Id(), first.Id());
}

TEST_F(ResourcesTest, TheRequestedTypeChoosesTheFile) {
    EXPECT_EQ(Resources::Load<TextAsset>("Mixed/thing")->GetText(), "thing");
    EXPECT_EQ(Resources::Load<Texture2D>("Mixed/thing")->Width(), 1);
    // With no type to choose by, thing.png comes before thing.txt.
    EXPECT_TRUE(Resources::Load("Mixed/thing").As<Texture2D>()); // any type: first by file name
    // A file of another kind counts as not found. It is neither converted nor returned as the
    // wrong type.
    EXPECT_FALSE(Resources::Load<Texture2D>("Prefabs/Box"));
    EXPECT_FALSE(Resources::Load<TestConfig>("Text/hello"));
    EXPECT_FALSE(Resources::Load<Prefab>("Config/PackageConfig"));
}

TEST_F(ResourcesTest, MissingAndEscapingPathsGiveMissingHandlesQuietly) {
    // Started before the loads, because a path that names nothing must log neither a warning nor
    // an error.
    enginetest::LogCapture log({LogType::Warning, LogType::Error});
    // Among these are a wrong letter case, which must fail even where the file system ignores
    // case, a path with its extension, two that climb to outside.txt, and the name of a folder.
    for (const char* path : {"Textures/none", "textures/dot", "Textures/dot.png", "../outside",
                             "Text/../../outside", "", "/Text/hello", "Textures"}) {
        EXPECT_FALSE(Resources::Load(path)) << path;
    }
    EXPECT_TRUE(log.lines.empty());
    // The same rule as inside packages: "./" and doubled slashes are harmless.
    EXPECT_TRUE(Resources::Load<TextAsset>("Text//./hello"));
}

TEST_F(ResourcesTest, DamagedFilesGiveMissingHandlesWithAnError) {
    struct Case {
        const char* path;
        const char* reason;
    };
    for (const Case& c :
         {Case{"Broken/template", "Invalid JSON"}, Case{"Broken/image", "damaged image"},
          Case{"Broken/unknown", "no data-object type named \"Tests.NoSuchData\""}}) {
        // A new capture for each case, so that exactly one line can be demanded of each damaged
        // file.
        enginetest::LogCapture errors({LogType::Error});
        EXPECT_FALSE(Resources::Load(c.path)) << c.path;
        ASSERT_EQ(errors.lines.size(), 1u) << c.path;
        EXPECT_NE(errors.lines[0].find(c.path), std::string::npos) << errors.lines[0];
        // The line has to name both the resource and the cause. For an unknown type it also quotes
        // the type's name.
        EXPECT_NE(errors.lines[0].find(c.reason), std::string::npos) << errors.lines[0];
    }
}

TEST_F(ResourcesTest, ScenesReferToResourcesByPath) {
    ObjectPtr<GameObject> holder = GameObject::Create("Holder");
    holder->AddComponent<Badge>()->icon = Resources::Load<Texture2D>("Textures/dot");
    const std::string path = folder / "badge.scene.json";
    SceneFile::Save(player.ActiveScene(), path);
    const nlohmann::json document = SceneFile::Read(path);
    // The Badge is at index 0, so the saved component list doesn't begin with the Transform. The
    // icon is stored as a path only, with no pixels.
    EXPECT_EQ(document["objects"][0]["components"][0]["fields"]["icon"],
              (nlohmann::json{{"asset", "Textures/dot"}}));
}

// ---- image decoding ----

std::string PngHeaderClaiming(std::uint32_t width, std::uint32_t height) {
    // Builds the signature and the header chunk and nothing more. With no pixel data behind it, a
    // refusal that names the size can only come from reading the header.
    std::string b = "\x89PNG\r\n\x1a\n";
    // PNG stores numbers with the highest byte first: 20000 is 0x4E20 and becomes 00 00 4E 20.
    const auto be32 = [&](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            b.push_back(static_cast<char>((v >> shift) & 0xFF));
        }
    };
    // The header's data is 13 bytes long: 4 for the width, 4 for the height and the 5 appended
    // below.
    be32(13);
    b += "IHDR";
    be32(width);
    be32(height);
    b += std::string("\x08\x06\x00\x00\x00", 5);
    // The chunk's checksum covers its type and data: a decoder checks it before the size.
    const std::string_view chunk = std::string_view(b).substr(12);
    // The view starts at 12, after the 8 signature bytes and the 4 length bytes. It points into b,
    // which be32 makes longer, so the checksum has to be complete before be32 adds its first byte.
    // As an argument it is.
    be32(static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), static_cast<uInt>(chunk.size()))));
    return b;
}

TEST(TextureImage, LoadImageDecodesPngAndJpegAndRefusesTheRest) {
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
        int width;
        const char* reason;
    };
    // 3 x 2 pixels of 4 bytes are 24 bytes. The JPEG's 40 x 30 need 4800.
    const std::string png = Encode(true, 3, 2, std::vector<std::uint8_t>(24, 200));
    const std::string jpeg = Encode(false, 40, 30, std::vector<std::uint8_t>(4800, 10));
    // The last two cases claim sizes above the bound. At 16384 x 16384 x 4 the pixels would take 1
    // GiB, so the size must be refused before memory is set aside for them. Width is read only for
    // the cases that succeed.
    const Case cases[] = {
        {"png", png, true, 3, ""},
        {"jpeg", jpeg, true, 40, ""},
        {"gif", "GIF89a\x01\x00\x01\x00\x00\x00\x00;", false, 0, "neither a PNG nor a JPEG"},
        {"empty", "", false, 0, "neither a PNG nor a JPEG"},
        {"truncated", png.substr(0, png.size() / 2), false, 0, "damaged image"},
        {"truncated jpeg", jpeg.substr(0, jpeg.size() / 2), false, 0, "damaged image"},
        // A Huffman table that overflows a decoder's fixed tables, found by fuzzing.
        {"hostile jpeg table", std::string("\xff\xd8\xff\xc4\x00\x1c\x01\xd0\xd9", 9), false, 0,
         "damaged image"},
        {"huge", PngHeaderClaiming(20000, 10), false, 0, "at most 8192 per side"},
        {"past the decoding bound", PngHeaderClaiming(16384, 16384), false, 0,
         "is 16384 x 16384 pixels; at most 8192"},
    };
    for (const Case& c : cases) {
        // Starts at 1 x 1, so a width of 1 after a failed load shows that the old picture was left
        // in place.
        Texture2D texture(1, 1);
        const std::vector<std::uint8_t> bytes = Bytes(c.bytes);
        EXPECT_EQ(texture.LoadImage(bytes), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(texture.Width(), c.width) << c.name;
            EXPECT_EQ(texture.GetRawTextureData().size(),
                      static_cast<std::size_t>(texture.Width() * texture.Height() * 4));
        } else {
            EXPECT_EQ(texture.Width(), 1) << c.name; // unchanged
            // LastError is static and not tied to one texture, so it is read straight after the
            // call that failed.
            EXPECT_NE(Texture2D::LastError().find(c.reason), std::string::npos)
                << c.name << ": " << Texture2D::LastError();
        }
    }
    // The constructor throws for a side out of range, whereas LoadImage returns false and leaves a
    // message.
    EXPECT_THROW(Texture2D(-1, 1), ArgumentOutOfRangeException);
    EXPECT_THROW(Texture2D(1, Texture2D::kMaxSize + 1), ArgumentOutOfRangeException);
}

TEST(TextureImage, TheDecodingBoundIsASetting) {
    const std::string png = Encode(true, 3, 2, std::vector<std::uint8_t>(24, 200));
    Texture2D texture;
    // The bound applies to each side: a width of 3 is over 2, though the height of 2 would pass.
    // At 3 the same picture loads, so the bound itself is allowed.
    Texture2D::SetMaxDecodedSize(2);
    EXPECT_FALSE(texture.LoadImage(Bytes(png)));
    EXPECT_NE(Texture2D::LastError().find("3 x 2 pixels; at most 2"), std::string::npos);
    Texture2D::SetMaxDecodedSize(3);
    EXPECT_TRUE(texture.LoadImage(Bytes(png)));
    Texture2D::SetMaxDecodedSize(1'000'000); // capped at the largest texture
    EXPECT_EQ(Texture2D::MaxDecodedSize(), Texture2D::kMaxSize);
    // The bound is static. It goes back to 8192, the figure that the messages expected in the test
    // above depend on.
    Texture2D::SetMaxDecodedSize(8192);
}

} // namespace
