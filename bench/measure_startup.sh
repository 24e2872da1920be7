#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up time and peak memory of Trimwerk in demonstration mode and of the minimal Qt program,
# on one display, side by side: bench/measure_startup.sh PLATFORM OUT_DIR RUNS TRIMWERK MINIMAL
#   PLATFORM  the Qt platform plugin (offscreen, or xcb inside xvfb-run)
#   OUT_DIR   where hyperfine's JSON and the peak-memory samples go
# Both programs quit once their window is shown (--quit-after-shown). bench/run.sh calls
# this once per display.
set -euo pipefail
platform=$1
out=$2
runs=$3
trimwerk=$4
minimal=$5

export QT_QPA_PLATFORM="$platform"
runtime="$(mktemp -d)"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"

# Check that both start and quit on this display before timing them.
for program in "$trimwerk --demo talon-ext --quit-after-shown" "$minimal --quit-after-shown"; do
  if ! timeout 20 $program >/dev/null 2>"$out/$platform.stderr"; then
    echo "bench: '$program' did not start and quit on the $platform platform:" >&2
    cat "$out/$platform.stderr" >&2
    exit 1
  fi
done

# Time: start to exit, no shell in between, after warm-up runs that fill the file caches.
hyperfine --shell=none --warmup 5 --runs "$runs" --style basic \
  --export-json "$out/$platform-startup.json" \
  --command-name trimwerk "$trimwerk --demo talon-ext --quit-after-shown" \
  --command-name minimal "$minimal --quit-after-shown" >"$out/$platform-hyperfine.txt"

# Peak resident memory in KiB, one sample per run.
rss_runs=$(( runs < 10 ? runs : 10 ))
for name in trimwerk minimal; do
  : >"$out/$platform-$name-rss.txt"
  for _ in $(seq "$rss_runs"); do
    if [ "$name" = trimwerk ]; then
      /usr/bin/time -f %M -a -o "$out/$platform-$name-rss.txt" "$trimwerk" --demo talon-ext --quit-after-shown
    else
      /usr/bin/time -f %M -a -o "$out/$platform-$name-rss.txt" "$minimal" --quit-after-shown
    fi
  done
done
