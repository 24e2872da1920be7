#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Trimwerk for Windows (scripts/build-windows.sh, same arguments) and runs every Windows
# test program under wine, each program once, in a fresh wine prefix of its own without a
# display; then, on a virtual display, the window program's screenshot test once more through
# the Windows platform plugin, which draws a Windows user's window. Exits non-zero when the build
# or any test fails.
#   scripts/test-windows.sh [--no-qt] [TARGET...]
# TARGETs build and run only those test programs.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"
# shellcheck source=lib/wine-prefix.sh
source "$repo/scripts/lib/wine-prefix.sh"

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
trimwerk_make_wine_prefix

selection=()
if [ ${#targets[@]} -gt 0 ]; then
  pattern=$(IFS='|'; echo "${targets[*]}")
  selection=(-R "^(${pattern})(\\.|\$)")
fi
ctest --preset windows -j 2 "${selection[@]}"

# The window program drawn by the Windows platform plugin: its wine needs a display, so the
# prefix's wine server (started without one) ends first.
if [ -f build/windows/tests/app/app_tests.exe ] &&
  { [ ${#targets[@]} -eq 0 ] || [[ " ${targets[*]} " == *" app_tests "* ]]; }; then
  wineserver -k >/dev/null 2>&1 || true
  xvfb-run -a -s "-screen 0 1280x1024x24" \
    env TRIMWERK_TEST_PROGRAM_PLATFORM=windows GTEST_FILTER='ProgramScreenshot.*' \
    ctest --preset windows -R '^app_tests$' --output-on-failure
fi
