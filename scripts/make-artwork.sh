#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the artwork generator (tools/artwork, a project of its own) and writes the window's
# bitmaps and icons into src/res/images and the desktop's icons (PNG at every size, and SVG) into
# packaging/icons. Extra options go to the generator, for example
#   bash scripts/make-artwork.sh --mockup /tmp/mockup.png --icon-sheet /tmp/icons.png
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" artwork

build="$root/build/artwork"
cmake -S "$root/tools/artwork" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2

mkdir -p "$root/src/res/images" "$root/packaging/icons"
runtime="$(mktemp -d)"
trap 'rm -rf "$runtime"' EXIT
XDG_RUNTIME_DIR="$runtime" "$build/trimwerk-artwork" "$root/src/res/images" \
  --desktop-icons "$root/packaging/icons" "$@"
