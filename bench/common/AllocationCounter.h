// Counts heap allocations made by the calling thread while counting is on (libcurl's included),
// so that a benchmark can show that a per-frame path allocates nothing.
#pragma once

#include <cstdint>

namespace benchalloc {

void StartCounting();
// Allocations since StartCounting on this thread; counting stops.
std::uint64_t StopCounting();

} // namespace benchalloc
