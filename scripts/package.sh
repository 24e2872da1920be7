#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the release preset and the Debian package build/package/trimwerk_VERSION_ARCH.deb, then
# checks it: the menu entry (desktop-file-validate) and the AppStream metainfo (appstreamcli
# validate) as the package installs them, and the package itself (lintian: no errors).
# The last line printed is the package's path.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" package
"$root/scripts/build.sh" release
cd "$root"

rm -rf build/package  # only the package made now
cpack --preset release >/dev/null
debs=(build/package/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "package.sh: expected one package in build/package, found: ${debs[*]}" >&2
  exit 1
fi
deb="${debs[0]}"

contents="$(mktemp -d)"
trap 'rm -rf "$contents"' EXIT
dpkg-deb -x "$deb" "$contents"

echo "Checking the menu entry, the metainfo and the package"
# A new version needs its entry in the Debian changelog and its release in the metainfo.
version="$(dpkg-deb -f "$deb" Version)"
if ! head -n 1 "$root/packaging/debian/changelog" | grep -qF "trimwerk ($version)"; then
  echo "package.sh: packaging/debian/changelog has no entry for $version at the top" >&2
  exit 1
fi
if ! grep -qF "<release version=\"$version\"" "$root/packaging/trimwerk.metainfo.xml.in"; then
  echo "package.sh: packaging/trimwerk.metainfo.xml.in has no release $version" >&2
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
lintian --fail-on error "$deb"

echo "Package: $deb"
