#!/usr/bin/env bash
# A bad script line stops the run with exit code 2 and names the line; so does a command that
# cannot be carried out, such as a dump that could not be written.
set -uo pipefail
runner=$1 out=$2
rm -rf "$out" && mkdir -p "$out"
# check NAME LINE BODY [TEXT]: the run fails at LINE, and the message holds TEXT when given.
check() {
  local name=$1 line=$2 body=$3 text=${4:-}
  printf '%b' "$body" > "$out/$name.txt"
  "$runner" --script "$out/$name.txt" --data-dir "$out/data" --out "$out" > /dev/null 2> "$out/$name.err"
  local rc=$?
  if [ "$rc" -ne 2 ]; then echo "$name: exit $rc, expected 2"; exit 1; fi
  if ! grep -q "$name.txt:$line:" "$out/$name.err"; then echo "$name: message lacks line $line:"; cat "$out/$name.err"; exit 1; fi
  if [ -n "$text" ] && ! grep -qF -- "$text" "$out/$name.err"; then
    echo "$name: message lacks '$text':"; cat "$out/$name.err"; exit 1
  fi
}
check unknown 3 '# comment\nwait 1\nfly away\n'
check malformed 2 'wait 1\nwait\n'
check bad_number 1 'click 10 ten\n'
check bad_touch 2 'wait 0\ntouch hover 1 2 3\n'
check bad_action 2 'wait 1\npress jump\n'
check bad_key 1 'key NoSuchKey\n'

# Amounts: never negative, never more than a run can hold.
check hurt_negative 1 'hurt player -1\n' "negative"
check heal_negative 2 'wait 1\nheal camp -5\n' "negative"
check heal_bad_target 1 'heal merchant 5\n' "player or camp"
check hurt_huge 1 'hurt camp 1000000001\n' "limit of 1000000000"
check gold_huge 1 'grant gold 9223372036854775807\n' "limit of 1000000000"
check gold_beyond_64_bits 1 'grant gold 99999999999999999999\n' "limit of 1000000000"
check wood_negative 1 'grant wood -1\n' "negative"
check xp_huge 1 'grant xp 9223372036854775807\n' "limit of 10000000"
check gold_sum 3 'grant gold 600000000\nwait 1\ngrant gold 600000000\n' "600000000 already held"
check wood_sum 2 'grant wood 1000000000\ngrant wood 1\n' "limit of 1000000000"

# Armour and drops: known rarities, slots and affixes only.
check item_short 1 'grant item rare\n' "rarity and a slot"
check item_bad_affix 1 'grant item rare ring atk\n' "AFFIX=VALUE"
check item_bad_value 1 'grant item rare ring atk=lots\n' "AFFIX=VALUE"
check item_bad_rarity 2 'wait 1\ngrant item epic ring\n' "'epic' is no rarity"
check item_bad_slot 1 'grant item rare cape\n' "'cape' is no slot"
check item_unknown_affix 1 'grant item rare ring crit=5\n' "'crit' is no affix"
check spare_bad_kind 1 'grant spare spear\n' "club or bow"
check loot_half_item 1 'spawn loot 10 10 rare\n' "rarity and a slot"
check enemy_with_item 1 'spawn normal 10 10 rare ring\n' "rarity and a slot"
check loot_bad_slot 1 'spawn loot 10 10 rare cape\n' "'cape' is no slot"

# Results that cannot be written end the run and name the path.
touch "$out/plain_file"
check dump_full 2 'wait 1\ndump /dev/full\n' "/dev/full"
check screenshot_full 1 'screenshot /dev/full\n' "/dev/full"
check dump_unmakeable_folder 1 'dump /proc/emberhold-none/d.json\n' "/proc/emberhold-none"
check dump_under_file 1 "dump $out/plain_file/d.json\n" "plain_file"
check dump_to_folder 1 "dump $out\n" "$out"
check screenshot_to_folder 1 "screenshot $out\n" "$out"

# A script that cannot be read is an error, not an empty script.
bad_script() {
  local name=$1 path=$2
  "$runner" --script "$path" --data-dir "$out/data" --out "$out" > /dev/null 2> "$out/$name.err"
  local rc=$?
  if [ "$rc" -ne 2 ]; then echo "$name: exit $rc, expected 2"; exit 1; fi
  if ! grep -qF -- "$path" "$out/$name.err"; then echo "$name: message lacks $path:"; cat "$out/$name.err"; exit 1; fi
}
mkdir -p "$out/folder"
bad_script script_is_folder "$out/folder"
bad_script script_missing "$out/no_such_script.txt"
# Read errors even where permissions would not stop root.
bad_script script_unreadable /proc/self/mem
"$runner" > /dev/null 2>&1; [ $? -eq 2 ] || { echo "missing --script should exit 2"; exit 1; }
# The game's messages that could not be written are a failure too.
printf 'wait 1\n' > "$out/one_frame.txt"
"$runner" --script "$out/one_frame.txt" --data-dir "$out/data" --out "$out" > /dev/full 2> "$out/stdout_full.err"
[ $? -eq 2 ] && grep -q "standard output" "$out/stdout_full.err" ||
  { echo "stdout_full: a full standard output went unnoticed"; cat "$out/stdout_full.err"; exit 1; }

# The limits themselves are allowed; heal restores up to the maximum and no further.
cat > "$out/limits.txt" <<'SCRIPT'
grant gold 1000000000
grant wood 999999999
grant wood 1
hurt camp 30
heal camp 10
hurt player 5
heal player 2
dump a.json
heal camp 1000000000
heal player 1000000000
grant xp 10000000
dump b.json
SCRIPT
"$runner" --script "$out/limits.txt" --data-dir "$out/data" --out "$out" > /dev/null 2> "$out/limits.err" ||
  { echo "limits: exit $?"; cat "$out/limits.err"; exit 1; }
python3 - "$out" <<'CHECK' || exit 1
import json, sys
a, b = (json.load(open(f"{sys.argv[1]}/{n}.json")) for n in "ab")
assert (a["player"]["gold"], a["player"]["wood"]) == (10**9, 10**9), a["player"]
assert a["camp"]["health"] == 80 and a["player"]["health"] == 7, (a["camp"], a["player"]["health"])
assert b["camp"]["health"] == b["camp"]["max_health"] == 100, b["camp"]
assert b["player"]["health"] == b["player"]["max_health"], b["player"]
assert b["player"]["level"] > 500, b["player"]["level"]
CHECK
echo "script errors reported"
