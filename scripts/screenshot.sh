#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Captures Trimwerk's window to a PNG under Xvfb:  scripts/screenshot.sh [FILE] [OPTIONS...]
# FILE defaults to docs/screenshot.png; OPTIONS default to "--demo talon-ext".
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
file="$(realpath -m "${1:-$root/docs/screenshot.png}")"
shift || true
[ $# -gt 0 ] || set -- --demo talon-ext
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" release >/dev/null
runtime_dir="$(mktemp -d)"
trap 'rm -rf "$runtime_dir"' EXIT
XDG_RUNTIME_DIR="$runtime_dir" \
  xvfb-run -a -s "-screen 0 1280x800x24" "$root/build/release/src/app/trimwerk" --screenshot "$file" "$@"
