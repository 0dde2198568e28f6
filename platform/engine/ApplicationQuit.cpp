#include "platform/engine/Application.h"

#include <atomic>
#include <cstdint>
#include <limits>

namespace engine {

namespace {
// The requested exit code, or kNone. Atomic: a quit may be requested from a worker thread.
constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::min();
std::atomic<std::int64_t> s_request{kNone};
} // namespace

void Application::Quit(int exitCode) noexcept {
    std::int64_t expected = kNone;
    s_request.compare_exchange_strong(expected, exitCode);
}

bool Application::IsQuitRequested() noexcept {
    return s_request.load() != kNone;
}

int Application::QuitExitCode() noexcept {
    const std::int64_t request = s_request.load();
    return request == kNone ? 0 : static_cast<int>(request);
}

void Application::CancelQuit() noexcept {
    s_request = kNone;
}

} // namespace engine
