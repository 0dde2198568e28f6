#include "src/foundation/CultureText.h"

#include <cmath>
#include <ctime>
#include <fmt/format.h>

namespace culture {

std::string LocalDateTimeText() {
    return LocalDateTimeText(std::chrono::system_clock::now());
}

std::string LocalDateTimeText(std::chrono::system_clock::time_point when) {
    const std::time_t now = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&now, &local);
    const auto days = std::chrono::local_days(std::chrono::year_month_day(
        std::chrono::year(local.tm_year + 1900), std::chrono::month(local.tm_mon + 1),
        std::chrono::day(local.tm_mday)));
    return DateTimeText(days + std::chrono::hours(local.tm_hour) +
                        std::chrono::minutes(local.tm_min) + std::chrono::seconds(local.tm_sec));
}

std::string DateTimeText(std::chrono::local_seconds time) {
    const auto days = std::chrono::floor<std::chrono::days>(time);
    const std::chrono::year_month_day date(days);
    const std::chrono::hh_mm_ss clock(time - days);
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", unsigned(date.month()),
                       unsigned(date.day()), int(date.year()), clock.hours().count(),
                       clock.minutes().count(), clock.seconds().count());
}

std::string PercentText(double value) {
    // Round the hundredths of a percent half away from zero, as the culture's formatter does.
    const double hundredths = std::round(value * 10000.0);
    return fmt::format("{:.2f} %", hundredths / 100.0);
}

std::string EscapeSpaces(std::string_view url) {
    std::string escaped;
    for (const char c : url) {
        if (c == ' ') {
            escaped += "%20";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

} // namespace culture
