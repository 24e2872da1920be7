# SPDX-License-Identifier: GPL-3.0-or-later
# Cross compiling for 64-bit Windows with Debian's mingw-w64 (the posix thread model, which
# std::thread and std::mutex need). Used by the `windows` preset and by scripts/build-qt-windows.sh.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TRIMWERK_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TRIMWERK_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TRIMWERK_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TRIMWERK_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${TRIMWERK_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${TRIMWERK_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries, headers and CMake packages come only from the mingw tree and from the folders a
# build names in CMAKE_PREFIX_PATH (the Windows Qt, the staged test and header-only libraries),
# each of them a root of its own; never from the Linux /usr. Programs (moc, rcc, uic, wine) come
# from the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${TRIMWERK_MINGW_TRIPLET})
foreach(prefix IN LISTS CMAKE_PREFIX_PATH)
  list(APPEND CMAKE_FIND_ROOT_PATH "${prefix}")
endforeach()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config would otherwise hand out the Linux hidapi and libudev.
set(ENV{PKG_CONFIG_LIBDIR} /usr/${TRIMWERK_MINGW_TRIPLET}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
