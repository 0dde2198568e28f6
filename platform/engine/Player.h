// The running engine: owns the world (objects, scenes, assets) and steps frames. Tests drive it
// frame by frame with a chosen frame time; the headless player app calls Step in its loop. Only
// one Player exists at a time; engine statics (Time, GameObject::Find, ...) refer to it.
//
// One frame: advance time -> frame hooks -> requested scene loads -> first-frame hooks (Start)
// -> per-frame hooks (Update) -> delayed calls by name -> task resumption -> after-frame hooks
// (LateUpdate) -> GUI drawing (OnGUI) -> deferred destruction.
#pragma once

#include "platform/engine/World.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Player {
public:
    using FrameHookId = std::uint64_t;

    // Throws InvalidOperationException when another Player is running.
    Player();
    // Destroys every object (their disable and destruction moments run) and every asset.
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    static Player* Current() noexcept;

    // Runs one frame of `unscaledDeltaTime` seconds (0 or more, finite). Not re-entrant.
    void Step(float unscaledDeltaTime);
    bool InFrame() const noexcept { return m_inFrame; }

    // Hooks run at the start of every frame, after time has advanced, in the order added; they
    // let other platform parts (the HTTP client, ...) be pumped once per frame. A hook added
    // during a frame first runs in the next one. What a hook throws is logged.
    FrameHookId AddFrameHook(std::function<void()> hook);
    void RemoveFrameHook(FrameHookId id) noexcept;

    // Replaces the active scene at the start of the next frame: every object of the current one
    // (except those kept across loads) is destroyed, then `build` creates the new scene's
    // objects, whose components count as placed (Awake/OnEnable after the whole build, Start in
    // that same frame).
    void LoadScene(std::string name, std::function<void()> build);
    Scene& ActiveScene() noexcept { return m_world.ActiveScene(); }
    Scene& KeptScene() noexcept { return m_world.KeptScene(); }

    // Tells every enabled behaviour that the application gained or lost focus.
    void SetApplicationFocus(bool focused);
    // Runs the gizmo drawing hook of every enabled behaviour (editor tooling and tests).
    void DrawGizmos();

    World& GetWorld() noexcept { return m_world; }

private:
    void RunFrameHooks();

    World m_world;
    struct FrameHook {
        FrameHookId id;
        std::function<void()> hook;
        bool live;
    };
    std::vector<std::unique_ptr<FrameHook>> m_frameHooks;
    FrameHookId m_nextHookId = 1;
    bool m_inFrame = false;
    bool m_hooksChanged = false;
};

} // namespace engine
