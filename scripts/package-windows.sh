#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Windows packages from the Windows build (scripts/build-windows.sh) in
# build/windows/package/, one function per package:
#   trimwerk-cli-VERSION-win64.zip  trimwerk-cli.exe, README.txt, LICENSE.txt, cli.md,
#                                   cli.schema.json (the --json documents' schema)
#   trimwerk-VERSION-win64-setup.exe  the setup program (NSIS): both programs, the Qt DLLs and
#                                     plugins they load, README.txt and LICENSE.txt
#   trimwerk-VERSION-win64.zip        the same files, to run from a folder
# The last two only from a build with the window program (not --no-qt); packaging/
# windows_package.cmake holds their CPack settings.
# The last lines printed are the packages' paths.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=$repo/build/windows
out=$build/package

if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "package-windows.sh: no Windows build in $build; run scripts/build-windows.sh first" >&2
  exit 1
fi
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

# A program of the build; the build is not started from here (its options, --no-qt or not, are
# the builder's choice).
built_program() {
  local program=$build/$1
  if [ ! -f "$program" ]; then
    echo "package-windows.sh: $1 is not built; run scripts/build-windows.sh first" >&2
    exit 1
  fi
  echo "$program"
}

# Copies a text file with Windows line ends, so that every editor there shows its lines.
windows_text() {
  sed 's/\r*$/\r/' "$1" >"$2"
}

# The zip of a folder's contents, the folder's name its top level (as Windows' "Extract all"
# makes it). cmake's own archiver: no zip program needed.
zip_folder() {
  local folder=$1 zip=$2
  rm -f "$zip"
  (cd "$(dirname "$folder")" && cmake -E tar cf "$zip" --format=zip "$(basename "$folder")")
}

package_cli_zip() {
  local name=trimwerk-cli-$version-win64
  local staging=$out/staging/$name
  rm -rf "$staging"
  mkdir -p "$staging"
  local program
  program=$(built_program src/cli/trimwerk-cli.exe)
  # Without the symbols the build keeps for debugging.
  x86_64-w64-mingw32-strip -o "$staging/trimwerk-cli.exe" "$program"
  windows_text "$repo/README.md" "$staging/README.txt"
  windows_text "$repo/LICENSE" "$staging/LICENSE.txt"
  windows_text "$repo/docs/cli.md" "$staging/cli.md"
  cp "$repo/docs/cli.schema.json" "$staging/cli.schema.json"
  zip_folder "$staging" "$out/$name.zip"
  rm -rf "$out/staging"
  echo "$out/$name.zip"
}

# The setup program and the zip of the window program, with CPack.
package_window() {
  if ! grep -q '^TRIMWERK_WITH_QT:BOOL=ON' "$build/CMakeCache.txt"; then
    echo "package-windows.sh: a build without the window program (--no-qt): no setup program" >&2
    return
  fi
  built_program src/app/trimwerk.exe >/dev/null
  local log=$out/cpack.log
  if ! {
    (cd "$build" && cpack -G NSIS -D CPACK_PACKAGE_FILE_NAME="trimwerk-$version-win64-setup") &&
      (cd "$build" && cpack -G ZIP)
  } >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    exit 1
  fi
  rm -rf "$out/_CPack_Packages" "$log"
  echo "$out/trimwerk-$version-win64-setup.exe"
  echo "$out/trimwerk-$version-win64.zip"
}

mkdir -p "$out"
package_cli_zip
package_window
