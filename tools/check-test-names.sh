#!/usr/bin/env bash
# The tests are compiled in batches of several files, so two files' file-local helpers of the same
# name meet in one unit and fail the build wherever a new file shifts the batches. Fails when a
# helper type's name is defined at the top level of more than one test file.
#   tools/check-test-names.sh
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
while read -r name; do
  [[ -z $name ]] && continue
  echo "defined in more than one test file: $name"
  grep -rlE "^(struct|class|enum class|using) $name\b" tests --include='*.cpp' | sed 's/^/  /'
  status=1
done < <(grep -rhoE '^(struct|class|enum class) [A-Za-z_][A-Za-z0-9_]*' tests --include='*.cpp' |
  awk '{ print $NF }' | sort | uniq -d)
((status == 0)) && echo "test helper names are unique"
exit $status
