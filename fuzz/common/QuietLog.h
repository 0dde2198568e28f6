// The engine's log lines are expected answers of a fuzz target (refused data is logged), not
// output worth the time of printing them: the targets call this first.
#pragma once

#include "platform/engine/Log.h"

namespace fuzz {

inline void QuietLog() {
    static const bool quiet = [] {
        engine::Log::SetEchoToStderr(false);
        return true;
    }();
    (void)quiet;
}

} // namespace fuzz
