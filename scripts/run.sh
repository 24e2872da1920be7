#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the release preset and runs Trimwerk with the given options,
# for example:  scripts/run.sh --demo talon-ext   (without --demo it looks for a real adapter).
# On a machine without a display it runs the program under Xvfb, saves a screenshot of its window
# and prints where.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" release
binary="$root/build/release/src/app/trimwerk"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$binary" "$@"
fi

echo "No display: running Trimwerk under Xvfb to take a screenshot of its window."
runtime_dir="$(mktemp -d)"
trap 'rm -rf "$runtime_dir"' EXIT
XDG_RUNTIME_DIR="$runtime_dir" \
  xvfb-run -a -s "-screen 0 1280x800x24" "$binary" --screenshot "$root/build/screenshot.png" "$@"
