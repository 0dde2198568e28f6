// Timing samples of the timed benchmark programs: each run adds its durations and reports the
// mean, the median or another percentile, in microseconds.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace benchstats {

inline double Mean(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values)
        sum += v;
    return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

// The value at `fraction` (0 = least, 1 = greatest) of the sorted values; 0 for none.
inline double Percentile(std::vector<double> values, double fraction) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[index];
}

struct Samples {
    std::vector<double> micros;
    template <class Duration> void Add(Duration d) {
        micros.push_back(std::chrono::duration<double, std::micro>(d).count());
    }
    double Mean() const { return benchstats::Mean(micros); }
    double Median() const { return benchstats::Percentile(micros, 0.5); }
};

} // namespace benchstats
