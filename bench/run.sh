#!/usr/bin/env bash
# Trimwerk's performance, side by side in one run, with a table at the end:
#   1. start-up to the first shown, populated window in demonstration mode, against a minimal Qt
#      Widgets program that shows one window (offscreen, and under Xvfb when xvfb-run is there);
#   2. the peak memory of both;
#   3. in-process, the connection to populated fields and a store, against the pauses the
#      protocol asks for.
# Usage: bash bench/run.sh [STARTUP_RUNS]   (default 30 runs per program and display)
# Figures and raw results go to build/bench/results/; docs/performance.md explains them.
set -euo pipefail
runs=${1:-30}
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh" bench

build="$root/build/bench"
results="$build/results"
# The release preset with the benchmarks and without the test suite, in its own build folder.
# g++ 12 at -O3 reports a false -Wrestrict inside std::string's operator+ (GCC bug 105651): it
# stays a warning here, so that the measured program is built exactly as the release preset does.
cmake --preset release -B "$build" -DTRIMWERK_WITH_BENCHMARKS=ON -DTRIMWERK_WITH_TESTS=OFF \
  -DCMAKE_CXX_FLAGS=-Wno-error=restrict >/dev/null
cmake --build "$build" -j2 --target trimwerk trimwerk_link_bench minimal_qt_window
trimwerk="$build/src/app/trimwerk"
minimal="$build/bench/minimal_qt/minimal_qt_window"
link_bench="$build/bench/trimwerk_link_bench"

rm -rf "$results"
mkdir -p "$results"
{
  echo "date: $(date -u '+%Y-%m-%d %H:%M UTC')"
  echo "cpu: $(nproc) x $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
  echo "load average before the run: $(cut -d' ' -f1-3 /proc/loadavg)"
  echo "qt: $(pkg-config --modversion Qt6Widgets 2>/dev/null || echo unknown)"
  echo "compiler: $(c++ --version | head -1)"
} >"$results/machine.txt"

echo "== start-up and peak memory, offscreen ($runs runs each)"
bash "$root/bench/measure_startup.sh" offscreen "$results" "$runs" "$trimwerk" "$minimal"
displays=(offscreen)
if command -v xvfb-run >/dev/null; then
  echo "== start-up and peak memory, Xvfb ($runs runs each)"
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    bash "$root/bench/measure_startup.sh" xcb "$results" "$runs" "$trimwerk" "$minimal"
  displays+=(xcb)
else
  echo "== xvfb-run not found: no start-up figures under Xvfb"
fi

echo "== connect and store against the protocol's pauses (about a minute)"
"$link_bench" --benchmark_repetitions=5 --benchmark_out="$results/link.json" \
  --benchmark_out_format=json >"$results/link.txt" 2>"$results/link.stderr"

# --- the table ---

# Median of the numbers in a file, one a line.
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# hyperfine's median start-up of a command, in ms.
startup_ms() { jq -r --arg c "$2" '.results[] | select(.command == $c) | .median * 1000' "$1"; }
# A median counter of a Google Benchmark run.
counter() {
  jq -r --arg n "$1_median" --arg k "$2" '.benchmarks[] | select(.name == $n) | .[$k]' \
    "$results/link.json"
}
yes_no() { awk -v v="$1" -v t="$2" 'BEGIN { print (v <= t) ? "yes" : "NO" }'; }

floor_connect=$(counter "connectToPopulatedFields/talon_ext/min_time:1.000/real_time" floor_ms)

echo
cat "$results/machine.txt"
echo
printf '%-50s %10s %10s %8s %8s %5s\n' "Start-up (median)" "Trimwerk" "minimal" "ratio" "target" "met"
for display in "${displays[@]}"; do
  json="$results/$display-startup.json"
  t=$(startup_ms "$json" trimwerk)
  m=$(startup_ms "$json" minimal)
  ratio=$(awk -v t="$t" -v m="$m" 'BEGIN { printf "%.2f", t / m }')
  printf '%-50s %8.1fms %8.1fms %7sx %7sx %5s\n' "$display: start to shown window" "$t" "$m" \
    "$ratio" 1.3 "$(yes_no "$ratio" 1.3)"
  net=$(awk -v t="$t" -v f="$floor_connect" 'BEGIN { print t - f }')
  ratio=$(awk -v t="$net" -v m="$m" 'BEGIN { printf "%.2f", t / m }')
  printf '%-50s %8.1fms %8.1fms %7sx %7sx %5s\n' \
    "$display: same, less the ${floor_connect%.*} ms of link pauses" "$net" "$m" "$ratio" 1.3 \
    "$(yes_no "$ratio" 1.3)"
done
echo
printf '%-50s %10s %10s %8s\n' "Peak memory (median max RSS)" "Trimwerk" "minimal" "ratio"
for display in "${displays[@]}"; do
  t=$(median "$results/$display-trimwerk-rss.txt")
  m=$(median "$results/$display-minimal-rss.txt")
  printf '%-50s %7.1fMiB %7.1fMiB %7.2fx\n' "$display" "$(awk -v k="$t" 'BEGIN { print k / 1024 }')" \
    "$(awk -v k="$m" 'BEGIN { print k / 1024 }')" "$(awk -v t="$t" -v m="$m" 'BEGIN { print t / m }')"
done
echo
printf '%-50s %10s %10s %10s %8s %5s\n' "Link against its floor (median of 5)" "measured" "floor" \
  "overhead" "" "met"
for run in "connectToPopulatedFields/talon_ext/min_time:1.000/real_time|connect, talon-ext (92 bytes)" \
  "connectToPopulatedFields/talon/min_time:1.000/real_time|connect, talon (80 bytes)" \
  "storeBlock/talon_ext/iterations:2/real_time|store, talon-ext (92 bytes)" \
  "storeBlock/talon/iterations:2/real_time|store, talon (80 bytes)"; do
  name=${run%%|*}
  measured=$(counter "$name" measured_ms)
  floor=$(counter "$name" floor_ms)
  overhead=$(counter "$name" overhead_ms)
  pct=$(counter "$name" overhead_pct)
  printf '%-50s %8.2fms %8.2fms %8.3fms %7.3f%% %5s\n' "${run#*|}" "$measured" "$floor" \
    "$overhead" "$pct" "$(yes_no "$pct" 2)"
  printf '%-50s %30s %8.3fms\n' "  of which the sleeps overran" "" \
    "$(counter "$name" sleep_overrun_ms)"
done
for run in "connectToPopulatedFields/talon_ext_link_work_only/real_time|connect, link work only (no sleep)" \
  "storeBlock/talon_ext_link_work_only/real_time|store, link work only (no sleep)"; do
  printf '%-50s %8.1fus\n' "${run#*|}" "$(counter "${run%%|*}" real_time)"
done
echo
echo "Raw results: $results"
