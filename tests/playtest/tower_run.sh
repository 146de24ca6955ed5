#!/usr/bin/env bash
# Towers and the camp through clicks at the dumped rects of the real game's buttons and real key
# presses: the camp panel repairs the damaged camp and upgrades it, the build panel starts the
# build mode, the preview follows the pointer until a click on the map pins it, ✓ builds there for
# 50 wood, a fifth tower is refused and ✗ ends the mode, a tower shoots a boss that walks into its
# range, and its panel raises it to levels 2 and 3 with bolts of the table's damage. `grant`,
# `spawn` and `hurt` only set the scene up. Runs are deterministic, so each phase replays the
# script so far.
set -euo pipefail
runner=$1 out=$2
rm -rf "$out" && mkdir -p "$out"

script="$out/script.txt" seed=7
source "$(dirname "$0")/phases.bash"
open_with_level_up start.json
run
# Take the offered boost, then walk up the path to the camp until its button shows.
take_boost start.json
step "wait 2"
python3 - "$out/start.json" >> "$script" <<'PY'
import json, math, sys
d = json.load(open(sys.argv[1]))
p, camp = d["player"], d["camp"]
assert abs(p["pos"][0] - camp["pos"][0]) < 1 and p["pos"][1] > camp["pos"][1], (p["pos"], camp["pos"])
# Within the button's 150, out of the camp's footing.
n = math.ceil((math.dist(p["pos"], camp["pos"]) - 140) / (p["move_speed"] / 60))
print(f"press move_up\nwait {n}\nrelease move_up")
PY
step "hurt camp 35" "grant wood 400" "wait 2" "dump near.json"
run

click_on near.json hud name CampButton
step "wait 2" "dump camp.json"
run
click_on camp.json panel name RepairButton
step "wait 2" "dump repaired.json"
run
click_on repaired.json panel name UpgradeButton
step "wait 2" "dump upgraded.json"
run

python3 - "$out" <<'CHECK'
import json, sys
out = sys.argv[1]
near, camp, repaired, upgraded = (json.load(open(f"{out}/{n}.json"))
                                  for n in ("near", "camp", "repaired", "upgraded"))
buttons = near["hud"]["buttons"]
assert any(b["name"] == "CampButton" and b["text"] == "营地" for b in buttons), buttons
def shown(d):
    c, panel = d["camp"], d["hud"]["panel"]
    assert d["paused"] and panel["name"] == "CampPanel" and panel["title"] == "营地", panel
    health = f"{c['health']}/{c['max_health']}"
    assert panel["lines"] == [f"营地 Lv.{c['level']}  血量 {health}"], (panel["lines"], c)
    assert d["hud"]["texts"]["camp"] == f"营地 {health}", d["hud"]["texts"]["camp"]
    assert not any(b["name"] == "CampButton" for b in d["hud"]["buttons"]), "the camp button shows under it"
    return c, d["player"]["wood"], {b["name"]: b["text"] for b in panel["buttons"] if b["name"]}
(c0, w0, b0), (c1, w1, b1), (c2, w2, b2) = shown(camp), shown(repaired), shown(upgraded)
assert c0["health"] < c0["max_health"] - 10, f"the camp is not damaged enough to show a repair: {c0}"
assert b0["RepairButton"] == "修复（消耗 1 木材回 10 血）", b0
assert b0["UpgradeButton"] == "升级（Lv.1 → 2，消耗 100 木材，血量 150）", b0
assert (c1["health"], c1["max_health"], w1) == (c0["health"] + 10, 100, w0 - 1), (c0, w0, c1, w1)
assert (c2["level"], c2["health"], c2["max_health"], w2) == (2, 150, 150, w1 - 100), (c1, w1, c2, w2)
assert b2["UpgradeButton"] == "升级（Lv.2 → 3，消耗 200 木材，血量 200）", b2
print(f"camp repaired {c0['health']} -> {c1['health']} for 1 wood, upgraded to Lv.2 150/150 for 100")
CHECK

