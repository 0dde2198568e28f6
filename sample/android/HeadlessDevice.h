// A headless Android device for the bridges' tests and demo: while it lives, the Java bridge finds
// the engine player's class with its current activity, the activity's "runOnUiThread" (run on the
// device's own UI thread, "android-ui"), its window and decor view (which record the system UI
// visibility flags they are given and the thread that gave them), and the application's sound
// class "com.brevalta.bridge.AudioCenter" (ids from 1 per sound object, plays and unloads
// recorded, unknown ids refused).
#pragma once

#include "platform/android/JavaClassRegistry.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sample {

class HeadlessDevice {
public:
    HeadlessDevice();
    ~HeadlessDevice();
    HeadlessDevice(const HeadlessDevice&) = delete;
    HeadlessDevice& operator=(const HeadlessDevice&) = delete;

    struct VisibilityChange {
        int flags = 0;
        std::thread::id thread;
        std::string threadName;
    };
    struct SoundCall {
        int soundObject = 0; // 1 for the first sound object made, 2 for the next, ...
        std::string method;  // "loadSound", "playSound" or "unloadSound"
        std::string name;    // loadSound's file name
        int id = 0;          // the id answered (loadSound) or given
        float volume = 0.0f; // playSound's volume
    };

    // Waits until every runnable posted so far has run on the UI thread.
    void WaitForUiThread();
    std::thread::id UiThreadId() const { return m_uiThread.get_id(); }

    std::vector<VisibilityChange> VisibilityChanges() const;
    std::vector<SoundCall> SoundCalls() const;
    // Sound objects made, with the arguments their constructors got.
    struct SoundObject {
        int streams = 0;
        bool withActivity = false;
    };
    std::vector<SoundObject> SoundObjects() const;

private:
    void Post(std::function<void()> job);
    void RunUiThread();

    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    int m_running = 0;
    bool m_stop = false;
    std::vector<VisibilityChange> m_visibility;
    std::vector<SoundCall> m_soundCalls;
    std::vector<SoundObject> m_soundObjects;
    std::vector<std::unique_ptr<android::ScopedJavaClass>> m_classes;
    std::thread m_uiThread;
};

} // namespace sample
