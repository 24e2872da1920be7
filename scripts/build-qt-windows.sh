#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Qt's base module (Core, Gui, Widgets, Test and the Windows platform plugin) for 64-bit
# Windows from Debian's own source, once per machine, into a cache folder outside the clone:
#   ${TRIMWERK_QT_WINDOWS:-${XDG_CACHE_HOME:-$HOME/.cache}/trimwerk/qt-6.4.2-mingw64}
# A second run with the same version and options returns at once. The build runs at the lowest
# priority on two jobs (about 15 minutes on a 2-core machine) so that other work is not starved;
# TRIMWERK_QT_JOBS changes the job count.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source-path=SCRIPTDIR source=lib/windows-env.sh
. "$repo/scripts/lib/windows-env.sh"

version=$TRIMWERK_QT_WINDOWS_VERSION
cache=$TRIMWERK_QT_WINDOWS
prefix=$TRIMWERK_QT_WINDOWS_PREFIX
toolchain=$TRIMWERK_QT_WINDOWS_TOOLCHAIN
stamp=$TRIMWERK_QT_WINDOWS_STAMP
jobs=${TRIMWERK_QT_JOBS:-2}

# The configure options; the pitfalls behind them:
# - INPUT_opengl=no, not FEATURE_opengl=OFF: the latter leaves dynamic GL on and the Windows
#   platform plugin does not compile.
# - direct2d stays on, direct2d1_1 off: without direct2d the plugin lacks the DirectWrite font
#   database at link time.
# - tabletevent off: Debian's source has no wintab.
# - The host tools (moc, rcc, uic) are Debian's, under /usr; that Qt must stay installed.
options=(
  -DCMAKE_BUILD_TYPE=Release
  -DQT_HOST_PATH="$TRIMWERK_QT_HOST_PATH"
  -DQT_HOST_PATH_CMAKE_DIR="$TRIMWERK_QT_HOST_CMAKE_DIR"
  -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_sql=OFF
  -DFEATURE_network=OFF
  -DFEATURE_dbus=OFF
  -DINPUT_opengl=no
  -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF
  -DFEATURE_xml=OFF
  -DFEATURE_testlib=ON
  -DFEATURE_system_zlib=OFF
  -DFEATURE_system_png=OFF
  -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_freetype=OFF
  -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_doubleconversion=OFF
  -DFEATURE_jpeg=OFF
  -DFEATURE_direct2d1_1=OFF
  -DFEATURE_accessibility=ON
  -DFEATURE_tabletevent=OFF
)

# What the cached Qt depends on: the version, the options, the toolchain file and the compiler.
options_hash() {
  {
    echo "qtbase $version"
    printf '%s\n' "${options[@]}"
    cat "$repo/cmake/mingw-w64-x86_64.cmake"
    x86_64-w64-mingw32-g++-posix --version 2>/dev/null | head -n 1 || echo "no cross compiler"
  } | sha256sum | cut -d ' ' -f 1
}

# Taken before the build (again once the compiler is installed): the stamp must describe what
# this run builds with, even when the toolchain file changes while it runs.
wanted_hash=$(options_hash)

cache_is_current() {
  [ -f "$stamp" ] && [ -f "$prefix/lib/cmake/Qt6/qt.toolchain.cmake" ] &&
    [ "$(cat "$stamp")" = "$wanted_hash" ]
}

# The fast path: no package check, no lock, no network. The host's moc stands for its tools, which
# every build with this Qt needs.
if command -v x86_64-w64-mingw32-g++-posix >/dev/null && [ -x /usr/lib/qt6/libexec/moc ] &&
  cache_is_current; then
  echo "Qt $version for Windows: $prefix (cached)"
  exit 0
fi

bash "$repo/scripts/install-deps.sh" windows-qt
wanted_hash=$(options_hash)

host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
case "$host_version" in
  "$version"+* | "$version"-*) ;;
  *)
    echo "build-qt-windows.sh: the host Qt tools are $host_version, this script builds $version;" \
      "a Windows Qt has to match the host's moc, rcc and uic" >&2
    exit 1
    ;;