click_on upgraded.json panel name CloseButton
step "wait 2"
click_on near.json hud name BuildButton
step "wait 2" "dump build_panel.json"
run
# Four towers at these screen points (the fourth stands where the boss will come from), and a
# free place for the fifth.
spots=("340 150" "940 150" "320 580" "920 590" "200 380")
panel=build_panel.json
for i in 0 1 2 3 4; do
  click_on $panel panel name BuildTowerButton
  step "wait 2" "dump mode_$i.json"
  # The preview follows the pointer until the click on the map pins it; then it stays.
  [ $i = 0 ] && step "move 300 200" "wait 2" "dump moved_a.json" "move 700 260" "wait 2" "dump moved_b.json"
  step "click ${spots[i]}" "wait 2" "move 600 400" "wait 2" "dump pinned_$i.json"
  run
  click_on pinned_$i.json build name confirm
  step "wait 2" "dump built_$i.json"
  # Enter is refused the same way.
  if [ $i = 4 ]; then step "key Return" "wait 2" "dump entered_4.json"; run; break; fi
  click_on near.json hud name BuildButton
  step "wait 2" "dump build_panel_$i.json"
  run
  panel=build_panel_$i.json
done

python3 - "$out/entered_4.json" <<'CHECK'
import json, sys
d = json.load(open(sys.argv[1]))
assert d["build_mode"]["on"] and len(d["towers"]) == 4, f"a fifth tower was built: {d['towers']}"
CHECK
click_on entered_4.json build name cancel
step "wait 2" "dump cancelled.json"
run

python3 - "$out" <<'CHECK'
import json, sys
out = sys.argv[1]
load = lambda n: json.load(open(f"{out}/{n}.json"))
spots = [(340, 150), (940, 150), (320, 580), (920, 590), (200, 380)]
hint = "点击地图放置箭塔，右键取消"
panel = load("build_panel")["hud"]["panel"]
assert panel["name"] == "BuildPanel" and panel["title"] == "建造", panel
assert panel["lines"] == [f"当前木材：{load('build_panel')['player']['wood']}"], panel["lines"]
m = load("mode_0")
assert m["hud"]["panel"] is None and not m["hud"]["modal_open"], m["hud"]["panel"]
assert m["paused"] and m["pause_reasons"] == ["build_mode"], m["pause_reasons"]
assert m["build_mode"]["on"] and m["build_mode"]["ring_radius"] == 320, m["build_mode"]
assert m["hud"]["build_hint"] == hint, m["hud"]["build_hint"]
# The view stands still while the world is paused: one offset turns screen points into places.
a, b = load("moved_a")["build_mode"], load("moved_b")["build_mode"]
offset = (a["preview"][0] - 300, a["preview"][1] - 200)
place = lambda s: [s[0] + offset[0], s[1] + offset[1]]
assert b["preview"] == place((700, 260)) and not a["pinned"] and not b["pinned"], (a, b)
for i, spot in enumerate(spots):
    pin, built = load(f"pinned_{i}"), load(f"built_{i}")
    mode = pin["build_mode"]
    # Pinned where the map was clicked, whatever the pointer did since, with ✓ and ✗ beside it.
    assert mode["on"] and mode["pinned"] and mode["preview"] == place(spot), (i, mode, place(spot))
    assert mode["confirm"][:2] == [spot[0] + 25, spot[1] - 25], (i, mode["confirm"])
    assert mode["cancel"][:2] == [spot[0] - 75, spot[1] - 25], (i, mode["cancel"])
    if i < 4:
        assert len(pin["towers"]) == i, pin["towers"]
        t = built["towers"][-1]
        assert len(built["towers"]) == i + 1 and t["pos"] == mode["preview"], (i, built["towers"])
        assert (t["level"], t["damage"], t["image"]) == (1, 6, "assets/tower_1.png"), t
        assert built["player"]["wood"] == pin["player"]["wood"] - 50, (i, pin["player"], built["player"])
        assert not built["build_mode"]["on"] and built["build_mode"]["preview"] is None, built["build_mode"]
        assert not built["paused"] and built["hud"]["build_hint"] is None, (i, built["pause_reasons"])
