#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what the root .clang-format makes of it.
#   tools/check-format.sh [clang-format]
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=${1:-clang-format}
dirs=(src tests tools bench)
if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- "${dirs[@]/%//*.cpp}" "${dirs[@]/%//*.h}")
else
  mapfile -t files < <(find "${dirs[@]}" -name '*.cpp' -o -name '*.h' | sort)
fi
if ((${#files[@]} == 0)); then
  echo "no C++ files found" >&2
  exit 1
fi
"$clang_format" --style=file --dry-run --Werror "${files[@]}"
echo "${#files[@]} files follow .clang-format"
