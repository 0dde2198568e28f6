// A plain settable single-instance slot per type: it makes nothing and locks nothing. Whoever
// owns the instance stores it; readers get a shared handle, or an empty one until it is set.
#pragma once

#include <memory>
#include <utility>

namespace UnityGMClient::Network::Utility {

template <typename T> class CSingletonBase {
public:
    CSingletonBase() = default;

    static std::shared_ptr<T> Singleton() { return m_singletion; }
    static void Singleton(std::shared_ptr<T> value) { m_singletion = std::move(value); }

private:
    static inline std::shared_ptr<T> m_singletion;
};

} // namespace UnityGMClient::Network::Utility
