#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds one preset (debug, release or asan): scripts/build.sh PRESET
set -euo pipefail
preset=${1:-debug}
cd "$(dirname "$0")/.."
# A compiler cache shared by every clone on this machine: paths below the clone count as relative.
if command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR="$PWD"
fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
