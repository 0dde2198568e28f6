/*
 * Runs the engine one frame at a time and keeps track of the single running Player. The
 * constructor claims that place, resets time and names the log's main thread; Step then drives the
 * world, its frame loop, the animations and the rendering in a fixed order. Frame hooks are kept
 * by id and swept only after a hook run, so they may add or remove each other freely.
 */
#include "platform/engine/Player.h"

#include "platform/base/Errors.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/animation/Animation.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/RenderStep.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
Player* s_player = nullptr;

} // namespace

Player::Player() {
    if (s_player != nullptr) {
        throw InvalidOperationException("Another engine Player is already running.");
    }
    s_player = this;
    Time::Reset();
    Log::SetMainThread();
}

Player::~Player() {
    if (s_player == this) {
        s_player = nullptr;
    }
}

Player* Player::Current() noexcept {
    return s_player;
}

void Player::Step(float unscaledDeltaTime) {
    if (m_inFrame) {
        throw InvalidOperationException("Player::Step cannot be called from inside a frame.");
    }
    // NaN is caught by isfinite; the comparison with 0 alone would let it through.
    if (!std::isfinite(unscaledDeltaTime) || unscaledDeltaTime < 0.0f) {
        throw ArgumentOutOfRangeException("unscaledDeltaTime",
                                          "The frame time must be a finite value of 0 or more.");
    }
    m_inFrame = true;
    // Clears the flag on every way out, so a frame that throws does not block the next Step. The
    // re-entry check comes earlier, so a refused nested call leaves the outer frame's flag set.
    struct FrameEnd {
        bool& flag;
        ~FrameEnd() { flag = false; }
    } frameEnd{m_inFrame};

    Time::BeginFrame(unscaledDeltaTime);
    RenderLog::BeginFrame();
    Log::DeliverQueued();
    RunFrameHooks();
    m_world.RunRequestedSceneLoads();
    FrameLoop& frame = m_world.Frame();
    frame.RunStarts();
    frame.RunUpdates();
    m_world.Calls().RunDue();
    m_world.Tasks().ResumeReady();
    Animation::StepAll(Time::DeltaTime());
    frame.RunLateUpdates();
    RenderStep::RenderFrame();
    frame.RunGUI();
    m_world.RunQueuedDestroys();
    frame.Compact();
    m_world.FreeDestroyed();
}

Player::FrameHookId Player::AddFrameHook(std::function<void()> hook) {
    const FrameHookId id = m_nextHookId++;
    m_frameHooks.push_back(std::make_unique<FrameHook>(FrameHook{id, std::move(hook), true}));
    return id;
}

void Player::RemoveFrameHook(FrameHookId id) noexcept {
    // Only marked here: the hook may be the one running right now.
    for (auto& entry : m_frameHooks) {
        if (entry->id == id) {
            entry->live = false;
            m_hooksChanged = true;
        }
    }
}

void Player::RunFrameHooks() {
    // Each hook lives in its own allocation, so hooks added meanwhile cannot move it.
    const std::size_t count = m_frameHooks.size();
    // A hook removed by an earlier one in this run is skipped here. Its entry stays until the loop
    // has ended, which keeps the indices valid and the running function alive.
    for (std::size_t i = 0; i < count; ++i) {
        FrameHook& entry = *m_frameHooks[i];
        if (!entry.live) {
            continue;
        }
        try {
            entry.hook();
        } catch (...) {
            Log::CurrentException();
        }
    }
    if (m_hooksChanged) {
        std::erase_if(m_frameHooks, [](const auto& entry) { return !entry->live; });
        m_hooksChanged = false;
    }
}

void Player::LoadScene(std::string name, std::function<void()> build) {
    m_world.RequestSceneLoad(std::move(name), std::move(build));
}

void Player::SetApplicationFocus(bool focused) {
    m_world.Frame().RunApplicationFocus(focused);
}

void Player::DrawGizmos() {
    m_world.Frame().RunGizmos();
}

} // namespace engine
