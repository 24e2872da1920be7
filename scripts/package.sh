#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the "deb" preset with Debian's hardening flags (dpkg-buildflags: fortify, stack
# protector, -z relro, -z now) and the two Debian packages build/package/trimwerk-cli_VERSION_ARCH.deb
# and build/package/trimwerk_VERSION_ARCH.deb, then checks them: the menu entry
# (desktop-file-validate) and the AppStream metainfo (appstreamcli validate) as the package
# installs them, and each package (lintian --pedantic: no errors and no hardening tag).
# The last two lines printed are the packages' paths.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" package
cd "$root"

# The distribution's build flags, given to the configuration each time so that a build folder
# made without them cannot keep them out.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
if command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR="$PWD"
fi
cmake --preset deb -DCMAKE_C_FLAGS="$CPPFLAGS $CFLAGS" -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" -DCMAKE_SHARED_LINKER_FLAGS="$LDFLAGS" >/dev/null
cmake --build --preset deb

rm -rf build/package  # only the packages made now
cpack --preset deb >/dev/null
cli_debs=(build/package/trimwerk-cli_*.deb)
window_debs=(build/package/trimwerk_*.deb)
if [ ${#cli_debs[@]} -ne 1 ] || [ ! -f "${cli_debs[0]}" ] || [ ${#window_debs[@]} -ne 1 ] ||
  [ ! -f "${window_debs[0]}" ]; then
  echo "package.sh: expected trimwerk-cli_*.deb and trimwerk_*.deb in build/package, found:" \
    build/package/* >&2
  exit 1
fi
cli_deb="${cli_debs[0]}"
window_deb="${window_debs[0]}"

contents="$(mktemp -d)"
trap 'rm -rf "$contents"' EXIT
dpkg-deb -x "$window_deb" "$contents"

echo "Checking the menu entry, the metainfo and the packages"
# A new version needs its entry in the Debian changelog and its release in the metainfo.
version="$(dpkg-deb -f "$window_deb" Version)"
if ! head -n 1 "$root/packaging/debian/changelog" | grep -qF "trimwerk ($version)"; then
  echo "package.sh: packaging/debian/changelog has no entry for $version at the top" >&2
  exit 1
fi
if ! grep -qF "<release version=\"$version\"" "$root/packaging/trimwerk.metainfo.xml.in"; then
  echo "package.sh: packaging/trimwerk.metainfo.xml.in has no release $version" >&2
  exit 1
fi
if [ "$(dpkg-deb -f "$cli_deb" Version)" != "$version" ]; then
  echo "package.sh: the two packages have different versions" >&2
  exit 1
fi
# desktop-file-validate fails on errors only; its warnings and hints count as failures here.
for entry in "$contents"/usr/share/applications/*.desktop; do
  report="$(desktop-file-validate "$entry" 2>&1)" || true
  if [ -n "$report" ]; then
    echo "$report" >&2
    exit 1
  fi
done
appstreamcli validate --no-net "$contents"/usr/share/metainfo/*.metainfo.xml
# Every tag down to the pedantic ones is shown; an error, or any tag about hardening (the flags
# above not reaching a program), fails the build.
for deb in "$cli_deb" "$window_deb"; do
  report="$(lintian --pedantic -I --fail-on error "$deb")" || {
    echo "$report" >&2
    echo "package.sh: lintian found errors in $deb" >&2
    exit 1
  }
  [ -z "$report" ] || echo "$report"
  if grep -q 'hardening-' <<<"$report"; then
    echo "package.sh: $deb is not built with the hardening flags" >&2
    exit 1
  fi
done

echo "Package: $cli_deb"
echo "Package: $window_deb"
