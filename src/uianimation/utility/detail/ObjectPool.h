// Pools of reusable objects and lists for the UI animation library's own code (not part of its
// public surface). A pool hands out released objects before it makes new ones; it keeps shared
// handles only and never destroys an object that is in use. Main thread only.
#pragma once

#include "platform/engine/Log.h"

#include <functional>
#include <memory>
#include <vector>

namespace KelvaraUISystem {

template <class T> class ObjectPool {
public:
    using Action = std::function<void(T&)>;

    ObjectPool(Action actionOnGet, Action actionOnRelease)
        : m_ActionOnGet(std::move(actionOnGet)), m_ActionOnRelease(std::move(actionOnRelease)) {}

    // A released object, or a new one.
    std::shared_ptr<T> Get() {
        std::shared_ptr<T> element;
        if (!m_Stack.empty()) {
            element = std::move(m_Stack.back());
            m_Stack.pop_back();
        } else {
            element = std::make_shared<T>();
            ++countAll;
        }
        if (m_ActionOnGet) {
            m_ActionOnGet(*element);
        }
        return element;
    }

    // Gives an object back. Only the top of the stack is compared: a second release of the
    // object released last is logged (and still taken), an earlier one goes unnoticed.
    void Release(std::shared_ptr<T> element) {
        if (!m_Stack.empty() && m_Stack.back() == element) {
            engine::Log::Error(
                "Internal error. Trying to destroy object that is already released to pool.");
        }
        if (m_ActionOnRelease) {
            m_ActionOnRelease(*element);
        }
        m_Stack.push_back(std::move(element));
    }

    int CountAll() const noexcept { return countAll; }
    int CountInactive() const noexcept { return static_cast<int>(m_Stack.size()); }
    int CountActive() const noexcept { return countAll - CountInactive(); }

private:
    std::vector<std::shared_ptr<T>> m_Stack;
    Action m_ActionOnGet;
    Action m_ActionOnRelease;
    // Objects the pool has made.
    int countAll = 0;
};

// One pool of lists per element type; released lists are emptied and kept for reuse.
template <class T> class UIListPool {
public:
    static std::shared_ptr<std::vector<T>> Get() { return Pool().Get(); }
    static void Release(std::shared_ptr<std::vector<T>> toRelease) {
        Pool().Release(std::move(toRelease));
    }
    static ObjectPool<std::vector<T>>& Pool() {
        static ObjectPool<std::vector<T>> s_ListPool(nullptr,
                                                     [](std::vector<T>& list) { list.clear(); });
        return s_ListPool;
    }
};

} // namespace KelvaraUISystem
