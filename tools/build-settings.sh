# Sourced by dev.sh and fuzz.sh: how many jobs a build may run, and whether warnings are errors.
# One sanitized compile takes up to about 0.7 GB, so the jobs are capped by free memory as well as
# by cores; one batch of the test binary's files takes up to about 2 GB, so fewer of those run at
# once (test_jobs). EMBERHOLD_JOBS overrides both. Sets: cores, avail_kb, jobs, test_jobs, werror.
cores=$(nproc 2>/dev/null || echo 2)
avail_kb=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || true)
jobs=$cores
if [[ -n "$avail_kb" ]] && ((avail_kb / (800 * 1024) < jobs)); then
  jobs=$((avail_kb / (800 * 1024)))
fi
if [[ -n "${EMBERHOLD_JOBS:-}" ]]; then
  jobs=$EMBERHOLD_JOBS
fi
if ((jobs < 1)); then
  jobs=1
fi
test_jobs=$jobs
if [[ -z "${EMBERHOLD_JOBS:-}" && -n "$avail_kb" ]] && ((avail_kb / (2200 * 1024) < test_jobs)); then
  test_jobs=$((avail_kb / (2200 * 1024)))
fi
if ((test_jobs < 1)); then
  test_jobs=1
fi

# CI builds with warnings as errors.
werror=OFF
if [[ -n "${CI:-}" && "${CI}" != "false" && "${CI}" != "0" ]]; then
  werror=ON
fi