esac

mkdir -p "$cache"
# One build per cache at a time; a second run waits and then finds the cache current.
exec 9>"$cache/lock"
flock 9
if cache_is_current; then
  echo "Qt $version for Windows: $prefix (cached)"
  exit 0
fi

work=$cache/work
rm -rf "$work" "$prefix" "$stamp"
mkdir -p "$work" "$(dirname "$toolchain")"
trap 'rm -rf "$work"' EXIT
# The installed prefix's qt.toolchain.cmake includes this copy by its absolute path.
cp "$repo/cmake/mingw-w64-x86_64.cmake" "$toolchain"

# Debian's source, fetched through a private apt state: deb-src entries made from the system's
# Debian entries, lists and downloads under the work folder. The system's apt set-up is untouched.
apt_dir=$work/apt
mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  # deb822 stanzas of the Debian archive (debian, debian-security), with deb-src as their type.
  awk 'BEGIN { RS = ""; ORS = "" }
       $0 ~ /(^|\n)Types:[ \t]*([^\n]*[ \t])?deb([ \t]|\n|$)/ &&
       $0 ~ /(^|\n)URIs:[^\n]*\/debian(-security)?\/?([ \t]|\n|$)/ {
         n = split($0, line, "\n")
         for (i = 1; i <= n; i++) {
           if (line[i] ~ /^Types:/) line[i] = "Types: deb-src"
           print line[i] "\n"
         }
         print "\n"
       }' "$f" >>"$apt_dir/parts/debian-src.sources"
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  sed -En 's@^[[:space:]]*deb[[:space:]]+(\[[^]]*\][[:space:]]+)?([^[:space:]]*/debian(-security)?/?[[:space:]].*)$@deb-src \1\2@p' \
    "$f" >>"$apt_dir/parts/debian-src.list"
done
if ! grep -qs . "$apt_dir/parts/debian-src.sources" "$apt_dir/parts/debian-src.list"; then
  echo "build-qt-windows.sh: no Debian archive entry in /etc/apt to fetch the source from" >&2
  exit 1
fi
apt_options=(
  -o Dir::Etc::SourceList=/dev/null
  -o Dir::Etc::SourceParts="$apt_dir/parts"
  -o Dir::State::Lists="$apt_dir/lists"
  -o Dir::Cache="$apt_dir/cache"
)
# apt downloads as the user _apt, who cannot write into a private folder of root's.
if [ "$(id -u)" -eq 0 ]; then apt_options+=(-o APT::Sandbox::User=root); fi

echo "Fetching Debian's qt6-base source"
apt-get -qq "${apt_options[@]}" update
(cd "$work" && apt-get -qq "${apt_options[@]}" source qt6-base >"$work/source.log" 2>&1) || {
  cat "$work/source.log" >&2
  exit 1
}
src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "qt6-base-$version*" | head -n 1)
if [ -z "$src" ] || ! grep -qs "set(QT_REPO_MODULE_VERSION \"$version\")" "$src/.cmake.conf"; then
  echo "build-qt-windows.sh: the fetched source is not qtbase $version" >&2
  exit 1
fi

echo "Configuring Qt $version for Windows (log: $cache/build.log)"
start=$(date +%s)
cmake -S "$src" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}" >"$cache/build.log" 2>&1 || {
  tail -n 40 "$cache/build.log" >&2
  exit 1
}
echo "Building Qt $version for Windows with $jobs jobs at the lowest priority"
nice -n 19 ninja -C "$work/build" -j "$jobs" >>"$cache/build.log" 2>&1 || {
  tail -n 40 "$cache/build.log" >&2
  exit 1
}
cmake --install "$work/build" >>"$cache/build.log" 2>&1 || {
  tail -n 40 "$cache/build.log" >&2
  exit 1
}
echo "$wanted_hash" >"$stamp"
end=$(date +%s)
echo "Qt $version for Windows: $prefix (built in $(((end - start) / 60)) min $(((end - start) % 60)) s)"
