#!/usr/bin/env bash
# Weapon and gem drops on the ground: an ordinary weapon, a dark one and a gem lie side by side
# with their own looks; the character walks over them and each goes to its own bag; a full gem bag
# leaves a gem on the ground and says so once while the character stands on it. `grant` and
# `spawn` only set the scene up; the character walks by held keys.
set -euo pipefail
runner=$1 out=$2
rm -rf "$out" && mkdir -p "$out"

script="$out/script.txt" seed=5
source "$(dirname "$0")/phases.bash"
step "wait 2" "god on" \
  "spawn weapon 1290 900 club double" "spawn weapon 1370 900 dark chuan_yun" "spawn gem 1450 900 bow split" \
  "wait 40" "screenshot drops.png" "dump a.json"
run
python3 - "$out/a.json" <<'CHECK'
import json, sys
d = json.load(open(sys.argv[1]))
loot = sorted(d["loot"], key=lambda l: l["pos"][0])
assert [(l["kind"], l["dark"]) for l in loot] == [("weapon", False), ("weapon", True), ("gem", False)], loot
club, dark, gem = (l["record"] for l in loot)
assert (club["kind"], club["effects"], club["dark"]) == ("club", ["double"], False), club
assert (dark["name"], dark["effects"], dark["dark"]) == ("穿云", ["pierce"], True), dark
assert gem == {"kind": "bow", "base_id": "split", "name": "分裂箭矢"}, gem
assert [l["name"] for l in loot] == ["木棍", "穿云", "分裂箭矢"], loot
assert not d["player"]["inventory"] and not d["player"]["rune_inventory"], d["player"]
CHECK

# Walk down to the row, then along it past the gem.
python3 - "$out/a.json" >> "$script" <<'PY'
import json, sys
p = json.load(open(sys.argv[1]))["player"]
step = p["move_speed"] / 60
print(f"press move_down\nwait {int((900 - p['pos'][1]) / step)}\nrelease move_down")
print(f"press move_right\nwait {int((1470 - p['pos'][0]) / step)}\nrelease move_right")
print("wait 5\ndump b.json")
PY
run
python3 - "$out/b.json" <<'CHECK'
import json, sys
d = json.load(open(sys.argv[1]))
p = d["player"]
assert not d["loot"], d["loot"]
assert [(w["name"], w["dark"]) for w in p["inventory"]] == [("木棍", False), ("穿云", True)], p["inventory"]
assert p["rune_inventory"] == [{"kind": "bow", "base_id": "split", "name": "分裂箭矢"}], p["rune_inventory"]
texts = [n["text"] for n in d["hud"]["notices"]]
assert any(t.startswith("获得宝石：分裂箭矢") for t in texts), texts
CHECK

# A full gem bag: the gem stays under the character, told once over a second and a half.
{ printf 'grant gem club range\n%.0s' $(seq 29); } >> "$script"
python3 - "$out/b.json" >> "$script" <<'PY'
import json, sys
x, y = json.load(open(sys.argv[1]))["player"]["pos"]
print(f"wait 150\nspawn gem {x} {y} club throw\nwait 90\ndump c.json")
PY
run
python3 - "$out/c.json" <<'CHECK'
import json, sys
d = json.load(open(sys.argv[1]))
p = d["player"]
assert len(p["rune_inventory"]) == 30, len(p["rune_inventory"])
assert [l["record"] for l in d["loot"]] == [{"kind": "club", "base_id": "throw", "name": "投掷"}], d["loot"]
texts = [n["text"] for n in d["hud"]["notices"]]
assert texts.count("宝石背包已满") == 1, texts
assert "背包已满" not in texts, texts
CHECK
echo "gem drops: looks, bags and the full gem bag's notice as expected"
