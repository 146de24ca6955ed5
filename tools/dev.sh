#!/usr/bin/env bash
# Installs what is missing, builds, and then plays the game or runs every test.
#   tools/dev.sh play    build and start the game
#   tools/dev.sh test    build and run every test, then fuzz each parser for a bounded time
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libfontconfig-dev fonts-wqy-microhei
  libcairo2-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev python3 clang-format
  # The fuzz targets: clang, libFuzzer's runtime (libclang-rt-dev brings clang's own version of it,
  # libclang-rt-14-dev on Debian 12) and llvm-symbolizer (in llvm) for readable crash traces.
  clang libclang-rt-dev llvm
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests (the scripted runs are light) run as many at once as the build.
source tools/build-settings.sh
echo "dev.sh: $jobs parallel jobs ($cores cores, $((${avail_kb:-0} / 1024)) MiB available)"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEMBERHOLD_WERROR="$werror"
cmake --build build -j"$jobs"

case "${1:-play}" in
  play) exec ./build/emberhold ;;
  test)
    ctest --test-dir build --output-on-failure -j"$jobs"
    EMBERHOLD_JOBS=$jobs bash tools/fuzz.sh
    ;;
  *) echo "usage: tools/dev.sh play|test" >&2; exit 2 ;;
esac
