// The player-shaped HTTP measures, run as timed CLI modes of fg_net_bench (fetch-vs-curl.sh runs
// them interleaved with the curl tool against one server):
// - frame-stepped fetch: 12 tasks of a running player each fetch one URL at a time, checking
//   once per frame, until 1,000 × 64 KiB have arrived; paced at a given frame rate or uncapped;
//   when paced, each round is followed by as many frames of the same tasks and hooks without
//   requests (the baseline), and the main thread's time per frame of both is reported;
// - a small GET sent during Update: whether it is done by the next frame's Update.
#pragma once

#include <string>

namespace framefetch {

// Prints one line of figures; returns 0 when every request succeeded. fps 0: uncapped.
int RunFrameFetch(const std::string& base, double fps, int rounds = 1);
int RunUpdateGet(const std::string& base, double fps, int trials);

} // namespace framefetch
