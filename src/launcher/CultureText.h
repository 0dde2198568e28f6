// The texts that the platform writes in its current culture: the local date and time in the
// default format and a percentage with two decimals ("P2"). This headless platform's culture is
// the invariant one: "MM/dd/yyyy HH:mm:ss" and "12.35 %". Used by the launcher.
#pragma once

#include <chrono>
#include <string>

namespace launcher {

// The current local date and time, as "01/31/2027 13:05:09".
std::string LocalDateTimeText();
// The same for a given local time (tests).
std::string DateTimeText(std::chrono::local_seconds time);

// `value` as a percentage with two decimals, rounded half away from zero: 0.1 gives "10.00 %",
// 0.123456 gives "12.35 %".
std::string PercentText(double value);

} // namespace launcher
