#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the tables of a bench/run.sh run from its raw results, and writes one verdict line per
# target and bound to RESULTS_DIR/verdicts.txt: bench/report.sh RESULTS_DIR
# The targets and why they are what they are: docs/performance.md.
set -euo pipefail
results=$1
displays=()
for display in offscreen xcb; do
  if [ -f "$results/$display-startup.json" ]; then displays+=("$display"); fi
done

# The targets (what a user waits for) and the bounds (regressions of the start-up's work).
startup_target=1.05  # start to shown window: at most this times (minimal program + link pauses)
store_target_pct=2   # a store: within this much of its floor
memory_bound=1.4     # peak memory: at most this times the minimal program's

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
holds() { awk -v v="$1" -v t="$2" 'BEGIN { print (v <= t) ? "yes" : "NO" }'; }
verdict() { printf '%-62s %s\n' "$1" "$2" >>"$results/verdicts.txt"; }

: >"$results/verdicts.txt"
# The link's own pauses before the window can be populated, as the connect benchmark counted them.
link_pauses=$(counter "connectToPopulatedFields/talon_ext/min_time:1.000/real_time" floor_ms)

echo
cat "$results/machine.txt"
echo
printf '%-46s %10s %10s %10s %7s %7s %5s\n' "Start-up (median)" "Trimwerk" "minimal" "floor" \
  "ratio" "target" "holds"
for display in "${displays[@]}"; do
  json="$results/$display-startup.json"
  t=$(startup_ms "$json" trimwerk)
  m=$(startup_ms "$json" minimal)
  # The floor: what the minimal program takes to show a window, and the pauses the adapter needs.
  floor=$(awk -v m="$m" -v p="$link_pauses" 'BEGIN { print m + p }')
  exact=$(awk -v t="$t" -v f="$floor" 'BEGIN { print t / f }')
  ratio=$(awk -v r="$exact" 'BEGIN { printf "%.3f", r }')
  ok=$(holds "$exact" "$startup_target")
  printf '%-46s %8.1fms %8.1fms %8.1fms %6sx %6sx %5s\n' "$display: start to shown, populated window" \
    "$t" "$m" "$floor" "$ratio" "$startup_target" "$ok"
  verdict "target: $display start to shown window <= ${startup_target}x floor" "$ratio x: $ok"
  t=$(cpu_ms "$json" trimwerk)
  m=$(cpu_ms "$json" minimal)
  ratio=$(awk -v t="$t" -v m="$m" 'BEGIN { printf "%.2f", t / m }')
  printf '%-46s %8.1fms %8.1fms %10s %6sx\n' "$display: processor time (user + system, mean)" \
    "$t" "$m" "" "$ratio"
done
printf '%s\n' "  floor = the minimal program's start to shown window + the link's ${link_pauses%.*} ms of pauses"
echo
printf '%-46s %10s %10s %10s %7s %7s %5s\n' "Peak memory (median max RSS)" "Trimwerk" "minimal" "" \
  "ratio" "bound" "holds"
for display in "${displays[@]}"; do
  t=$(median "$results/$display-trimwerk-rss.txt")
  m=$(median "$results/$display-minimal-rss.txt")
  exact=$(awk -v t="$t" -v m="$m" 'BEGIN { print t / m }')
  ratio=$(awk -v r="$exact" 'BEGIN { printf "%.3f", r }')
  ok=$(holds "$exact" "$memory_bound")
  printf '%-46s %7.1fMiB %7.1fMiB %10s %6sx %6sx %5s\n' "$display" \
    "$(awk -v k="$t" 'BEGIN { print k / 1024 }')" "$(awk -v k="$m" 'BEGIN { print k / 1024 }')" \
    "" "$ratio" "$memory_bound" "$ok"
  verdict "bound: $display peak memory <= ${memory_bound}x minimal" "$ratio x: $ok"
done
echo
printf '%-46s %10s %10s %10s %7s %7s %5s\n' "Link against its floor (median of 5)" "measured" "floor" \
  "overhead" "" "target" "holds"
for run in "connectToPopulatedFields/talon_ext/min_time:1.000/real_time|connect, talon-ext (92 bytes)|" \
  "connectToPopulatedFields/talon/min_time:1.000/real_time|connect, talon (80 bytes)|" \
  "storeBlock/talon_ext/iterations:2/real_time|store, talon-ext (92 bytes)|$store_target_pct" \
  "storeBlock/talon/iterations:2/real_time|store, talon (80 bytes)|$store_target_pct"; do
  IFS='|' read -r name label target <<<"$run"
  measured=$(counter "$name" measured_ms)
  floor=$(counter "$name" floor_ms)
  overhead=$(counter "$name" overhead_ms)
  pct=$(counter "$name" overhead_pct)
  if [ -n "$target" ]; then
    ok=$(holds "$pct" "$target")
    printf '%-46s %8.2fms %8.2fms %8.3fms %6.2f%% %6s%% %5s\n' "$label" "$measured" "$floor" \
      "$overhead" "$pct" "$target" "$ok"
    verdict "target: $label within ${target}% of its floor" \
      "$(awk -v p="$pct" 'BEGIN { printf "%+.2f%%", p }'): $ok"
  else
    printf '%-46s %8.2fms %8.2fms %8.3fms %6.2f%%\n' "$label" "$measured" "$floor" "$overhead" "$pct"
  fi
  printf '%-46s %21s %8.3fms\n' "  of which the sleeps overran" "" \
    "$(counter "$name" sleep_overrun_ms)"
done
for run in "connectToPopulatedFields/talon_ext_link_work_only/real_time|connect, link work only (no sleep)" \
  "storeBlock/talon_ext_link_work_only/iterations:20/real_time|store, link and backup work only (no sleep)"; do
  printf '%-46s %8.1fus\n' "${run#*|}" "$(counter "${run%%|*}" real_time)"
done
