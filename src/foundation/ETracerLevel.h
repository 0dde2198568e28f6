// Levels of the trace queue, lowest first. MAX is never recorded: as a threshold it silences
// every level.
#pragma once

#include <cstdint>

namespace UnityGMClient::Network::Utility {

enum class ETracerLevel : std::int32_t {
    DEBUG = 0,
    TRACE = 1,
    WARN = 2,
    INFOR = 3,
    ERROR = 4,
    FATAL = 5,
    MAX = 6,
};

} // namespace UnityGMClient::Network::Utility
