#!/usr/bin/env bash
# Armour from kills to the bag and onto the character, through clicks at the dumped rects of the
# real game's buttons: kills leave loot, the character walks over a piece and it enters the bag,
# B opens the bag panel, a cell opens the detail dialog, "装备" wears the piece and the HUD's
# attack or health moves by its affixes, selling pays the table's gold, and an auto-sell threshold
# sells the bag's armour at or below it while weapons and worn armour stay. `grant` and `spawn`
# only set the scene up. Runs are deterministic, so each phase replays the script so far.
set -euo pipefail
runner=$1 out=$2
rm -rf "$out" && mkdir -p "$out"

script="$out/script.txt" seed=7
source "$(dirname "$0")/phases.bash"
open_with_level_up a.json "grant weapon bow"
run
take_boost a.json Buff_atk Buff_hp Buff_aspd
cat >> "$script" <<'SCRIPT'
wait 2
spawn normal 1700 720
spawn normal 1700 660
spawn normal 1700 780
spawn normal 1760 700
spawn normal 1760 740
spawn normal 1640 690
spawn normal 1640 750
spawn normal 1820 720
wait 420
dump b.json
SCRIPT
run

# Walk to the nearest piece lying beyond the pickup range, one axis at a time.
python3 - "$out/b.json" >> "$script" <<'PY'
import json, math, sys
d = json.load(open(sys.argv[1]))
p = d["player"]
assert not d["paused"], d["pause_reasons"]
far = [l for l in d["loot"] if math.dist(l["pos"], p["pos"]) > p["pickup_range"] + 20]
assert far, f"no piece lying out of reach: {d['loot']}"
goal = min(far, key=lambda l: math.dist(l["pos"], p["pos"]))
step = p["move_speed"] / 60
dx, dy = goal["pos"][0] - p["pos"][0], goal["pos"][1] - p["pos"][1]
for delta, neg, pos in ((dx, "move_left", "move_right"), (dy, "move_up", "move_down")):
    n = int(abs(delta) / step)
    if n:
        action = pos if delta > 0 else neg
        print(f"press {action}\nwait {n}\nrelease {action}")
print("wait 10")
json.dump(goal, open(sys.argv[1].replace("b.json", "goal.json"), "w"))
PY
cat >> "$script" <<'SCRIPT'
dump c.json
grant item normal belt hp=5
grant item magic boots hp=8
grant item rare offhand atk=8
grant item normal ring atk=1
grant spare club double
key B
wait 2
dump d.json
SCRIPT
run

python3 - "$out" <<'CHECK'
import json, math, sys
out = sys.argv[1]
b, c, d, goal = (json.load(open(f"{out}/{n}.json")) for n in ("b", "c", "d", "goal"))
assert b["loot"], "kills left no loot"
assert all(l["kind"] == "equipment" and 0 < l["seconds_left"] <= 30.5 for l in b["loot"]), b["loot"]
# The walked-to piece is gone from the ground and is the newest entry of the bag.
assert not any(l["pos"] == goal["pos"] for l in c["loot"]), "the piece still lies there"
entry = c["player"]["inventory"][-1]
assert (entry["slot"], entry["rarity"]) == (goal["slot"], goal["rarity"]), (entry, goal)
assert any(n["text"].startswith("获得 " + entry["name"]) for n in c["hud"]["notices"]), c["hud"]["notices"]
assert d["paused"] and d["hud"]["panel"]["name"] == "InventoryPanel", d["hud"]["panel"]
texts = [x["text"] for x in d["hud"]["panel"]["buttons"]]
assert "自动回收：关闭" in texts and "关闭" in texts, texts
CHECK

# The piece walked to: its cell, then "装备".
python3 - "$out" >> "$script" <<'PY'
import json, sys
out = sys.argv[1]
c, d = (json.load(open(f"{out}/{n}.json")) for n in "cd")
i = len(c["player"]["inventory"]) - 1
assert d["player"]["inventory"][i] == c["player"]["inventory"][i]
b = next(b for b in d["hud"]["panel"]["buttons"] if b["name"] == f"Bag_{i}")
x, y, w, h = b["rect"]
print(f"click {x + w / 2} {y + h / 2}\nwait 2\ndump e.json")
PY
run
click_on e.json detail text "装备"
printf 'wait 2\ndump f.json\n' >> "$script"
run

