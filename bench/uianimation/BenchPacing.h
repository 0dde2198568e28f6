// Frame pacing for the UI animation benchmarks: in paced mode each measured frame is followed by
// a sleep to the next 60 fps boundary outside the timing, as the player runs (caches go cold
// between frames); uncapped mode runs frames back to back.
#pragma once

#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>

namespace uianimationbench {

class Pacer {
public:
    explicit Pacer(bool paced) : m_paced(paced), m_next(std::chrono::steady_clock::now()) {}
    void AfterFrame(benchmark::State& state) {
        if (!m_paced) {
            return;
        }
        state.PauseTiming();
        m_next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(m_next);
        state.ResumeTiming();
    }

private:
    bool m_paced;
    std::chrono::steady_clock::time_point m_next;
};

} // namespace uianimationbench
