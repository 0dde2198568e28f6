// The base of every scripted component: derive from it and override the life-cycle hooks you
// need. The engine (World and Player) calls the hooks; an exception thrown by a hook is logged
// as an error and the frame goes on.
//
// Order of moments: Awake when the component first finds its object active in the hierarchy
// (inside AddComponent on an active object; at activation otherwise; after the whole scene or
// template is built for placed components), OnEnable each time it becomes enabled and active,
// Start once before its first Update, then Update / LateUpdate / OnGUI every frame, OnDisable
// each time it stops being enabled and active, OnDestroy once when destroyed (only if awoken).
// Update, LateUpdate and OnGUI are called only for types that override them (AddComponent
// notes which ones a type overrides), so an override never needs to call the base hook.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Task.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool IsEnabled() const noexcept { return m_enabled; }
    // Enabling an awake component on an active object runs OnEnable inside this call; disabling
    // runs OnDisable (and ends its tasks).
    void SetEnabled(bool enabled);
    // True between the OnEnable and the OnDisable moments.
    bool IsActiveAndEnabled() const noexcept { return m_enabledMoment; }

    // Starts a frame-stepped task hosted by this behaviour: it runs at once up to its first wait
    // (see Task.h). It ends when it returns, when stopped, or when this behaviour is disabled,
    // its object deactivated, or it is destroyed. On an inactive object nothing runs (logged).
    TaskRef StartTask(Task task);
    // Stops a task of this behaviour (tasks of other hosts are left alone).
    void StopTask(TaskRef task) noexcept;
    void StopAllTasks() noexcept;

    // Calls the registered method `name` after `delay` scaled seconds (at the first frame whose
    // time has reached it, after the Update hooks). Calls fire also while this behaviour is
    // disabled or its object inactive, and vanish when it is destroyed. An unregistered name is
    // logged as an error and nothing is scheduled.
    void Invoke(std::string name, float delay);
    // The same, then again every `repeatRate` seconds; throws ArgumentOutOfRangeException for a
    // rate that is not above 0.
    void InvokeRepeating(std::string name, float time, float repeatRate);
    void CancelInvoke() noexcept;
    void CancelInvoke(std::string_view name) noexcept;
    bool IsInvoking() const noexcept;
    bool IsInvoking(std::string_view name) const noexcept;

    // Editor reset: puts the settings back to their defaults. Also called by tests.
    virtual void Reset() {}

    // Calls a method registered under `name`; false when there is none.
    bool CallMethod(std::string_view name);
    // Registers a method that SendMessage and the delayed calls can reach by name. A later
    // registration under the same name replaces the earlier one.
    void RegisterMethod(std::string name, std::function<void()> method);
    bool HasMethod(std::string_view name) const noexcept;

protected:
    Behaviour() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnGUI() {}
    virtual void OnDrawGizmos() {}

private:
    friend class World;
    friend class FrameLoop;
    friend class TaskScheduler;
    template <class T> friend void detail::NoteFrameHooks(T& behaviour) noexcept;

    // The per-frame moments a behaviour's type overrides. A hook is overridden when the type, or
    // a class between it and Behaviour, declares it: then `&T::Hook` either names a member of
    // that class or is not accessible from here (a protected or private override).
    enum : std::uint8_t { kUpdateHook = 1, kLateUpdateHook = 2, kGUIHook = 4, kAllFrameHooks = 7 };
    template <class T> static constexpr std::uint8_t FrameHooksOf() noexcept {
        using Hook = void (Behaviour::*)();
        std::uint8_t hooks = kAllFrameHooks;
        if constexpr (requires { &T::Update; }) {
            if constexpr (std::is_same_v<decltype(&T::Update), Hook>) {
                hooks &= ~kUpdateHook;
            }
        }
        if constexpr (requires { &T::LateUpdate; }) {
            if constexpr (std::is_same_v<decltype(&T::LateUpdate), Hook>) {
                hooks &= ~kLateUpdateHook;
            }
        }
        if constexpr (requires { &T::OnGUI; }) {
            if constexpr (std::is_same_v<decltype(&T::OnGUI), Hook>) {
                hooks &= ~kGUIHook;
            }
        }
        return hooks;
    }

    bool m_enabled = true;
    bool m_awoken = false;
    bool m_enabledMoment = false;
    bool m_started = false;
    bool m_placementPending = false;
    // Every per-frame hook until AddComponent has looked at the type.
    std::uint8_t m_frameHooks = kAllFrameHooks;
    // Positions in the frame lists (-1 when absent); kept by FrameLoop.
    std::int32_t m_enabledSlot = -1;
    std::int32_t m_updateSlot = -1;
    std::int32_t m_lateUpdateSlot = -1;
    std::int32_t m_guiSlot = -1;
    std::int32_t m_startSlot = -1;
    std::uint32_t m_taskCount = 0;
    // This behaviour's tasks in start order (kept by TaskScheduler).
    TaskState* m_firstTask = nullptr;
    TaskState* m_lastTask = nullptr;
    std::vector<std::pair<std::string, std::shared_ptr<std::function<void()>>>> m_methods;
};

template <class T> void detail::NoteFrameHooks(T& behaviour) noexcept {
    behaviour.m_frameHooks = Behaviour::FrameHooksOf<T>();
}

} // namespace engine
