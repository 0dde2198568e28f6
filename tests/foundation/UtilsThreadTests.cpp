// The file store across threads: reads and writes run on the I/O pool while completions run on
// the thread that drains the main-thread queue. Built also under ThreadSanitizer.
#include "MainQueuePump.h"
#include "TempFolder.h"
#include "platform/engine/Application.h"
#include "platform/io/File.h"
#include "src/foundation/Utils.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace foundation_test;
using namespace std::chrono_literals;

namespace {

io::Bytes Content(int i) {
    io::Bytes bytes(1000 + static_cast<std::size_t>(i) * 37);
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        bytes[k] = static_cast<std::uint8_t>(k * 13 + static_cast<std::size_t>(i));
    }
    return bytes;
}

} // namespace

TEST(UtilsThreadTests, ManyWritesThenReadsCompleteOnTheDrainingThread) {
    TempFolder root;
    engine::Application::SetPersistentDataPath(root.Path());
    constexpr int kFiles = 32;
    for (int i = 0; i < kFiles; ++i) {
        Utils::SaveToCached("batch/" + std::to_string(i) + ".bin", Content(i));
    }
    ASSERT_TRUE(DrainUntil([&] {
        for (int i = 0; i < kFiles; ++i) {
            const std::string path = root / ("cached/batch/" + std::to_string(i) + ".bin");
            if (!io::File::Exists(path) || io::File::Size(path) != Content(i).size()) {
                return false;
            }
        }
        return true;
    }));

    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::optional<io::Bytes>> got(kFiles);
    std::vector<std::string> hashes(kFiles);
    int done = 0;
    bool allOnMain = true;
    for (int i = 0; i < kFiles; ++i) {
        ASSERT_TRUE(Utils::LoadFromCached(
            "batch/" + std::to_string(i) + ".bin",
            [&, i](std::optional<io::Bytes> bytes, const std::string& md5) {
                allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
                got[i] = std::move(bytes);
                hashes[i] = md5;
                ++done;
            }));
    }
    ASSERT_TRUE(DrainUntil([&] { return done == kFiles; }));
    EXPECT_TRUE(allOnMain);
    for (int i = 0; i < kFiles; ++i) {
        ASSERT_TRUE(got[i].has_value());
        EXPECT_EQ(*got[i], Content(i));
        EXPECT_EQ(hashes[i], Utils::GetMD5HashFromFile(Content(i)));
    }
    engine::Application::ResetToDefaults();
}

TEST(UtilsThreadTests, ReadStartedOnAnotherThreadCompletesOnTheMainThread) {
    TempFolder root;
    engine::Application::SetPersistentDataPath(root.Path());
    io::File::WriteAllBytes(root / "shared.bin", Content(1));

    const std::thread::id mainThread = std::this_thread::get_id();
    std::optional<io::Bytes> got;
    std::thread::id ranOn;
    bool started = false;
    std::thread worker([&] {
        started = Utils::Load("shared.bin", [&](std::optional<io::Bytes> bytes) {
            ranOn = std::this_thread::get_id();
            got = std::move(bytes);
        });
    });
    worker.join();
    ASSERT_TRUE(started);
    ASSERT_TRUE(DrainUntil([&] { return got.has_value(); }));
    EXPECT_EQ(ranOn, mainThread);
    EXPECT_EQ(*got, Content(1));
    engine::Application::ResetToDefaults();
}
