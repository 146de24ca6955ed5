#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer into build-fuzz/ and runs each for a bounded
# time on a copy of its seeds; exits non-zero when any target finds a crash.
#   EMBERHOLD_FUZZ_SECONDS  time per target (default 60)
#   EMBERHOLD_FUZZ_RSS_MB   memory per target (default 1024)
#   EMBERHOLD_JOBS          build jobs and targets at once (default: cores and free memory)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${EMBERHOLD_FUZZ_SECONDS:-60}
rss_mb=${EMBERHOLD_FUZZ_RSS_MB:-1024}
targets=(config_file script)

source tools/build-settings.sh
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DEMBERHOLD_FUZZ=ON -DEMBERHOLD_WERROR="$werror"
cmake --build build-fuzz -j"$jobs"

# Side by side when there are cores for it; each run's memory stays under rss_mb.
at_once=$jobs
if ((cores < 2)); then
  at_once=1
fi
if ((at_once > ${#targets[@]})); then
  at_once=${#targets[@]}
fi
# An unsymbolized trace is still a trace; a symbolizer only makes it readable.
if [[ -z "${ASAN_SYMBOLIZER_PATH:-}" ]] && command -v llvm-symbolizer > /dev/null; then
  export ASAN_SYMBOLIZER_PATH=$(command -v llvm-symbolizer)
fi
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

# Each run works on a fresh copy: the fuzzer adds what it finds to its corpus folder, and the
# tracked seeds stay as they are. Past finds are seeds too.
run_target() {
  local t=$1 dir=build-fuzz/run/$1
  rm -rf "$dir"
  mkdir -p "$dir/corpus" "$dir/artifacts"
  cp tests/fuzz/corpus/"$t"/* "$dir/corpus/"
  find tests/fuzz/regressions/"$t" -maxdepth 1 -type f ! -name '.*' -exec cp {} "$dir/corpus/" \;
  build-fuzz/fuzz-"$t" -max_total_time="$seconds" -rss_limit_mb="$rss_mb" -timeout=10 \
    -dict=tests/fuzz/"$t".dict -artifact_prefix="$dir/artifacts/" -print_final_stats=1 \
    "$dir/corpus" > "$dir/log" 2>&1
}

echo "fuzz: ${#targets[@]} targets, ${seconds} s each, ${at_once} at once, ${rss_mb} MB each"
declare -A status=()
pids=()
names=()
for t in "${targets[@]}"; do
  run_target "$t" &
  pids+=($!)
  names+=("$t")
  if ((${#pids[@]} >= at_once)); then
    rc=0
    wait "${pids[0]}" || rc=$?
    status[${names[0]}]=$rc
    pids=("${pids[@]:1}")
    names=("${names[@]:1}")
  fi
done
for i in "${!pids[@]}"; do
  rc=0
  wait "${pids[$i]}" || rc=$?
  status[${names[$i]}]=$rc
done

passed=0
failed=0
for t in "${targets[@]}"; do
  dir=build-fuzz/run/$t
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -n 1)
  if [[ "${status[$t]}" -eq 0 ]]; then
    passed=$((passed + 1))
    echo "fuzz: $t: no crash in ${runs:-?} runs"
  else
    failed=$((failed + 1))
    echo "fuzz: $t: FAILED (exit ${status[$t]}); the end of its log ($dir/log):"
    tail -n 40 "$dir/log"
    for f in "$dir"/artifacts/*; do
      [[ -e "$f" ]] && echo "fuzz: $t: crashing input saved as $f (copy it into tests/fuzz/regressions/$t/)"
    done
  fi
done
echo "fuzz: $passed passed, $failed failed"
((failed == 0))
