// The texts that the platform writes in its current culture: the local date and time in the
// default format and a percentage with two decimals ("P2"). This headless platform's culture is
// the invariant one: "MM/dd/yyyy HH:mm:ss" and "12.35 %". Used by the launcher and the
// downloader.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace culture {

// The current local date and time, as "01/31/2027 13:05:09".
std::string LocalDateTimeText();
// The local date and time of a moment, in the same form.
std::string LocalDateTimeText(std::chrono::system_clock::time_point when);
// The same for a given local time (tests).
std::string DateTimeText(std::chrono::local_seconds time);

// `value` as a percentage with two decimals, rounded half away from zero: 0.1 gives "10.00 %",
// 0.123456 gives "12.35 %".
std::string PercentText(double value);

// A URL with every space written "%20": a raw space cannot travel in a request line, and the date
// text of a query ("?01/31/2027 13:05:09") has one.
std::string EscapeSpaces(std::string_view url);

} // namespace culture