# A fifth is refused: the mode stays on with its preview, the wood and the four towers stay.
pin, refused, cancelled = load("pinned_4"), load("built_4"), load("cancelled")
assert pin["player"]["wood"] >= 50, pin["player"]["wood"]
assert refused["build_mode"] == pin["build_mode"] and refused["paused"], refused["build_mode"]
assert refused["player"]["wood"] == pin["player"]["wood"] and len(refused["towers"]) == 4
assert refused["hud"]["build_hint"] == hint
entered = load("entered_4")
state = lambda d: (d["build_mode"], d["player"]["wood"], d["towers"])
assert state(entered) == state(refused), (state(entered), state(refused))
assert not cancelled["build_mode"]["on"] and cancelled["build_mode"]["preview"] is None
assert not cancelled["paused"] and cancelled["pause_reasons"] == [], cancelled["pause_reasons"]
assert cancelled["player"]["wood"] == pin["player"]["wood"] and len(cancelled["towers"]) == 4
assert cancelled["hud"]["build_hint"] is None
print(f"four towers for 200 wood at {[t['pos'] for t in cancelled['towers']]}; the fifth refused")
CHECK

# watch_boss DUMP NAME: a boss comes from beyond the fourth tower's range, on the line from the
# character through the tower. A dump every 3 frames sees each bolt in flight and each hit apart;
# then the boss is left to die and its bolts to run out before the next scene.
watch_boss() {
  python3 - "$out/$1" >> "$script" <<'PY'
import json, math, sys
d = json.load(open(sys.argv[1]))
(tx, ty), (px, py) = d["towers"][3]["pos"], d["player"]["pos"]
k = 370 / math.dist((tx, ty), (px, py))
print(f"spawn boss {tx + (tx - px) * k:.0f} {ty + (ty - py) * k:.0f}")
PY
  for f in $(seq -w 0 49); do step "wait 3" "dump $2_$f.json"; done
  step "wait 200" "dump $2_after.json"
}
# shot_check NAME LEVEL: the first hit on the boss is a bolt of the fourth tower at LEVEL, and
# takes the table's damage off its health.
shot_check() {
  python3 - "$out" "$1" "$2" <<'CHECK'
import json, math, sys
out, name, level = sys.argv[1], sys.argv[2], int(sys.argv[3])
dumps = [json.load(open(f"{out}/{name}_{i:02d}.json")) for i in range(50)]
damage = [6, 12, 20][level - 1]
tower = dumps[0]["towers"][3]
assert (tower["level"], tower["damage"]) == (level, damage), tower
assert tower["image"] == f"assets/tower_{level}.png", tower
boss = lambda d: [e for e in d["enemies"] if e["kind"] == "boss"]
assert len(boss(dumps[0])) == 1, f"another boss is still about: {boss(dumps[0])}"
start = boss(dumps[0])[0]
assert math.dist(start["pos"], tower["pos"]) > 320, "the boss starts in range"
hit = next((i for i, d in enumerate(dumps) if boss(d) and boss(d)[0]["health"] < start["max_health"]), None)
assert hit is not None, f"{name}: no bolt reached the boss in 150 frames"
assert all(d["hud"]["panel"] is None for d in dumps[:hit + 1]), "a panel opened during the fight"
b = boss(dumps[hit])[0]
assert math.dist(b["pos"], tower["pos"]) <= 320, b
assert start["max_health"] - b["health"] == damage, (name, start["max_health"], b["health"], damage)
# The bolt that hit: in flight a moment before, of the table's damage, on a ray from the tower.
def from_tower(bolt):
    (x, y), (dx, dy) = bolt["pos"], bolt["dir"]
    rx, ry = x - tower["pos"][0], y - tower["pos"][1]
    return abs(rx * dy - ry * dx) < 1 and rx * dx + ry * dy > 0
bolts = dumps[hit - 1]["bolts"]
assert bolts, f"{name}: no bolt in flight before the hit"
bolt = min(bolts, key=lambda x: math.dist(x["pos"], boss(dumps[hit - 1])[0]["pos"]))
assert from_tower(bolt) and bolt["damage"] == damage, (name, tower, bolt)
print(f"{name}: a level-{level} tower's bolt of {damage} took the boss",
      f"from {start['max_health']} to {b['health']}")
CHECK
}