python3 - "$out" <<'CHECK'
import json, sys
out = sys.argv[1]
c, e, f = (json.load(open(f"{out}/{n}.json")) for n in "cef")
piece = c["player"]["inventory"][-1]
detail = e["hud"]["detail"]
assert detail["name"] == "ItemDetailDialog" and detail["title"] == piece["name"], detail
assert [x["text"] for x in detail["buttons"]][0] == "装备", detail["buttons"]
assert f["hud"]["detail"] is None and f["hud"]["panel"]["name"] == "InventoryPanel"
assert f["player"]["equipped"][piece["slot"]]["name"] == piece["name"], f["player"]["equipped"]
before, after = e["player"], f["player"]
atk = sum(a["value"] for a in piece["affixes"] if a["id"] == "atk")
hp = sum(a["value"] for a in piece["affixes"] if a["id"] == "hp")
assert atk or hp, f"the seed's piece moves neither attack nor health: {piece}"
assert after["attack_damage"] - before["attack_damage"] == atk, (before["attack_damage"], after["attack_damage"], piece)
assert after["max_health"] - before["max_health"] == hp, (before["max_health"], after["max_health"], piece)
assert e["hud"]["texts"]["attack"] == f"攻击力 {before['attack_damage']}"
assert f["hud"]["texts"]["attack"] == f"攻击力 {after['attack_damage']}", f["hud"]["texts"]
assert f["hud"]["texts"]["health"] == f"{after['health']}/{after['max_health']}", f["hud"]["texts"]
print(f"wore {piece['name']}: attack {before['attack_damage']} -> {after['attack_damage']},",
      f"health {before['max_health']} -> {after['max_health']}")
CHECK

# Sell the rare offhand from its dialog.
python3 - "$out" >> "$script" <<'PY'
import json, sys
f = json.load(open(f"{sys.argv[1]}/f.json"))
i = next(i for i, x in enumerate(f["player"]["inventory"]) if x.get("name") == "稀有副手")
b = next(b for b in f["hud"]["panel"]["buttons"] if b["name"] == f"Bag_{i}")
x, y, w, h = b["rect"]
print(f"click {x + w / 2} {y + h / 2}\nwait 2\ndump g.json")
PY
run
click_on g.json detail prefix "回收"
printf 'wait 2\ndump h.json\n' >> "$script"
click_on f.json panel text "自动回收：关闭"
printf 'wait 2\ndump i.json\n' >> "$script"
run
click_on i.json detail text "回收普通+魔法"
printf 'wait 2\ndump j.json\n' >> "$script"
run

python3 - "$out" <<'CHECK'
import json, sys
out = sys.argv[1]
g, h, i, j = (json.load(open(f"{out}/{n}.json")) for n in "ghij")
sell = [x["text"] for x in g["hud"]["detail"]["buttons"]]
assert sell == ["装备", "回收（+10 金币）", "取消"], sell
assert h["player"]["gold"] - g["player"]["gold"] == 10, (g["player"]["gold"], h["player"]["gold"])
assert len(h["player"]["inventory"]) == len(g["player"]["inventory"]) - 1
assert h["hud"]["texts"]["resources"].startswith(f"金币 {h['player']['gold']} ")
menu = i["hud"]["detail"]
assert menu["name"] == "AutoSellMenu" and menu["title"] == "自动回收", menu
assert [x["text"] for x in menu["buttons"]] == ["关闭", "只回收普通", "回收普通+魔法", "回收普通+魔法+稀有"]
# At or below magic: sold for the table's gold; rare armour and the weapon stay; worn armour too.
bag = i["player"]["inventory"]
value = {"normal": 2, "magic": 5}
sold = [x for x in bag if x["type"] == "equipment" and x["rarity"] in value]
kept = [x for x in bag if x not in sold]
assert sold and any(x["type"] == "main_weapon" for x in kept), bag
assert j["player"]["inventory"] == kept, (j["player"]["inventory"], kept)
assert j["player"]["gold"] - i["player"]["gold"] == sum(value[x["rarity"]] for x in sold)
assert j["player"]["equipped"] == i["player"]["equipped"] and j["player"]["equipped"]
assert j["player"]["auto_sell_rarity"] == "magic"
assert j["hud"]["detail"] is None
texts = [x["text"] for x in j["hud"]["panel"]["buttons"]]
assert "自动回收：回收普通+魔法" in texts, texts
print(f"sold {len(sold)} pieces for {j['player']['gold'] - i['player']['gold']} gold, kept {len(kept)}: ok")
CHECK

# The bot plays as a person would: it walks over the armour its kills leave and wears the better
# pieces through the bag panel's buttons.
cat > "$out/bot.txt" <<'SCRIPT'
wait 2
god on
bot on
wait 7200
dump bot.json
SCRIPT
"$runner" --script "$out/bot.txt" --seed 5 --data-dir "$out/data" --out "$out" > /dev/null
python3 - "$out/bot.json" <<'CHECK'
import json, sys
d = json.load(open(sys.argv[1]))
p = d["player"]
assert len(p["equipped"]) >= 3, p["equipped"]
assert d["hud"]["panel"] is None or d["hud"]["panel"]["name"] != "InventoryPanel", d["hud"]["panel"]
print("the bot wears", sorted(p["equipped"]), "with", len(p["inventory"]), "in the bag")
CHECK
