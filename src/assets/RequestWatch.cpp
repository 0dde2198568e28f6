/*
 * Runs two countdowns against a request, one refilled whenever the byte count changes and one
 * optional that only runs down, and aborts the request once either is below zero.
 */
#include "src/assets/RequestWatch.h"

namespace Common {

RequestWatch::RequestWatch(float stallSeconds, std::optional<float> limitSeconds)
    : m_stallSeconds(stallSeconds), m_blockTimer(stallSeconds), m_timer(limitSeconds) {}

RequestWatch::Verdict RequestWatch::Step(net::HttpRequest& request, float deltaTime) {
    m_stalledNow = false;
    if (m_timer) {
        // Tested before the subtraction: a limit of 1.0 with frames of 0.5 times out on the fourth
        // step.
        if (*m_timer < 0.0f) {
            request.Abort();
            return Verdict::TimedOut;
        }
        *m_timer -= deltaTime;
    }
    if (!request.Error().empty())
        return Verdict::Failed;
    const std::uint64_t received = request.DownloadedBytes();
    if (received != m_lastSeen) {
        m_lastSeen = received;
        m_blockTimer = m_stallSeconds;
    } else if (m_blockTimer < 0.0f) {
        request.Abort();
        m_stalledNow = true;
        // Refilled so that the aborted request gets a whole stall period to end before another
        // abort.
        m_blockTimer = m_stallSeconds;
    } else {
        m_blockTimer -= deltaTime;
    }
    return Verdict::Waiting;
}

} // namespace Common