watch_boss cancelled.json shot1
run
shot_check shot1 1

# The tower's panel from a click on the tower itself; level 2, then back through the list.
click_on shot1_after.json tower index 3
step "wait 2" "dump tower_1.json"
run
click_on tower_1.json panel name UpgradeButton
step "wait 2" "dump tower_2.json"
run
click_on tower_2.json panel name BackButton
step "wait 2" "dump list_2.json"
run
click_on list_2.json panel name CloseButton
step "wait 2"
watch_boss tower_2.json shot2
run
shot_check shot2 2
# Back to it by the other road, the camp panel's list, for level 3.
click_on shot2_after.json hud name CampButton
step "wait 2" "dump camp_2.json"
run
click_on camp_2.json panel name TowerListButton
step "wait 2" "dump list_3.json"
run
click_on list_3.json panel name Tower_3
step "wait 2" "dump tower_3.json"
run
click_on tower_3.json panel name UpgradeButton
step "wait 2" "dump tower_4.json"
run
click_on tower_4.json panel name BackButton
step "wait 2" "dump list_4.json"
run
click_on list_4.json panel name CloseButton
step "wait 2"
watch_boss tower_4.json shot3
run
shot_check shot3 3

python3 - "$out" <<'CHECK'
import json, sys
out = sys.argv[1]
load = lambda n: json.load(open(f"{out}/{n}.json"))
def panel_of(d, name, title):
    p = d["hud"]["panel"]
    assert d["paused"] and p and p["name"] == name and p["title"] == title, (name, p)
    return {b["name"]: (b["text"], b["enabled"]) for b in p["buttons"]}, p["lines"]
# Level 1 to 2 for 30 wood and 2 to 3 for 60; the panel has no close button of its own.
for before, after, level, cost in (("tower_1", "tower_2", 1, 30), ("tower_3", "tower_4", 2, 60)):
    b, a = load(before), load(after)
    old, new = [6, 12, 20][level - 1], [6, 12, 20][level]
    buttons, lines = panel_of(b, "TowerPanel", "箭塔")
    assert lines == [f"等级 Lv.{level}  伤害 {old}"], lines
    assert buttons == {"UpgradeButton": (f"升级（消耗 {cost} 木材，伤害 {old} → {new}）", True),
                       "BackButton": ("返回箭塔列表", True)}, buttons
    assert a["player"]["wood"] == b["player"]["wood"] - cost, (b["player"]["wood"], a["player"]["wood"])
    t = a["towers"][3]
    assert (t["level"], t["damage"], t["image"]) == (level + 1, new, f"assets/tower_{level + 1}.png"), t
    assert [x["level"] for x in a["towers"][:3]] == [1, 1, 1], a["towers"]
    assert panel_of(a, "TowerPanel", "箭塔")[1] == [f"等级 Lv.{level + 1}  伤害 {new}"]
assert panel_of(load("tower_4"), "TowerPanel", "箭塔")[0]["UpgradeButton"] == ("已满级", False)
lines = {n: panel_of(load(n), "TowerListPanel", "升级箭塔")[0] for n in ("list_2", "list_3", "list_4")}
assert lines["list_2"]["Tower_3"] == ("箭塔 Lv.2（伤害 12）→ 升级 60 木材", True), lines["list_2"]
assert lines["list_3"] == lines["list_2"], lines["list_3"]
assert lines["list_4"]["Tower_3"] == ("箭塔 Lv.3（伤害 20）已满级", False), lines["list_4"]
assert lines["list_4"]["Tower_0"] == ("箭塔 Lv.1（伤害 6）→ 升级 30 木材", True), lines["list_4"]
# "关闭" of the list let the world run again.
after = load("shot3_00")
assert not after["paused"] and after["hud"]["panel"] is None, after["pause_reasons"]
print("the tower reached Lv.3 through its panel; wood left", after["player"]["wood"])
CHECK
