// Code images from bytes: a real shared object registers its types, which then work like any
// other; bad bytes, a missing entry point and clashing types fail cleanly and leave nothing.
#include "platform/base/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Player.h"
#include "platform/engine/assets/ScriptableObject.h"
#include "platform/engine/serial/Instantiate.h"
#include "platform/engine/serial/TypeRegistry.h"
#include "platform/io/File.h"
#include "platform/runtime/CodeImage.h"
#include "tests/io/TestFiles.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

using engine::TypeRegistry;
using runtime::CodeImage;

namespace {

io::Bytes ImageBytes(const char* path = SAMPLE_IMAGE_PATH) {
    return io::File::ReadAllBytes(path);
}

// How many distinct files of this image name the process has mapped (memory files show as
// "/memfd:floorglow-image-<name> (deleted)").
int MappedCopies(const std::string& name) {
    const std::string maps = io::File::ReadAllText("/proc/self/maps");
    const std::string label = "floorglow-image-" + name;
    std::vector<std::string> inodes;
    std::size_t start = 0;
    while (start < maps.size()) {
        std::size_t end = maps.find('\n', start);
        if (end == std::string::npos)
            end = maps.size();
        const std::string line = maps.substr(start, end - start);
        if (line.find(label) != std::string::npos) {
            // address perms offset dev inode path: the fifth column tells files apart.
            std::istringstream fields(line);
            std::string skip, inode;
            fields >> skip >> skip >> skip >> skip >> inode;
            if (std::find(inodes.begin(), inodes.end(), inode) == inodes.end())
                inodes.push_back(inode);
        }
        start = end + 1;
    }
    return static_cast<int>(inodes.size());
}

std::string LoadError(const io::Bytes& bytes, const std::string& name,
                      const runtime::LoadOptions& options = {}) {
    try {
        CodeImage::Load(bytes, name, options);
    } catch (const engine::InvalidOperationException& e) {
        return e.what();
    }
    return "";
}

// A type of the test program that takes a name the image wants.
class Occupier : public engine::ScriptableObject {};

} // namespace

TEST(CodeImageTest, RegisteredComponentRunsWithItsPersistedFields) {
    const CodeImage& image = CodeImage::Load(ImageBytes(), "sample");
    EXPECT_EQ(image.Name(), "sample");
    EXPECT_EQ(image.RegisteredTypes(),
              (std::vector<std::string>{"SampleSettings", "SampleSpinner"}));
    ASSERT_EQ(CodeImage::Loaded().size(), 1u);
    EXPECT_EQ(MappedCopies("sample"), 1);

    const TypeRegistry::TypeInfo* spinner = TypeRegistry::Find("SampleSpinner");
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->kind, TypeRegistry::Kind::Component);

    engine::Player player;
    std::vector<std::string> lines;
    auto subscription = engine::Log::Subscribe([&](const std::string& text, const std::string&,
                                                   engine::LogType) { lines.push_back(text); });
    auto object = engine::GameObject::Create("Core");
    spinner->addComponent(*object);
    player.Step(0.02f);
    player.Step(0.02f);
    engine::Log::Unsubscribe(subscription);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "SampleSpinner spinner speed 90"), lines.end());
    EXPECT_EQ(object->GetName(), "spinner frame 2");
}

TEST(CodeImageTest, TemporaryFileFallbackLeavesNoFile) {
    testfiles::TempFolder dir;
    runtime::LoadOptions options;
    options.memoryFile = false;
    options.tempFolder = dir.Path();
    const CodeImage& image = CodeImage::Load(ImageBytes(), "fallback", options);
    EXPECT_EQ(image.RegisteredTypes().size(), 2u);
    EXPECT_NE(TypeRegistry::Find("SampleSpinner"), nullptr);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(CodeImageTest, BadBytesFailWithTheLoadersText) {
    const io::Bytes image = ImageBytes();
    struct Case {
        std::string label;
        io::Bytes bytes;
        std::string expected; // part of the error text
    };
    const Case cases[] = {
        {"empty", {}, "the image is empty"},
        {"short", testfiles::ToBytes("not an image"), "file too short"},
        {"text", testfiles::ToBytes(std::string(300, 'x')), "invalid ELF header"},
        {"truncated", io::Bytes(image.begin(), image.begin() + 200), "cannot read file data"},
    };
    for (const Case& c : cases) {
        const std::string error = LoadError(c.bytes, c.label);
        EXPECT_NE(error.find("Cannot load code image '" + c.label + "'"), std::string::npos)
            << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.label << ": " << error;
    }
    EXPECT_TRUE(CodeImage::Loaded().empty());
    EXPECT_EQ(TypeRegistry::Find("SampleSpinner"), nullptr);
}

TEST(CodeImageTest, SharedObjectWithoutEntryPointIsRefused) {
    const std::string error = LoadError(ImageBytes(NO_ENTRY_IMAGE_PATH), "plain");
    EXPECT_NE(error.find("no entry point floorglow_image_main"), std::string::npos) << error;
    EXPECT_EQ(MappedCopies("plain"), 0);
}

TEST(CodeImageTest, SecondLoadOfTheSameTypesIsRefusedAndUnloaded) {
    CodeImage::Load(ImageBytes(), "first");
    const std::vector<std::string> names = TypeRegistry::Names();
    const std::string error = LoadError(ImageBytes(), "second");
    EXPECT_NE(error.find("its entry point failed"), std::string::npos) << error;
    EXPECT_NE(error.find("SampleSpinner"), std::string::npos) << error;
    EXPECT_EQ(TypeRegistry::Names(), names);
    EXPECT_EQ(CodeImage::Loaded().size(), 1u);
    EXPECT_EQ(MappedCopies("first"), 1);
    EXPECT_EQ(MappedCopies("second"), 0);
}

TEST(CodeImageTest, ClashAfterSomeRegistrationsRemovesThoseToo) {
    TypeRegistry::RegisterData<Occupier>("SampleSettings");
    const std::string error = LoadError(ImageBytes(), "clash");
    EXPECT_NE(error.find("SampleSettings"), std::string::npos) << error;
    // The spinner, registered before the clash, went with the image.
    EXPECT_EQ(TypeRegistry::Find("SampleSpinner"), nullptr);
    EXPECT_EQ(MappedCopies("clash"), 0);

    ASSERT_TRUE(TypeRegistry::Unregister("SampleSettings"));
    EXPECT_EQ(CodeImage::Load(ImageBytes(), "again").RegisteredTypes().size(), 2u);
}
