// Base of the service singletons (trace queue, bundle downloader, bundle loader, local-bundle
// cache): one instance per type, made on first use by whichever thread asks first. A service whose
// parameterless constructor is private declares `friend class CSingleton<Service>;`.
#pragma once

#include <atomic>
#include <mutex>
#include <new>

namespace UnityGMClient::Network::Utility {

template <typename T> class CSingleton {
public:
    CSingleton() = default;

    // The single instance of T, made on first use. Safe from any thread: the construction happens
    // once under this type's lock. A constructor that throws passes its error on and leaves
    // nothing behind, so the next call tries again.
    static T& Singleton() {
        // Acquire pairs with the release below: a thread that sees the pointer outside the lock
        // also sees the finished object.
        if (T* instance = m_singletion.load(std::memory_order_acquire)) {
            return *instance;
        }
        std::lock_guard<std::mutex> lock(m_lockObject);
        T* instance = m_singletion.load(std::memory_order_relaxed);
        if (instance == nullptr) {
            // The instance lives in static storage and is never destroyed: services stay usable
            // by other threads and by static destructors until the process ends.
            alignas(T) static unsigned char storage[sizeof(T)];
            instance = ::new (static_cast<void*>(storage)) T();
            m_singletion.store(instance, std::memory_order_release);
        }
        return *instance;
    }

private:
    static inline std::atomic<T*> m_singletion{nullptr};
    // One lock per closed type, so first uses of different services never wait on each other.
    static inline std::mutex m_lockObject;
};

} // namespace UnityGMClient::Network::Utility
