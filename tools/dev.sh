#!/usr/bin/env bash
# Installs what is missing, builds, and then plays the game or runs every test.
#   tools/dev.sh play    build and start the game
#   tools/dev.sh test    build and run every test
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libfontconfig-dev fonts-wqy-microhei
  libcairo2-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev python3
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

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"

case "${1:-play}" in
  play) exec ./build/emberhold ;;
  test) ctest --test-dir build --output-on-failure -j"$jobs" ;;
  *) echo "usage: tools/dev.sh play|test" >&2; exit 2 ;;
esac
