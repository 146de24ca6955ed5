#!/usr/bin/env bash
# A bow bought from the merchant and put in hand, through clicks at the dumped rects of the real
# game's buttons: with 120 gold the merchant sells a bow with its notice, the bow is the last entry
# of the bag, the bag panel equips it and the character starts shooting; with 119 gold the red
# notice shows and the gold is kept. `grant` and `spawn` only set the scene up. Runs are
# deterministic, so each phase replays the script so far.
set -euo pipefail
runner=$1 out=$2
rm -rf "$out" && mkdir -p "$out"

script="$out/script.txt" seed=5
source "$(dirname "$0")/phases.bash"
open_with_level_up a.json
run
take_boost a.json
printf 'wait 2\ngrant gold 120\ndump b.json\n' >> "$script"
run

# Walk to the merchant, one axis at a time, until "商人" shows.
python3 - "$out/b.json" >> "$script" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
# A grant between frames shows on the display at once.
assert d["hud"]["texts"]["resources"] == "金币 120  木材 0", d["hud"]["texts"]
p, m = d["player"]["pos"], d["merchant"]["pos"]
step = d["player"]["move_speed"] / 60
# Stop beside the figure, on its right, inside the button's reach of 140.
goal = (m[0] + 60, m[1] + 40)
for delta, neg, pos in ((goal[0] - p[0], "move_left", "move_right"), (goal[1] - p[1], "move_up", "move_down")):
    n = int(abs(delta) / step)
    if n:
        print(f"press {pos if delta > 0 else neg}\nwait {n}\nrelease {pos if delta > 0 else neg}")
print("wait 2\ndump c.json")
PY
run
click_on c.json hud name MerchantButton
printf 'wait 2\ndump d.json\n' >> "$script"
run
click_on d.json panel name Buy_bow
printf 'wait 2\ndump e.json\n' >> "$script"
run

python3 - "$out" <<'CHECK'
import json, math, sys
out = sys.argv[1]
c, d, e = (json.load(open(f"{out}/{n}.json")) for n in "cde")
assert math.dist(c["player"]["pos"], c["merchant"]["pos"]) < 140, (c["player"]["pos"], c["merchant"]["pos"])
panel = d["hud"]["panel"]
assert d["paused"] and panel["name"] == "MerchantPanel" and panel["title"] == "商人", panel
assert panel["lines"][:2] == ["金币：120", "主武器：随机 4 条词缀（属性为主、偶带特殊效果），买回后到背包点击装备"], panel["lines"]
assert "MerchantButton" not in [b["name"] for b in d["hud"]["buttons"]], "the merchant button stays under the panel"
assert [b["text"] for b in panel["buttons"]] == ["购买", "购买", "关闭"], panel["buttons"]
# The purchase: the gold taken, the notice, a rolled bow last in the bag, the panel built anew.
assert e["player"]["gold"] == 0, e["player"]["gold"]
bow = e["player"]["inventory"][-1]
assert bow["type"] == "main_weapon" and bow["kind"] == "bow" and bow["name"] == "弓箭", bow
assert len(e["player"]["inventory"]) == len(d["player"]["inventory"]) + 1
assert any(n["text"] == "买到 弓箭，去背包点它装备为主武器" for n in e["hud"]["notices"]), e["hud"]["notices"]
assert e["paused"] and e["hud"]["panel"]["lines"][0] == "金币：0", e["hud"]["panel"]
assert e["hud"]["texts"]["resources"].startswith("金币 0 "), e["hud"]["texts"]
print("bought", bow)
CHECK

# Close, open the bag with its button, the bow's cell, then "装备"; close and let an enemy come.
click_on e.json panel name CloseButton
printf 'wait 2\ndump f.json\n' >> "$script"
run
click_on f.json hud name InventoryButton
printf 'wait 2\ndump g.json\n' >> "$script"
run
python3 - "$out" >> "$script" <<'PY'
import json, sys
g = json.load(open(f"{sys.argv[1]}/g.json"))
assert g["hud"]["panel"]["name"] == "InventoryPanel", g["hud"]["panel"]
i = len(g["player"]["inventory"]) - 1
b = next(b for b in g["hud"]["panel"]["buttons"] if b["name"] == f"Bag_{i}")
x, y, w, h = b["rect"]
print(f"click {x + w / 2} {y + h / 2}\nwait 2\ndump h.json")
PY
run
click_on h.json detail text "装备"
printf 'wait 2\ndump i.json\n' >> "$script"
run
click_on i.json panel text "关闭"
python3 - "$out/i.json" >> "$script" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
x, y = d["player"]["pos"]
# Within the bow's reach, far from the club's.
print(f"wait 2\nspawn normal {x + 450} {y}")
# A dump every few frames: between volleys no arrow may be in the air.
for n in range(1, 13):
    print(f"wait 5\ndump j{n}.json")
PY
run

python3 - "$out" <<'CHECK'
import json, sys
out = sys.argv[1]
e, h, i = (json.load(open(f"{out}/{n}.json")) for n in "ehi")
js = [json.load(open(f"{out}/j{n}.json")) for n in range(1, 13)]
bow = e["player"]["inventory"][-1]
detail = h["hud"]["detail"]
assert detail["name"] == "ItemDetailDialog" and detail["title"] == "弓箭", detail
assert [b["text"] for b in detail["buttons"]][0] == "装备", detail["buttons"]
assert i["player"]["equipped_main"]["kind"] == "bow", i["player"]["equipped_main"]
assert i["player"]["equipped_main"]["effects"] == bow["effects"]
assert bow not in i["player"]["inventory"][len(e["player"]["inventory"]) - 1:], "the bow is still in the bag"
assert not any(j["paused"] for j in js), [j["pause_reasons"] for j in js]
assert max(j["objects"]["arrows"] for j in js) > 0, "no arrow flew in a second"
assert all(j["player"]["equipped_main"]["kind"] == "bow" for j in js)
print("shooting with", i["player"]["equipped_main"])
CHECK

# With 119 gold the bow is refused with the red notice, and the gold is kept.
python3 - "$out/j12.json" >> "$script" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
print(f"grant gold {119 - d['player']['gold']}\nwait 60\ndump k.json")
PY
run
click_on k.json hud name MerchantButton
printf 'wait 2\ndump l.json\n' >> "$script"
run
click_on l.json panel name Buy_bow
printf 'wait 2\ndump m.json\n' >> "$script"
run

python3 - "$out" <<'CHECK'
import json, sys
out = sys.argv[1]
k, l, m = (json.load(open(f"{out}/{n}.json")) for n in "klm")
assert l["player"]["gold"] == 119 and l["hud"]["panel"]["lines"][0] == "金币：119", l["hud"]["panel"]
refused = [n for n in m["hud"]["notices"] if n["text"] == "金币不足或背包已满"]
assert refused, m["hud"]["notices"]
assert all(abs(a - b) < 1e-6 for a, b in zip(refused[-1]["color"], (1.0, 0.4, 0.4))), refused[-1]["color"]
assert m["player"]["gold"] == 119 and m["player"]["inventory"] == l["player"]["inventory"]
assert m["hud"]["panel"]["name"] == "MerchantPanel" and m["hud"]["panel"]["lines"][0] == "金币：119"
print("refused at 119 gold: ok")
CHECK
