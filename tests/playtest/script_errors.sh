#!/usr/bin/env bash
# A bad script line stops the run with exit code 2 and names the line.
set -uo pipefail
runner=$1 out=$2
rm -rf "$out" && mkdir -p "$out"
check() {
  local name=$1 line=$2 body=$3
  printf '%b' "$body" > "$out/$name.txt"
  "$runner" --script "$out/$name.txt" --data-dir "$out/data" --out "$out" > /dev/null 2> "$out/$name.err"
  local rc=$?
  if [ "$rc" -ne 2 ]; then echo "$name: exit $rc, expected 2"; exit 1; fi
  if ! grep -q "$name.txt:$line:" "$out/$name.err"; then echo "$name: message lacks line $line:"; cat "$out/$name.err"; exit 1; fi
}
check unknown 3 '# comment\nwait 1\nfly away\n'
check malformed 2 'wait 1\nwait\n'
check bad_number 1 'click 10 ten\n'
check bad_touch 2 'wait 0\ntouch hover 1 2 3\n'
check bad_action 2 'wait 1\npress jump\n'
check bad_key 1 'key NoSuchKey\n'
"$runner" > /dev/null 2>&1; [ $? -eq 2 ] || { echo "missing --script should exit 2"; exit 1; }
echo "script errors reported"
