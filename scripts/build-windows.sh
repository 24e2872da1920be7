#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds Trimwerk for 64-bit Windows into build/windows with Debian's mingw-w64 (the
# `windows` preset). Installs what it needs, builds GoogleTest for Windows and stages the
# header-only libraries into build/windows-deps, and builds the window program as well with the
# per-machine Windows Qt (scripts/build-qt-windows.sh, which builds it first when it is missing).
#   scripts/build-windows.sh [--no-qt] [TARGET...]
# --no-qt leaves the window program and its tests out; TARGETs build only those.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"
# shellcheck source-path=SCRIPTDIR source=lib/windows-env.sh
. "$repo/scripts/lib/windows-env.sh"

with_qt=1
targets=()
for argument in "$@"; do
  case "$argument" in
    --no-qt) with_qt=0 ;;
    -*)
      echo "build-windows.sh: unknown option '$argument' (--no-qt)" >&2
      exit 2
      ;;
    *) targets+=("$argument") ;;
  esac
done

bash "$repo/scripts/install-deps.sh" windows

toolchain=$repo/cmake/mingw-w64-x86_64.cmake
deps=$repo/build/windows-deps
staging=$deps/prefix

# GoogleTest from Debian's source and the header-only libraries, staged once per clone and again
# when Debian's packages, the compiler or the toolchain file change.
deps_hash() {
  {
    dpkg-query -W -f='${Package} ${Version}\n' googletest libgtest-dev nlohmann-json3-dev \
      libcli11-dev g++-mingw-w64-x86-64-posix
    cat "$toolchain"
  } | sha256sum | cut -d ' ' -f 1
}
stage_dependencies() {
  local wanted
  wanted=$(deps_hash)
  if [ -f "$deps/stamp" ] && [ "$(cat "$deps/stamp")" = "$wanted" ]; then
    return
  fi
  echo "Staging GoogleTest, nlohmann-json and CLI11 for Windows in $deps"
  rm -rf "$deps"
  mkdir -p "$deps"
  if ! {
    cmake -S /usr/src/googletest -B "$deps/googletest" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$staging" &&
      nice -n 10 cmake --build "$deps/googletest" -j 2 &&
      cmake --install "$deps/googletest"
  } >"$deps/googletest.log" 2>&1; then
    tail -n 30 "$deps/googletest.log" >&2
    exit 1
  fi
  rm -rf "$deps/googletest"
  # The header-only libraries: links to Debian's headers, never the whole Linux /usr/include
  # (its C headers break the Windows ones), and copies of their CMake files, which find the
  # headers relative to where they are.
  mkdir -p "$staging/include" "$staging/share/cmake"
  ln -s /usr/include/nlohmann "$staging/include/nlohmann"
  ln -s /usr/include/CLI "$staging/include/CLI"
  cp -r /usr/share/cmake/nlohmann_json /usr/share/cmake/CLI11 "$staging/share/cmake/"
  echo "$wanted" >"$deps/stamp"
}
stage_dependencies

# A compiler cache shared by every clone on this machine: paths below the clone count as relative.
if command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR="$PWD"
fi

prefixes=$staging
qt_options=(-DTRIMWERK_WITH_QT=OFF)
if [ "$with_qt" -eq 1 ]; then
  bash "$repo/scripts/build-qt-windows.sh"
  # The window's artwork is packed at build time by a tool that has to run here: a native build
  # of it, with Debian's Qt.
  host=$repo/build/windows-host-tools
  cmake -S "$repo" -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRIMWERK_WITH_TESTS=OFF \
    >/dev/null
  cmake --build "$host" -j 2 --target trimwerk_artwork_pack
  prefixes="$staging;$TRIMWERK_QT_WINDOWS_PREFIX"
  qt_options=(
    -DTRIMWERK_WITH_QT=ON
    -DQT_HOST_PATH="$TRIMWERK_QT_HOST_PATH"
    -DQT_HOST_PATH_CMAKE_DIR="$TRIMWERK_QT_HOST_CMAKE_DIR"
    -DTRIMWERK_HOST_ARTWORK_PACK="$host/src/ui/qt/trimwerk_artwork_pack"
  )
fi
cmake --preset windows -DCMAKE_PREFIX_PATH="$prefixes" "${qt_options[@]}" >/dev/null
build=(cmake --build --preset windows -j 2)
if [ ${#targets[@]} -gt 0 ]; then build+=(--target "${targets[@]}"); fi
"${build[@]}"

# The programs carry the C++ runtime inside: no compiler DLL may be among their imports.
status=0
while IFS= read -r -d '' program; do
  if x86_64-w64-mingw32-objdump -p "$program" |
    grep -Eiq 'DLL Name: (libstdc\+\+|libgcc|libwinpthread)'; then
    echo "build-windows.sh: ${program#"$repo"/} needs a compiler DLL (not linked statically)" >&2
    status=1
  fi
done < <(find "$repo/build/windows" -name '*.exe' -print0)
exit $status
