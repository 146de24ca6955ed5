#!/usr/bin/env bash
# The tests are compiled in batches of several files, so two files' file-local helpers of the same
# name meet in one unit and fail the build wherever a new file shifts the batches. Fails when a
# helper type's or a free function's name is defined at the top level of more than one test file.
#   tools/check-test-names.sh
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
types() { grep -hoE '^(struct|class|enum class) [A-Za-z_][A-Za-z0-9_]*' "$1" | awk '{ print $NF }' | sort -u; }
# A definition starting in the first column: a return type, the name, and its parameters.
functions() {
  grep -oE '^[A-Za-z_][A-Za-z0-9_:<>,*& ]* [*&]*[a-z_][A-Za-z0-9_]*\(' "$1" |
    grep -vE '^(return|else|if|for|while|case|using|namespace) ' |
    sed -E 's/.*[ *&]([a-z_][A-Za-z0-9_]*)\($/\1/' | sort -u
}
files=$(find tests -name '*.cpp' | sort)
while read -r name; do
  [[ -z $name ]] && continue
  echo "defined in more than one test file: $name"
  for f in $files; do
    { types "$f"; functions "$f"; } | grep -qx "$name" && echo "  $f"
  done
  status=1
done < <(for f in $files; do { types "$f"; functions "$f"; } | sort -u; done | sort | uniq -d)
((status == 0)) && echo "test helper names are unique"
exit $status
