#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the table of a bench/run.sh run from its raw results: bench/report.sh RESULTS_DIR
set -euo pipefail
results=$1
displays=()
for display in offscreen xcb; do
  if [ -f "$results/$display-startup.json" ]; then displays+=("$display"); fi
done

# Median of the numbers in a file, one a line.
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# hyperfine's median start-up of a command, in ms.
startup_ms() { jq -r --arg c "$2" '.results[] | select(.command == $c) | .median * 1000' "$1"; }
# hyperfine's mean processor time (user and system) of a command, in ms. Pauses take none.
cpu_ms() { jq -r --arg c "$2" '.results[] | select(.command == $c) | (.user + .system) * 1000' "$1"; }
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
# Targets: the start-up less the link's own pauses (which the protocol requires) within 2.0x of
# the minimal program's; peak memory within 1.3x of the minimal program's on each display.
printf '%-50s %10s %10s %8s %8s %5s\n' "Start-up (median)" "Trimwerk" "minimal" "ratio" "target" "met"
for display in "${displays[@]}"; do
  json="$results/$display-startup.json"
  t=$(startup_ms "$json" trimwerk)
  m=$(startup_ms "$json" minimal)
  ratio=$(awk -v t="$t" -v m="$m" 'BEGIN { printf "%.2f", t / m }')
  printf '%-50s %8.1fms %8.1fms %7sx\n' "$display: start to shown window" "$t" "$m" "$ratio"
  net=$(awk -v t="$t" -v f="$floor_connect" 'BEGIN { print t - f }')
  exact=$(awk -v t="$net" -v m="$m" 'BEGIN { print t / m }')
  ratio=$(awk -v r="$exact" 'BEGIN { printf "%.2f", r }')
  printf '%-50s %8.1fms %8.1fms %7sx %7sx %5s\n' \
    "$display: same, less the ${floor_connect%.*} ms of link pauses" "$net" "$m" "$ratio" 2.0 \
    "$(yes_no "$exact" 2.0)"
  t=$(cpu_ms "$json" trimwerk)
  m=$(cpu_ms "$json" minimal)
  ratio=$(awk -v t="$t" -v m="$m" 'BEGIN { printf "%.2f", t / m }')
  printf '%-50s %8.1fms %8.1fms %7sx\n' "$display: processor time (user + system, mean)" "$t" "$m" \
    "$ratio"
done
echo
printf '%-50s %10s %10s %8s %8s %5s\n' "Peak memory (median max RSS)" "Trimwerk" "minimal" "ratio" \
  "target" "met"
for display in "${displays[@]}"; do
  t=$(median "$results/$display-trimwerk-rss.txt")
  m=$(median "$results/$display-minimal-rss.txt")
  exact=$(awk -v t="$t" -v m="$m" 'BEGIN { print t / m }')
  ratio=$(awk -v r="$exact" 'BEGIN { printf "%.3f", r }')
  printf '%-50s %7.1fMiB %7.1fMiB %7sx %7sx %5s\n' "$display" \
    "$(awk -v k="$t" 'BEGIN { print k / 1024 }')" "$(awk -v k="$m" 'BEGIN { print k / 1024 }')" \
    "$ratio" 1.3 "$(yes_no "$exact" 1.3)"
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
  printf '%-50s %21s %8.3fms\n' "  of which the sleeps overran" "" \
    "$(counter "$name" sleep_overrun_ms)"
done
for run in "connectToPopulatedFields/talon_ext_link_work_only/real_time|connect, link work only (no sleep)" \
  "storeBlock/talon_ext_link_work_only/real_time|store, link work only (no sleep)"; do
  printf '%-50s %8.1fus\n' "${run#*|}" "$(counter "${run%%|*}" real_time)"
done
