// Watches one request of the downloader in flight, once per frame in frame time: aborts it when
// no new bytes came for the stall time (it then ends as done with an error at a later step) and,
// with a time limit, once that has run out. The check's, the bulk download's and the on-demand
// download's requests share it, so that every one of them ends.
#pragma once

#include "platform/net/HttpRequest.h"

#include <cstdint>
#include <optional>

namespace Common {

class RequestWatch {
public:
    enum class Verdict {
        Waiting,  // go on next frame
        TimedOut, // the time limit ran out: aborted
        Failed,   // the request reports an error before it is done
    };

    explicit RequestWatch(float stallSeconds, std::optional<float> limitSeconds = std::nullopt);

    // One frame of a request that is not done yet.
    Verdict Step(net::HttpRequest& request, float deltaTime);

    // Bytes the request had received at the last step.
    std::uint64_t Received() const noexcept { return m_lastSeen; }
    // Whether the last step aborted the request for a stall.
    bool StalledNow() const noexcept { return m_stalledNow; }

private:
    float m_stallSeconds;
    float m_blockTimer;
    std::optional<float> m_timer;
    std::uint64_t m_lastSeen = 0;
    bool m_stalledNow = false;
};

} // namespace Common
