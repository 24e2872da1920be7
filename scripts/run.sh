#!/usr/bin/env bash
# Installs what is missing, builds the release preset and runs Trimwerk with the given options.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" release
exec "$root/build/release/src/app/trimwerk" "$@"
