#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets (clang, libFuzzer, AddressSanitizer, UBSan) and runs each for a
# bounded time, starting from its seeds: scripts/fuzz.sh [SECONDS] (per target, default 20).
#   report_descriptor_fuzzer  the HID report-descriptor parser
#   demo_state_fuzzer         the --demo-state file's reader
#   unit_parsing_fuzzer       the two text parsers of the field editors
#   settings_file_fuzzer      whole settings files through their reader
#   strict_value_fuzzer       trimwerk-cli set's strict values through the settings rows
# A finding is written to build/fuzz/findings/ and makes the script fail.
set -euo pipefail
seconds=${1:-20}
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" fuzz
cd "$root"
if command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR="$PWD"
fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

findings="$root/build/fuzz/findings"
mkdir -p "$findings"
corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT

# target, its seeds, the longest input worth trying
run() {
  local target=$1 seeds=$2 max_len=$3
  mkdir -p "$corpus/$target"
  # New inputs go to the scratch corpus; the seeds in the tree stay as they are.
  "$(find "$root/build/fuzz/tests" -type f -name "$target" | head -n 1)" \
    -max_total_time="$seconds" -max_len="$max_len" -timeout=5 -print_final_stats=1 \
    -artifact_prefix="$findings/$target-" "$corpus/$target" "$seeds"
}
run report_descriptor_fuzzer "$root/tests/hid/fuzz/seeds" 4096
run demo_state_fuzzer "$root/tests/sim/fuzz/seeds" 4096
run unit_parsing_fuzzer "$root/tests/settings/fuzz/seeds" 130
run settings_file_fuzzer "$root/tests/settings/fuzz/settings-file-seeds" 16384
run strict_value_fuzzer "$root/tests/settings/fuzz/strict-value-seeds" 130
