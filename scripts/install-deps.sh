#!/usr/bin/env bash
# Installs every package that building, running and testing Trimwerk needs, on Debian 12.
# Idempotent: when everything is present it installs nothing and does not touch the network.
# "scripts/install-deps.sh fuzz" adds the compiler the fuzzer needs (clang with libFuzzer);
# "scripts/install-deps.sh bench" adds what bench/run.sh measures with.
set -euo pipefail

packages=(
  build-essential
  cmake
  ninja-build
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
  xvfb  # a display for machines without one (run.sh, screenshot.sh)
  xauth
)

if [ "${1:-}" = fuzz ]; then
  packages+=(clang libclang-rt-dev)
fi

if [ "${1:-}" = bench ]; then
  packages+=(
    hyperfine         # start-up times
    time              # /usr/bin/time, peak memory
    libbenchmark-dev  # Google Benchmark, the in-process figures
    jq                # reads the results for the table
    xvfb xauth        # xvfb-run, start-up on an X server
    valgrind          # callgrind, where the start-up's work goes
  )
fi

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
