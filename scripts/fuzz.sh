#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the report-descriptor fuzzer (clang, libFuzzer, AddressSanitizer, UBSan) and runs it for
# a bounded time, starting from the seed descriptors: scripts/fuzz.sh [SECONDS] (default 20).
# A finding is written to build/fuzz/findings/ and makes the script fail.
set -euo pipefail
seconds=${1:-20}
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" fuzz
cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

findings="$root/build/fuzz/findings"
corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT
mkdir -p "$findings"
# New inputs go to the scratch corpus; the seeds in the tree stay as they are.
"$root/build/fuzz/tests/hid/fuzz/report_descriptor_fuzzer" \
  -max_total_time="$seconds" -max_len=4096 -timeout=5 -print_final_stats=1 \
  -artifact_prefix="$findings/" "$corpus" "$root/tests/hid/fuzz/seeds"
