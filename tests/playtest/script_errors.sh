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
check wheel_short 1 'mouse wheel 10 10\n' "NOTCHES"
check wheel_huge 1 'mouse wheel 10 10 1e9\n' "at most 100"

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
check loot_bad_affix 1 'spawn loot 10 10 rare ring atk\n' "AFFIX=VALUE"
check loot_unknown_affix 2 'wait 1\nspawn loot 10 10 rare ring atk=2 crit=5\n' "'crit' is no affix"
# Gems and dark weapons: known kinds, effects and ids only, and no gem of a dark weapon's own effect.
check gem_short 1 'grant gem bow\n' "a kind and an effect"
check gem_bad_kind 1 'grant gem spear split\n' "club or bow"
check gem_unknown_effect 2 'wait 1\ngrant gem bow laser\n' "'laser' is no bow effect"
check gem_other_kinds_effect 1 'grant gem club split\n' "'split' is no club effect"
check gem_dark_only 2 'grant gem bow split\ngrant gem bow pierce\n' "'pierce' is a dark weapon's own effect"
check gem_bag_full 31 "$(printf 'grant gem bow fast\\n%.0s' $(seq 30))grant gem club range\n" "the gem bag is full"
check dark_unknown_id 2 'wait 1\ngrant weapon dark yin_long\n' "'yin_long' is no dark weapon id"
check dark_spare_unknown_id 1 'grant spare dark chuan\n' "'chuan' is no dark weapon id"
check dark_without_id 1 'grant weapon dark\n' "one dark weapon id"
check dark_with_effects 1 'grant weapon dark chuan_yun split\n' "one dark weapon id"
check spawn_gem_half 1 'spawn gem 10 10 bow\n' "a kind and an effect, or neither"
check spawn_gem_bad_kind 1 'spawn gem 10 10 spear split\n' "club or bow"
check spawn_gem_dark_only 2 'wait 1\nspawn gem 10 10 bow pierce\n' "'pierce' is a dark weapon's own effect"
check spawn_weapon_bad_kind 1 'spawn weapon 10 10 spear\n' "club or bow, or dark ID"
check spawn_weapon_unknown_effect 1 'spawn weapon 10 10 club split\n' "'split' is no club effect"
check spawn_dark_unknown_id 1 'spawn weapon 10 10 dark yin_long\n' "'yin_long' is no dark weapon id"
check spawn_dark_without_id 1 'spawn weapon 10 10 dark\n' "one dark weapon id"
check spare_none 1 'grant spare none\n' "club or bow, or dark ID"
# A full bag takes no more armour: 30 pieces fill it.
check bag_full 31 "$(printf 'grant item rare ring atk=8\\n%.0s' $(seq 30))grant item magic belt\n" "the bag is full"

# Waits and finger ids far beyond any real script are refused.
check wait_over_a_day 1 'wait 5184001\n' "limit of 5184000"
check wait_for_ages 2 'wait 1\nwait 99999999999\n' "limit of 5184000"
check wait_beyond_64_bits 1 'wait 99999999999999999999\n' "limit of 5184000"
check wait_negative 1 'wait -1\n' "negative"
check finger_huge 1 'touch down 1099511627776 100 100\n' "limit of 1000"
check finger_past_limit 1 'touch down 1001 100 100\n' "limit of 1000"

# The pad: SDL's names and range, and a pad plugged before it is pressed or pulled.
check pad_bad_button 1 'pad button jump down\n' "'jump' is no pad button name"
check pad_axis_range 1 'pad axis leftx 32768\n' "from -32768 to 32767"
check pad_not_plugged 2 'wait 1\npad button a down\n' "no pad is connected"
check pad_pulled_twice 3 'pad connect\npad disconnect\npad disconnect\n' "no pad is connected"
check pad_plugged_twice 2 'pad connect\npad connect\n' "already connected"

