#!/usr/bin/env bash
# The player-shaped HTTP measures against one loopback server, in one run:
# - uncapped frame-stepped fetch (1,000 GETs of 64 KiB by 12 tasks of a running player, each
#   checking once per frame) against `curl --parallel --parallel-max 12` fetching the same URLs.
#   Both sides are timed the same way, as whole processes (start-up and exit included), in
#   paired rounds whose order alternates (ours first, then curl first), so drift falls on both;
# - the same fetch at 60 fps against its frame-bound floor, with the main thread's time per frame
#   (mean, p50, p99, max), each round paired with as many frames of the same tasks without
#   requests (the baseline: what the engine's frame costs by itself on this machine);
# - a small GET sent during Update at 60 fps, done by the next frame's Update or not.
# Usage: bench/net/fetch-vs-curl.sh [BUILD_DIR] [ROUNDS]   (default build/bench, 7 rounds)
set -euo pipefail

build=${1:-build/bench}
rounds=${2:-7}
bin="$build/bench/net/fg_net_bench"
[[ -x "$bin" ]] || { echo "no $bin: run cmake --preset bench && cmake --build $build" >&2; exit 1; }
command -v curl >/dev/null || { echo "the curl tool is needed" >&2; exit 1; }

work=$(mktemp -d)
server=""
cleanup() {
  [[ -n "$server" ]] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

"$bin" --serve "$work/port" 600 &
server=$!
for _ in $(seq 1 500); do [[ -s "$work/port" ]] && break; sleep 0.01; done
[[ -s "$work/port" ]] || { echo "the bench server did not start" >&2; exit 1; }
base="http://127.0.0.1:$(cat "$work/port")"

for i in $(seq 0 999); do
  printf 'url = "%s/blob/%d"\noutput = "/dev/null"\n' "$base" "$i"
done >"$work/urls.cfg"

now_us() { echo $(( $(date +%s%N) / 1000 )); }

run_curl() {
  local start end
  start=$(now_us)
  curl --parallel --parallel-max 12 --noproxy "*" -sS --no-progress-meter --fail \
    -K "$work/urls.cfg" 2>"$work/curl.err" || { cat "$work/curl.err" >&2; exit 1; }
  end=$(now_us)
  echo $(( end - start ))
}

run_ours() {
  local start end
  start=$(now_us)
  "$bin" --frame-fetch "$base" 0 >>"$work/uncapped.txt" || { echo "our fetch failed" >&2; exit 1; }
  end=$(now_us)
  echo $(( end - start ))
}

# One warm-up of each (page cache, server threads, kept-alive connections are per process).
run_curl >/dev/null
run_ours >/dev/null
: >"$work/uncapped.txt"

: >"$work/pairs.txt"
for r in $(seq 1 "$rounds"); do
  if (( r % 2 )); then
    ours=$(run_ours); curl_us=$(run_curl)
  else
    curl_us=$(run_curl); ours=$(run_ours)
  fi
  echo "$ours $curl_us" >>"$work/pairs.txt"
done

for _ in 1 2 3; do
  "$bin" --frame-fetch "$base" 60 3 >>"$work/paced.txt" || { echo "our paced fetch failed" >&2; exit 1; }
done
"$bin" --update-get "$base" 60 60 >"$work/update.txt" || { echo "the Update GET failed" >&2; exit 1; }

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
field() { sed -n "s/.*[[:space:]]$1=\([0-9.]*\).*/\1/p"; }

ours_ms=$(awk '{ print $1 / 1000 }' "$work/pairs.txt" | median)
curl_ms=$(awk '{ print $2 / 1000 }' "$work/pairs.txt" | median)
ratio=$(awk '{ print $1 / $2 }' "$work/pairs.txt" | median)
inner_ms=$(field wall_ms <"$work/uncapped.txt" | median)
uncapped_step=$(field step_us_mean <"$work/uncapped.txt" | median)
paced_ratio=$(field 'frames\/floor' <"$work/paced.txt" | median)
paced_frames=$(field frames <"$work/paced.txt" | median)
paced_step=$(field step_us_mean <"$work/paced.txt" | median)
paced_p50=$(field step_us_p50 <"$work/paced.txt" | median)
paced_p99=$(field step_us_p99 <"$work/paced.txt" | median)
paced_max=$(field step_us_max <"$work/paced.txt" | median)
idle_step=$(field idle_us_mean <"$work/paced.txt" | median)
idle_p50=$(field idle_us_p50 <"$work/paced.txt" | median)
idle_p99=$(field idle_us_p99 <"$work/paced.txt" | median)
idle_max=$(field idle_us_max <"$work/paced.txt" | median)
paced_pump=$(field pump_us_mean <"$work/paced.txt" | median)
next=$(field done_by_next_update <"$work/update.txt")
worst=$(field worst_frames <"$work/update.txt")

printf '1000 GETs of 64 KiB, 12 at a time, one loopback server\n'
printf 'uncapped, whole processes, %d paired rounds (medians):\n' "$rounds"
printf '  curl --parallel --parallel-max 12 : %8.1f ms\n' "$curl_ms"
printf '  fg_net, 12 frame-stepped tasks    : %8.1f ms  (first request to last byte: %.1f ms)\n' \
  "$ours_ms" "$inner_ms"
printf '  ratio ours/curl (median of pairs) : %8.2f  (target <= 1.20)\n' "$ratio"
printf '  main thread per frame             : %8.2f us mean\n' "$uncapped_step"
printf '60 fps, 3 runs of 3 rounds (medians):\n'
printf '  frames                            : %8s  (floor 84)\n' "$paced_frames"
printf '  frames / floor                    : %8.3f  (target <= 1.15)\n' "$paced_ratio"
printf '  main thread per frame (Step)      : %8.1f us mean, %.1f p50, %.1f p99, %.1f max (target < 50)\n' \
  "$paced_step" "$paced_p50" "$paced_p99" "$paced_max"
printf '    baseline frame without requests : %8.1f us mean, %.1f p50, %.1f p99, %.1f max\n' \
  "$idle_step" "$idle_p50" "$idle_p99" "$idle_max"
printf '    of which the client (Pump)      : %8.2f us mean\n' "$paced_pump"
printf 'small GET sent during Update at 60 fps:\n'
printf '  done by the next Update           : %s of 60 (worst %s frames)\n' "$next" "$worst"
