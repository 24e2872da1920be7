#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs every package that building, running and testing Trimwerk needs, on Debian 12.
# Idempotent: when everything is present it installs nothing and does not touch the network.
# Extra groups, one or more as arguments:
#   fuzz      the compiler the fuzzer needs (clang with libFuzzer)
#   bench     what bench/run.sh measures with
#   artwork   Qt SVG, for the artwork generator's scalable icon (scripts/make-artwork.sh)
#   package   what scripts/package.sh builds and checks the Debian package with
#   windows     the cross compiler, wine and the installer tool (scripts/build-windows.sh)
#   windows-qt  what scripts/build-qt-windows.sh builds Qt for Windows from Debian's source with
#   manual      xdotool, to press keys in the window under Xvfb when checking it by hand
set -euo pipefail

packages=(
  build-essential
  cmake
  ninja-build
  ccache  # builds of a second clone or preset reuse what was compiled once
  pkg-config
  googletest
  libgtest-dev
  libgmock-dev
  qt6-base-dev
  fonts-dejavu-core
  libcli11-dev  # trimwerk-cli's options and sub-commands
  libhidapi-dev
  libudev-dev
  locales-all  # de_DE.UTF-8, for the test run that proves number texts ignore the locale
  nlohmann-json3-dev
  python3-jsonschema  # the test that checks trimwerk-cli's --json documents against their schema
  bash-completion     # the folder trimwerk-cli's bash completion is installed to, and its test
  zsh                 # the test that loads trimwerk-cli's zsh completion
  fish                # the test that loads and asks trimwerk-cli's fish completion
  libxml2-utils        # xmllint: the settings files' MIME type against its schema
  shared-mime-info     # update-mime-database: the MIME database the desktop builds from it
  desktop-file-utils   # desktop-file-validate: the menu entry that opens settings files
  xvfb  # a display for machines without one (run.sh, screenshot.sh)
  xauth
  python3  # scripts/dev/convert-text-ids.py, which a test runs to find bare text ids
)

for group in "$@"; do
  case "$group" in
    fuzz)
      packages+=(clang libclang-rt-dev)
      ;;
    bench)
      packages+=(
        hyperfine         # start-up times
        time              # /usr/bin/time, peak memory
        libbenchmark-dev  # Google Benchmark, the in-process figures
        jq                # reads the results for the table
        xvfb xauth        # xvfb-run, start-up on an X server
        valgrind          # callgrind, where the start-up's work goes
      )
      ;;
    artwork)
      packages+=(qt6-svg-dev)
      ;;
    package)
      packages+=(
        dpkg-dev            # dpkg-shlibdeps, the package's dependencies from its binaries
        desktop-file-utils  # desktop-file-validate
        appstream           # appstreamcli validate
        lintian
        man-db              # lintian's check of the manual pages
      )
      ;;
    windows)
      packages+=(
        g++-mingw-w64-x86-64-posix  # the posix thread model: std::thread and std::mutex
        wine                        # /usr/bin/wine; the tests run under it
        wine64
        fonts-wine                  # Tahoma, the dialog font a Windows window is drawn in
        xdotool                     # keys for the window program under wine (.ci/windows-install-check)
        nsis                        # the setup program
        python3                     # scripts/compare-windows-cli.sh compares the JSON documents
      )
      ;;
    windows-qt)
      packages+=(
        g++-mingw-w64-x86-64-posix
        dpkg-dev            # apt-get source unpacks with dpkg-source
        qt6-base-dev-tools  # moc, rcc, uic for the Windows Qt and everything built with it
        ninja-build
      )
      ;;
    manual)
      packages+=(xdotool)
      ;;
    *)
      echo "install-deps.sh: unknown group '$group' (fuzz, bench, artwork, package, windows, windows-qt, manual)" >&2
      exit 2
      ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