# A bad name is echoed cut short, its control bytes escaped, so that a garbage line cannot
# flood or take over the terminal.
long_name() { python3 -c "import sys; sys.stdout.buffer.write(sys.argv[1].encode() + b'\\x1b[2J' * 1000 + b'x' * 5000)" "$1"; }
for what in command action key; do
  case $what in
    command) body="wait 1\n$(long_name fly)\n" ;;
    action) body="wait 1\npress $(long_name jump)\n" ;;
    key) body="wait 1\nkey $(long_name Nosuch)\n" ;;
  esac
  check "long_$what" 2 "$body" "(cut from "
  size=$(wc -c < "$out/long_$what.err")
  [ "$size" -lt 600 ] || { echo "long_$what: $size bytes of message"; exit 1; }
  ! grep -q $'\x1b' "$out/long_$what.err" || { echo "long_$what: a raw escape reached the terminal"; exit 1; }
  grep -qF '\x1B[2J' "$out/long_$what.err" || { echo "long_$what: the escape is not shown"; cat "$out/long_$what.err"; exit 1; }
done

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
# Input is bounded: an endless device or a file past 4 MiB stops at once, unread beyond the limit.
bad_script_at_once() {
  timeout 20 "$runner" --script "$2" --data-dir "$out/data" --out "$out" > /dev/null 2> "$out/$1.err"
  local rc=$?
  if [ "$rc" -ne 2 ]; then echo "$1: exit $rc, expected 2"; exit 1; fi
  grep -qF -- "larger than 4194304 bytes" "$out/$1.err" || { echo "$1: no word of the size:"; cat "$out/$1.err"; exit 1; }
}
bad_script_at_once script_endless /dev/zero
head -c 4194305 /dev/zero | tr '\0' '#' > "$out/over_limit.txt"
bad_script_at_once script_over_limit "$out/over_limit.txt"
# Exactly at the limit is still a script: comments, then a dump.
first=$'dump at_limit.json\n'
{ printf '%s' "$first"; head -c $((4194304 - ${#first})) /dev/zero | tr '\0' '#'; } > "$out/at_limit.txt"
[ "$(wc -c < "$out/at_limit.txt")" -eq 4194304 ] || { echo "at_limit: wrong size"; exit 1; }
"$runner" --script "$out/at_limit.txt" --data-dir "$out/data" --out "$out" > /dev/null 2> "$out/at_limit.err" &&
  [ -f "$out/at_limit.json" ] || { echo "at_limit: a script of 4 MiB was refused"; cat "$out/at_limit.err"; exit 1; }
# A byte-order mark at the start, as some editors save it, is no part of the first command.
printf '\xEF\xBB\xBFwait 3\ndump bom.json\n' > "$out/bom.txt"
"$runner" --script "$out/bom.txt" --data-dir "$out/data" --out "$out" > /dev/null 2> "$out/bom.err" ||
  { echo "bom: a script with a byte-order mark failed"; cat "$out/bom.err"; exit 1; }
python3 -c "import json, sys; assert json.load(open(sys.argv[1]))['frame'] == 3" "$out/bom.json" ||
  { echo "bom: the first command did not run"; exit 1; }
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
# A granted dark weapon in hand has four free sockets; granted gems enter the gem bag as found ones do.
cat > "$out/gems.txt" <<'SCRIPT'
grant weapon dark chuan_yun
grant spare dark chuan_yun
grant gem bow split
grant gem club throw
grant gem club no_such_effect_of_any_kind
SCRIPT
printf 'wait 1\ndump gems.json\n' >> "$out/gems.txt"
"$runner" --script "$out/gems.txt" --data-dir "$out/data" --out "$out" > /dev/null 2> "$out/gems.err"
[ $? -eq 2 ] && grep -q "gems.txt:5:.*is no club effect" "$out/gems.err" ||
  { echo "gems: an unknown effect was not refused at its line"; cat "$out/gems.err"; exit 1; }
sed -i '5d' "$out/gems.txt"
"$runner" --script "$out/gems.txt" --data-dir "$out/data" --out "$out" > /dev/null 2> "$out/gems.err" ||
  { echo "gems: exit $?"; cat "$out/gems.err"; exit 1; }
python3 - "$out/gems.json" <<'CHECK' || exit 1
import json, sys
p = json.load(open(sys.argv[1]))["player"]
main = p["equipped_main"]
assert (main["kind"], main["name"], main["dark"], main["effects"]) == ("bow", "穿云", True, ["pierce"]), main
assert main["sockets"] == [None] * 4, main
assert p["rune_inventory"] == [
    {"kind": "bow", "base_id": "split", "name": "分裂箭矢"},
    {"kind": "club", "base_id": "throw", "name": "投掷"},
], p["rune_inventory"]
assert [(w["name"], w["dark"]) for w in p["inventory"]] == [("穿云", True)], p["inventory"]
CHECK
# spawn loot with a rarity and a slot rolls the piece's affixes as a drop does, unless they are
# given; the pieces lie where the character stands and come into the bag.
cat > "$out/loot.txt" <<'SCRIPT'
god on
spawn loot 1200 720 rare gloves
spawn loot 1200 720 normal chest
spawn loot 1200 720 magic boots hp=12 spd=0.05
spawn loot 1200 720
wait 60
dump loot.json
SCRIPT
"$runner" --script "$out/loot.txt" --seed 3 --data-dir "$out/data" --out "$out" > /dev/null 2> "$out/loot.err" ||
  { echo "loot: exit $?"; cat "$out/loot.err"; exit 1; }
python3 - "$out/loot.json" <<'CHECK' || exit 1
import json, sys
bag = json.load(open(sys.argv[1]))["player"]["inventory"]
assert len(bag) == 4, bag
piece = lambda rarity, slot: next(x for x in bag if (x["rarity"], x["slot"]) == (rarity, slot))
# Rare gloves take all three of their pool, from the two upper tiers.
gloves = {a["id"]: a["value"] for a in piece("rare", "gloves")["affixes"]}
assert sorted(gloves) == ["aspd", "atk", "range"], gloves
assert 4 <= gloves["atk"] <= 10 and 11 <= gloves["range"] <= 30 and -0.1 <= gloves["aspd"] <= -0.05, gloves
chest = piece("normal", "chest")["affixes"]
assert [a["id"] for a in chest] == ["hp"] and 5 <= chest[0]["value"] <= 10, chest
boots = piece("magic", "boots")["affixes"]
assert boots == [{"id": "hp", "value": 12}, {"id": "spd", "value": 0.05}], boots
CHECK

# Auto-sell takes a piece the full bag has no room for; one it does not take is an error.
script="$out/auto_sell.txt" seed=3
source "$(dirname "$0")/phases.bash"
{ printf 'grant item rare ring atk=8\n%.0s' $(seq 30); printf 'wait 2\nkey B\nwait 2\ndump full.json\n'; } > "$script"
run
click_on full.json panel name AutoSellButton
step "wait 2" "dump menu.json"
run
click_on menu.json detail text "只回收普通"
step "wait 2" "grant item normal belt hp=5" "wait 1" "dump sold.json"
run 2> "$out/auto_sell.err" || { echo "auto_sell: a piece auto-sold into a full bag failed"; cat "$out/auto_sell.err"; exit 1; }
python3 - "$out" <<'CHECK' || exit 1
import json, sys
full, sold = (json.load(open(f"{sys.argv[1]}/{n}.json")) for n in ("full", "sold"))
assert len(full["player"]["inventory"]) == len(sold["player"]["inventory"]) == 30
assert sold["player"]["auto_sell_rarity"] == "normal", sold["player"]["auto_sell_rarity"]
assert sold["player"]["gold"] - full["player"]["gold"] == 2, (full["player"]["gold"], sold["player"]["gold"])
CHECK
step "grant item magic belt"
run 2> "$out/auto_sell.err"
[ $? -eq 2 ] && grep -q "auto_sell.txt:$(wc -l < "$script"): the bag is full" "$out/auto_sell.err" ||
  { echo "auto_sell: a magic piece into the full bag was not refused"; cat "$out/auto_sell.err"; exit 1; }
echo "script errors reported"
