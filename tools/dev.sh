#!/usr/bin/env bash
# Installs what is missing, builds, and then plays the game or runs every test.
#   tools/dev.sh play    build the game alone and start it
#   tools/dev.sh test    build everything and run every test, then fuzz each parser for a bounded time
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-play}
case "$mode" in
  play | test) ;;
  *) echo "usage: tools/dev.sh play|test" >&2; exit 2 ;;
esac

# What the game itself needs: the compiler and build tools, SDL with its image and font parts,
# fontconfig and the Chinese font it finds, and cairo for the art generator.
GAME_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libfontconfig-dev fonts-wqy-microhei
  libcairo2-dev
)
# What only the tests, benchmarks, the playtest runner (JSON dumps) and the fuzzers need.
TEST_PACKAGES=(
  nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev python3 clang-format
  # The fuzz targets: clang, libFuzzer's runtime (libclang-rt-dev brings clang's own version of it,
  # libclang-rt-14-dev on Debian 12) and llvm-symbolizer (in llvm) for readable crash traces.
  clang libclang-rt-dev llvm
)

# Each step says how long it took, so that a slow CI run shows where its time went.
timed() {
  local what=$1 start=$SECONDS
  shift
  "$@"
  echo "dev.sh: $what took $((SECONDS - start)) s"
}

missing_of() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}
mapfile -t missing < <(missing_of "${GAME_PACKAGES[@]}")
mapfile -t missing_tests < <(missing_of "${TEST_PACKAGES[@]}")
if [[ $mode == test ]]; then
  missing+=("${missing_tests[@]}")
  missing_tests=()
fi
install_missing() {
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  timed "installing" install_missing
fi

# Both commands share build/: `play` keeps a configuration that has the tests (when their packages
# are still there) and builds only the game from it, so switching back and forth rebuilds nothing;
# a build folder without the tests gets them back from `test`.
tests=ON
if [[ $mode == play ]]; then
  if ((${#missing_tests[@]})) || ! grep -qx 'EMBERHOLD_TESTS:BOOL=ON' build/CMakeCache.txt 2>/dev/null; then
    tests=OFF
  fi
fi

# The tests (the scripted runs are light) run as many at once as the build.
source tools/build-settings.sh
echo "dev.sh: $jobs parallel jobs, $test_jobs for the test binary ($cores cores, $((${avail_kb:-0} / 1024)) MiB available)"

timed "configuring" cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DEMBERHOLD_WERROR="$werror" -DEMBERHOLD_TESTS="$tests" -DEMBERHOLD_TEST_JOBS="$test_jobs"

case "$mode" in
  play)
    timed "building the game" cmake --build build -j"$jobs" --target emberhold
    exec ./build/emberhold
    ;;
  test)
    timed "building" cmake --build build -j"$jobs"
    timed "testing" ctest --test-dir build --output-on-failure -j"$jobs"
    timed "fuzzing" env EMBERHOLD_JOBS="$jobs" bash tools/fuzz.sh
    ;;
esac
