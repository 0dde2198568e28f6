// A world for the bundle loader's tests: a running player, real persistent, streaming and
// package copies of a few bundles in a temporary folder, and frames stepped the way the game
// logic steps them (the loader's per-frame step once per frame).
#pragma once

#include "platform/engine/Application.h"
#include "platform/engine/Player.h"
#include "platform/io/File.h"
#include "src/assets/AssetRequest.h"
#include "src/assets/BundleLoader.h"
#include "src/foundation/GameDefineAot.h"
#include "tests/engine/BundleTestFiles.h"
#include "tests/io/TestFiles.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace assets_test {

// The bytes of a bundle with a texture "icon" and a text "note" whose text is `marker`.
inline std::string BundleBytes(const std::string& marker) {
    const io::Bytes bytes =
        bundletest::ZipBytes({{"icon.png", bundletest::TinyPng()}, {"note.txt", marker}});
    return std::string(bytes.begin(), bytes.end());
}

class BundleLoaderWorld : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::SetPersistentDataPath(m_folder / "persistent");
        engine::Application::SetStreamingAssetsPath(m_folder / "streaming");
        engine::Application::SetPackagePath(m_folder / "package.apk");
        io::Directory::Create(m_folder / "persistent");
        // The in-package copies, as a folder (synchronous opens) and as the package (reads).
        const std::vector<std::pair<std::string, std::string>> packaged = {
            {"ui/common", BundleBytes("packaged ui/common")},
            {"music/song", BundleBytes("packaged music/song")}};
        std::vector<std::pair<std::string, std::string>> package;
        for (const auto& [name, bytes] : packaged) {
            m_folder.Write("streaming/" + name, bytes);
            package.emplace_back("assets/" + name, bytes);
        }
        testfiles::MakeZip(m_folder / "package.apk", package);
    }
    void TearDown() override {
        // The loader lives for the process: every test leaves it empty.
        for (const std::string& path : m_used) {
            while (m_loader.Find(path)) {
                m_loader.DeleteAssetBundle(path);
            }
        }
        m_loader.Update();
        GameDefineAot::AssetLoadFromLocal = false;
        GameDefineAot::IsLogined = false;
        engine::Application::ResetToDefaults();
    }

    // One frame of the player, then the loader's step.
    void Frame() {
        m_player.Step(0.016f);
        m_loader.Update();
    }
    // Frames until done() (reads run on other threads: real time passes between frames).
    bool FramesUntil(const std::function<bool()>& done, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            Frame();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    }

    // Asks the loader and records what the callback receives (none: a null entry).
    std::shared_ptr<Common::AssetRequest> Ask(const std::string& path, bool async = false,
                                              bool askRetry = false) {
        m_used.push_back(path);
        return m_loader.LoadAssetBundle(
            path,
            [this, path](const std::shared_ptr<Common::AssetRequest>& request) {
                m_answers.push_back({path, request});
            },
            async, askRetry);
    }

    struct Answer {
        std::string path;
        std::shared_ptr<Common::AssetRequest> request;
    };

    testfiles::TempFolder m_folder;
    engine::Player m_player;
    Common::BundleLoader& m_loader = Common::BundleLoader::Singleton();
    std::vector<Answer> m_answers;
    std::vector<std::string> m_used;
};

} // namespace assets_test
