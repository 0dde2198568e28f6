#!/usr/bin/env bash
# Compares our client's bulk fetch with the curl tool on the same loopback server, in one run:
# 1,000 GETs of 64 KiB, 12 in flight. Prints both medians (of 5) and the ratio ours / curl.
# Usage: bench/net/fetch-vs-curl.sh [BUILD_DIR]   (default build/bench, made by the bench preset)
set -euo pipefail

build=${1:-build/bench}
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

"$bin" --serve "$work/port" 300 &
server=$!
for _ in $(seq 1 500); do [[ -s "$work/port" ]] && break; sleep 0.01; done
[[ -s "$work/port" ]] || { echo "the bench server did not start" >&2; exit 1; }
base="http://127.0.0.1:$(cat "$work/port")"

for i in $(seq 0 999); do
  printf 'url = "%s/blob/%d"\noutput = "/dev/null"\n' "$base" "$i"
done >"$work/urls.cfg"

runs=()
for _ in 1 2 3 4 5; do
  start=$(date +%s%N)
  curl --parallel --parallel-max 12 --noproxy "*" -sS --no-progress-meter --fail -K "$work/urls.cfg" \
    2>"$work/curl.err" || { cat "$work/curl.err" >&2; exit 1; }
  end=$(date +%s%N)
  runs+=("$(( (end - start) / 1000 ))")
done
curl_us=$(printf '%s\n' "${runs[@]}" | sort -n | sed -n 3p)

ours_ms=$(FG_BENCH_SERVER="$base" "$bin" --benchmark_filter='BM_Fetch1000' \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=csv \
  2>/dev/null | awk -F, '/_median"?,/ { print $3 }')
[[ -n "$ours_ms" ]] || { echo "the benchmark gave no result" >&2; exit 1; }

awk -v ours="$ours_ms" -v curl_us="$curl_us" 'BEGIN {
  curl_ms = curl_us / 1000.0
  printf "1000 GETs of 64 KiB, 12 in flight (median of 5)\n"
  printf "  curl --parallel : %8.1f ms\n", curl_ms
  printf "  fg_net client   : %8.1f ms\n", ours
  printf "  ratio ours/curl : %8.2f (target <= 1.30)\n", ours / curl_ms
}'
