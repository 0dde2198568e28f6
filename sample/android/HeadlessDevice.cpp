/*
 * Builds a small Java world out of registered class definitions and runs a queue of posted jobs on
 * a thread of its own. A bridge gets from the player class to the activity, whose runOnUiThread
 * queues the runnable; the UI thread takes it and runs it, and the window and view calls it makes
 * end up in the records. One mutex guards the queue, the running count and the records, and one
 * condition variable serves both the UI thread and those waiting for it. The records are handed
 * out as copies, so a reader never holds the lock while using them.
 */
#include "sample/android/HeadlessDevice.h"

#include "platform/android/AndroidJavaObject.h"
#include "platform/android/JavaValue.h"
#include "platform/engine/Log.h"
#include "src/components/AndroidPlayer.h"

#include <pthread.h>
#include <set>

namespace sample {
namespace {

using android::JavaArgs;
using android::JavaClassDefinition;
using android::JavaInstance;
using android::JavaRef;
using android::JavaValue;

constexpr const char* kActivityClass = "com.floorglow.player.Activity";
constexpr const char* kWindowClass = "android.view.Window";
constexpr const char* kViewClass = "android.view.View";

// The buffer starts zeroed, so a failed lookup gives an empty name instead of stray bytes.
std::string CurrentThreadName() {
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

// One sound object's pool: ids from 1, in load order.
struct SoundPool {
    // Position of the object among all those made, from 1; it becomes `soundObject` in the
    // recorded calls.
    int index = 0;
    int nextId = 1;
    std::set<int> loaded;
};

} // namespace

HeadlessDevice::HeadlessDevice() {
    // Started in the body, not in the initialiser list, so the mutex, the queue and the flags it
    // uses are already constructed.
    m_uiThread = std::thread([this] { RunUiThread(); });

    // Looks the class up by name, so its definition must have been added first. That fixes the
    // order below: view, window, activity, then the player class that holds the activity.
    auto make = [](const char* className) {
        return std::make_shared<JavaInstance>(android::JavaClassRegistry::Require(className),
                                              std::any());
    };
    auto add = [this](JavaClassDefinition definition) {
        m_classes.push_back(std::make_unique<android::ScopedJavaClass>(std::move(definition)));
    };
    add(JavaClassDefinition(kViewClass)
            .AddMethod("setSystemUiVisibility", [this](JavaInstance&, const JavaArgs& args) {
                // Runs on whichever thread the bridge calls from, while a test may be reading the
                // record from another.
                std::lock_guard lock(m_lock);
                m_visibility.push_back({args.at(0).As<std::int32_t>(), std::this_thread::get_id(),
                                        CurrentThreadName()});
                return JavaValue();
            }));
    // Made once and captured, so each getDecorView call answers with the same view object; the
    // window and the activity are shared in the same way.
    const JavaRef view = make(kViewClass);
    add(JavaClassDefinition(kWindowClass)
            .AddMethod("getDecorView",
                       [view](JavaInstance&, const JavaArgs&) { return JavaValue(view); }));
    const JavaRef window = make(kWindowClass);
    add(JavaClassDefinition(kActivityClass)
            .AddMethod("getWindow",
                       [window](JavaInstance&, const JavaArgs&) { return JavaValue(window); })
            .AddMethod("runOnUiThread", [this](JavaInstance&, const JavaArgs& args) {
                const JavaRef runnable = args.at(0).As<JavaRef>();
                // The lambda holds its own reference, which keeps the runnable alive until it has
                // run. The job is queued even when the caller is already on the UI thread, so the
                // call returns before the runnable runs.
                Post([runnable] { android::AndroidJavaObject(runnable).Call("run"); });
                return JavaValue();
            }));
    add(JavaClassDefinition(std::string(components::kPlayerClass))
            .AddStaticField(std::string(components::kCurrentActivityField),
                            JavaValue(make(kActivityClass))));
    add(JavaClassDefinition("com.brevalta.bridge.AudioCenter")
            .SetConstructor([this](const JavaArgs& args) {
                std::lock_guard lock(m_lock);
                m_soundObjects.push_back(
                    {args.at(0).As<std::int32_t>(), args.size() > 1 && !args[1].IsNull()});
                SoundPool pool;
                // Read under the same lock as the insertion, so two objects cannot get the same
                // number: the first gets 1, the second 2.
                pool.index = static_cast<int>(m_soundObjects.size());
                return std::any(std::move(pool));
            })
            .AddMethod("loadSound",
                       [this](JavaInstance& self, const JavaArgs& args) {
                           auto& pool = std::any_cast<SoundPool&>(self.State());
                           // Ids are not reused: after loading 1 and unloading it, the next load
                           // gives 2.
                           const int id = pool.nextId++;
                           pool.loaded.insert(id);
                           std::lock_guard lock(m_lock);
                           m_soundCalls.push_back(
                               {pool.index, "loadSound", args.at(0).As<std::string>(), id, 0.0f});
                           return JavaValue(id);
                       })
            .AddMethod("playSound",
                       [this](JavaInstance& self, const JavaArgs& args) {
                           auto& pool = std::any_cast<SoundPool&>(self.State());
                           const int id = args.at(0).As<std::int32_t>();
                           // Checked before recording, so a refused play leaves no entry in the
                           // calls.
                           if (!pool.loaded.contains(id))
                               throw android::JavaException(
                                   "java.lang.IllegalArgumentException: no sound " +
                                   std::to_string(id));
                           std::lock_guard lock(m_lock);
                           m_soundCalls.push_back(
                               {pool.index, "playSound", {}, id, args.at(1).As<float>()});
                           return JavaValue();
                       })
            .AddMethod("unloadSound", [this](JavaInstance& self, const JavaArgs& args) {
                auto& pool = std::any_cast<SoundPool&>(self.State());
                const int id = args.at(0).As<std::int32_t>();
                // erase returns 0 for an id that is not loaded, so unloading the same sound twice
                // throws the second time.
                if (pool.loaded.erase(id) == 0)
                    throw android::JavaException("java.lang.IllegalArgumentException: no sound " +
                                                 std::to_string(id));
                std::lock_guard lock(m_lock);
                m_soundCalls.push_back({pool.index, "unloadSound", {}, id, 0.0f});
                return JavaValue();
            }));
}

HeadlessDevice::~HeadlessDevice() {
    {
        std::lock_guard lock(m_lock);
        // Set under the lock so that the UI thread cannot miss it between testing its condition
        // and going to sleep.
        m_stop = true;
    }
    m_wake.notify_all();
    // Joined before the classes go, because jobs still queued are run first and may call into
    // them.
    m_uiThread.join();
    // Unregister in reverse order, restoring whatever the registry held before.
    while (!m_classes.empty())
        m_classes.pop_back();
}

void HeadlessDevice::Post(std::function<void()> job) {
    {
        std::lock_guard lock(m_lock);
        m_jobs.push_back(std::move(job));
    }
    // Threads in WaitForUiThread sleep on the same variable; waking just one might pick such a
    // waiter and leave the job lying.
    m_wake.notify_all();
}

void HeadlessDevice::RunUiThread() {
    pthread_setname_np(pthread_self(), "android-ui");
    std::unique_lock lock(m_lock);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
        // The wait ended with an empty queue, so m_stop must be set. Testing the queue and not the
        // flag lets the remaining jobs run before the thread ends.
        if (m_jobs.empty())
            return;
        auto job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Raised under the same lock as the pop; otherwise a waiter could see an empty queue while
        // the job had yet to run.
        ++m_running;
        // The job may post another job or record a visibility change, and both take m_lock, which
        // is not recursive; holding it here would deadlock.
        lock.unlock();
        try {
            job();
        } catch (const std::exception& error) {
            // An exception on Android's UI thread would end the app; here it is reported.
            engine::Log::Error(std::string("android-ui: ") + error.what());
        }
        lock.lock();
        --m_running;
        m_wake.notify_all();
    }
}

void HeadlessDevice::WaitForUiThread() {
    std::unique_lock lock(m_lock);
    // Also waits for jobs that those jobs post. It must not be called from a posted job, since
    // m_running would then stay at 1 and the wait would not end.
    m_wake.wait(lock, [this] { return m_jobs.empty() && m_running == 0; });
}

std::vector<HeadlessDevice::VisibilityChange> HeadlessDevice::VisibilityChanges() const {
    std::lock_guard lock(m_lock);
    return m_visibility;
}

std::vector<HeadlessDevice::SoundCall> HeadlessDevice::SoundCalls() const {
    std::lock_guard lock(m_lock);
    return m_soundCalls;
}

std::vector<HeadlessDevice::SoundObject> HeadlessDevice::SoundObjects() const {
    std::lock_guard lock(m_lock);
    return m_soundObjects;
}

} // namespace sample
