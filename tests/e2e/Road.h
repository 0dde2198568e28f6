// One start of the player in-process for the end-to-end tests: the player's own session on
// content made for the test, stepped frame by frame with a fixed frame time, with a moment of
// real time between frames so that loopback servers and the HTTP client make progress.
#pragma once

#include "apps/player/PlayerRun.h"
#include "sample/content/ContentBuilder.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace e2e {

inline player::PlayerOptions StartOptions(const sample::ContentLayout& layout,
                                          const std::string& dataFolder) {
    player::PlayerOptions options;
    options.scene = layout.scenePath;
    options.dataFolder = dataFolder;
    options.package = layout.packagePath;
    options.resources = layout.resourcesDir;
    return options;
}

class Road {
public:
    explicit Road(const player::PlayerOptions& options) : m_session(options) {}

    engine::Player& Engine() { return m_session.Engine(); }
    int Frames() const { return m_frames; }

    // Steps frames of `dt` seconds until `done` holds after a frame; whether it held. It gives
    // up once `maxFrames` frames have run and at least kPatience of real time has passed: much
    // of what the frames wait for (transfers, file copies, verification) runs on other threads
    // in real time, which a loaded machine stretches far beyond a frame budget.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 3000, float dt = 0.05f) {
        const auto patience = std::chrono::steady_clock::now() + kPatience;
        for (int i = 0; i < maxFrames || std::chrono::steady_clock::now() < patience; ++i) {
            Step(dt);
            if (done()) {
                return true;
            }
        }
        return false;
    }
    // Steps `count` frames.
    void Run(int count, float dt = 0.05f) {
        for (int i = 0; i < count; ++i) {
            Step(dt);
        }
    }

private:
    static constexpr std::chrono::seconds kPatience{30};

    void Step(float dt) {
        m_session.Engine().Step(dt);
        ++m_frames;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }

    player::PlayerSession m_session;
    int m_frames = 0;
};

} // namespace e2e
