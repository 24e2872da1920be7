#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes src/app/startup-order.txt: the functions of the program that its start-up runs, as the
# linker names them, most work first. The release link lays them out side by side, so start-up
# touches (and keeps in memory) few of the binary's pages. Run it again after larger changes to
# what start-up does; names that have gone are skipped by the linker, new ones just lie elsewhere.
#   bench/startup_order.sh [TRIMWERK]   (default: build/bench/src/app/trimwerk from bench/run.sh)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
trimwerk="$(realpath "${1:-$root/build/bench/src/app/trimwerk}")"
out="$root/src/app/startup-order.txt"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work" \
  valgrind --tool=callgrind --demangle=no --callgrind-out-file="$work/callgrind" \
  "$trimwerk" --demo talon-ext --quit-after-shown >/dev/null 2>"$work/log"
# Written beside, then moved into place: a failed run leaves the list as it was.
{
  echo "# The functions trimwerk's start-up runs, most work first (bench/startup_order.sh)."
  callgrind_annotate --inclusive=yes --threshold=100 "$work/callgrind" 2>/dev/null |
    grep -F "[$trimwerk]" |
    sed -E 's/^ *[0-9,]+ *\( *[0-9.]+%\) *//; s/ \[.*$//; s/^[^:]*:([_A-Za-z])/\1/' |
    grep -E '^_Z|^main$'
} >"$work/order"
mv "$work/order" "$out"
echo "$(($(wc -l <"$out") - 1)) functions written to $out"
