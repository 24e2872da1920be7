# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash disable=SC2034  # the variables are for the scripts that source this
# Sourced by the Windows build scripts: where the per-machine Windows Qt lives and what it is.
# The Qt for Windows is built once per machine, outside any clone, and reused by every clone.

# Debian's host tools (moc, rcc, uic) build the Windows Qt and every project that uses it, so the
# Windows Qt has to be the version of qt6-base-dev-tools.
TRIMWERK_QT_WINDOWS_VERSION=6.4.2

TRIMWERK_QT_WINDOWS=${TRIMWERK_QT_WINDOWS:-${XDG_CACHE_HOME:-$HOME/.cache}/trimwerk/qt-${TRIMWERK_QT_WINDOWS_VERSION}-mingw64}
# The installed Qt; its lib/cmake/Qt6/qt.toolchain.cmake names the toolchain file below, so that
# file stays at this place for as long as the cache is used.
TRIMWERK_QT_WINDOWS_PREFIX=$TRIMWERK_QT_WINDOWS/prefix
TRIMWERK_QT_WINDOWS_TOOLCHAIN=$TRIMWERK_QT_WINDOWS/toolchain/mingw-w64-x86_64.cmake
# Holds the hash of the version and options the prefix was built with; written last.
TRIMWERK_QT_WINDOWS_STAMP=$TRIMWERK_QT_WINDOWS/stamp

# Debian's host Qt, which the cross-built Qt and our Windows build take their tools from.
TRIMWERK_QT_HOST_PATH=/usr
TRIMWERK_QT_HOST_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
