#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Trimwerk's performance, side by side in one run, with tables and the verdicts at the end:
#   1. start-up to the first shown, populated window in demonstration mode, against a minimal Qt
#      Widgets program that shows one window (offscreen, and under Xvfb when xvfb-run is there);
#   2. the peak memory of both;
#   3. in-process, the connection to populated fields and a store as "Store adjustments" runs it,
#      against the pauses the protocol asks for;
#   4. where the start-up's work goes: instructions per phase of both programs (callgrind).
# Usage: bash bench/run.sh [STARTUP_RUNS]   (default 30 runs per program and display; 5 make a
# short run that checks the benchmarks work, with figures too noisy to judge by)
# Figures and raw results go to build/bench/results/; docs/performance.md explains them. Exits 1
# when a benchmark failed; the verdicts do not change the exit status.
set -euo pipefail
runs=${1:-30}
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh" bench

build="$root/build/bench"
results="$build/results"
# The release preset with the benchmarks and without the test suite, in its own build folder.
cmake --preset release -B "$build" -DTRIMWERK_WITH_BENCHMARKS=ON -DTRIMWERK_WITH_TESTS=OFF >/dev/null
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
if command -v xvfb-run >/dev/null; then
  echo "== start-up and peak memory, Xvfb ($runs runs each)"
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    bash "$root/bench/measure_startup.sh" xcb "$results" "$runs" "$trimwerk" "$minimal"
else
  echo "== xvfb-run not found: no start-up figures under Xvfb"
fi

echo "== connect and store against the protocol's pauses (about a minute)"
# The store's backups go to a temporary folder on the disk the build is on, where the flush to
# disk costs what it costs in a user's home, not on a memory file system such as /tmp may be.
mkdir -p "$build/tmp"
TMPDIR="$build/tmp" "$link_bench" --benchmark_repetitions=5 --benchmark_out="$results/link.json" \
  --benchmark_out_format=json >"$results/link.txt" 2>"$results/link.stderr"
# A sequence that did not end as it should (no populated fields, no confirmation) has no figures.
failed=$(jq -r '.benchmarks[] | select(.error_occurred) | "\(.name): \(.error_message)"' \
  "$results/link.json" | sort -u)
if [ -n "$failed" ]; then
  echo "bench: the link benchmarks failed:" >&2
  echo "$failed" >&2
  exit 1
fi

bash "$root/bench/report.sh" "$results"
echo
bash "$root/bench/profile_startup.sh" "$results" "$trimwerk" "$minimal"
echo
echo "Targets (what a user waits for) and bounds (regressions of the start-up's work):"
cat "$results/verdicts.txt"
echo "load average after the run: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "Raw results: $results"
