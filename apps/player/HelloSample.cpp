/*
 * Logs once, then counts updates and asks to quit at the set count and again on each later update.
 */
#include "apps/player/HelloSample.h"

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace player {

void HelloSample::Start() {
    engine::Log::Info(message + " (version " + engine::Application::Version() + ")");
}

void HelloSample::Update() {
    if (quitAfterFrames > 0 && ++m_frames >= quitAfterFrames) {
        engine::Application::Quit(exitCode);
    }
}

} // namespace player
