#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Trimwerk for Windows (scripts/build-windows.sh, same arguments) and runs every Windows
# test program under wine, each program once, in a fresh wine prefix of its own without a
# display. Exits non-zero when the build or any test fails.
#   scripts/test-windows.sh [--no-qt] [TARGET...]
# TARGETs build and run only those test programs.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"

bash "$repo/scripts/build-windows.sh" "$@"

targets=()
for argument in "$@"; do
  case "$argument" in
    -*) ;;
    *) targets+=("$argument") ;;
  esac
done

# A prefix is some 700 MB and made in seconds: one per run, removed afterwards.
prefix=$(mktemp -d "${TMPDIR:-/tmp}/trimwerk-wine.XXXXXX")
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$prefix"' EXIT
export WINEPREFIX=$prefix WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY
wineboot -i >/dev/null 2>&1

selection=()
if [ ${#targets[@]} -gt 0 ]; then
  pattern=$(IFS='|'; echo "${targets[*]}")
  selection=(-R "^(${pattern})(\\.|\$)")
fi
ctest --preset windows -j 2 "${selection[@]}"
