#!/usr/bin/env bash
# Decorating through clicks and mouse drags only, at the rects and places the dumps report: at the
# start "装饰" → "移动树木" and a drag with ✓ move a tree beside the character's start, then the
# right button, ✗ and Escape each put it back from a second carry without touching the file (and
# Escape opens no pause menu); "完成", and the merchant the same way. The bot then plays to the
# victory (seed 17) and is turned off as its panel opens; "继续" places the portal, which is moved
# too. A second program over the same data directory has the tree, the merchant and (after its own
# victory) the portal at their new places, and the moved tree, felled by the character's strikes,
# grows back there. Each phase replays the script from a fresh data directory, so only the last
# replay's saves are left.
set -euo pipefail
runner=$1 out=$2
rm -rf "$out" && mkdir -p "$out"

script="$out/script.txt" seed=17 fresh_data=1
source "$(dirname "$0")/phases.bash"

# Where things go, in the world (the tree's place is chosen below).
MERCHANT_TO="950 650"

# victory_frames START LONG: the frames from START's dump, where the bot was turned on, to the
# victory that LONG's dump reports.
victory_frames() {
  python3 - "$out/$1" "$out/$2" <<'PY'
import json, sys
start, d = (json.load(open(p)) for p in sys.argv[1:3])
v = d["victory"]
assert v and v["restarts"] == 0, f"no victory without a restart: {v}"
print(v["frame"] - start["frame"])
PY
}

# screen_of DUMP X Y: the screen point of a world point, by the view's offset in DUMP.
screen_of() {
  python3 - "$out/$1" "$2" "$3" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
ox, oy = d["view"]["offset"]
print(float(sys.argv[2]) + ox, float(sys.argv[3]) + oy)
PY
}

# carry DUMP FROM_X FROM_Y TO_X TO_Y: a mouse press on the world point FROM, a drag in two moves
# to TO with the button held, and the release.
carry() {
  local from to mid
  from=$(screen_of "$1" "$2" "$3")
  to=$(screen_of "$1" "$4" "$5")
  mid=$(python3 -c "import sys; a=list(map(float,'$from'.split())); b=list(map(float,'$to'.split())); print((a[0]+b[0])/2, (a[1]+b[1])/2)")
  step "mouse down $from" "wait 1" "mouse drag $mid" "wait 1" "mouse drag $to" "wait 1" "mouse up $to" "wait 1"
}

printf '%s\n' "wait 2" "god on" "dump start.json" > "$script"
run
click_on start.json hud name DecorateButton
step "wait 2" "dump panel.json" "screenshot decorate_panel.png"
run
click_on panel.json panel name MoveTreesButton
step "wait 2" "dump trees_mode.json" "screenshot hint.png"
run

# The tree to move: on screen, clear of the HUD's column and of the character; it goes within the
# strikes' reach of where the character starts, off its body.
read -r tree_id tree_x tree_y < <(python3 - "$out/trees_mode.json" <<'PY'
import json, math, sys
d = json.load(open(sys.argv[1]))
ox, oy = d["view"]["offset"]
px, py = d["player"]["pos"]
def fine(t):
    sx, sy = t["pos"][0] + ox, t["pos"][1] + oy
    return 150 < sx < 1100 and 150 < sy < 650 and math.dist(t["pos"], (px, py)) > 80
tree = next(t for t in d["trees"] if fine(t))
print(tree["tree_id"], *tree["pos"])
PY
)
TREE_TO="1200 760"
carry trees_mode.json "$tree_x" "$tree_y" $TREE_TO
step "dump carried.json" "screenshot carrying.png"
run
click_on carried.json decorate name confirm
step "wait 2" "dump tree_done.json"
run
cp "$out/data/decorations.cfg" "$out/tree_done.cfg"

# Three carries put back: the right button, ✗ and Escape.
carry tree_done.json $TREE_TO 700 500
step "click $(screen_of tree_done.json 700 500) right" "wait 2" "dump back_right.json"
carry tree_done.json $TREE_TO 800 500
step "dump carried_again.json"
run
click_on carried_again.json decorate name cancel
step "wait 2" "dump back_cross.json"
carry tree_done.json $TREE_TO 900 500
step "key Escape" "wait 2" "dump back_escape.json"
run
cp "$out/data/decorations.cfg" "$out/after_cancels.cfg"

click_on back_escape.json hud name DecorateButton
step "wait 2" "dump ended.json"
click_on start.json hud name DecorateButton
step "wait 2"
click_on panel.json panel name MoveMerchantButton
step "wait 2" "dump merchant_mode.json"
run
read -r mx my < <(python3 -c "import json; print(*json.load(open('$out/merchant_mode.json'))['merchant']['pos'])")
carry merchant_mode.json "$mx" "$my" $MERCHANT_TO
step "dump merchant_carried.json"
run
click_on merchant_carried.json decorate name confirm
step "wait 2"
click_on start.json hud name DecorateButton
step "wait 2" "dump merchant_done.json"

# The bot plays to the victory and is turned off as its panel opens; "继续" places the portal.
step "bot on" "wait 30000" "dump long.json"
run
frames=$(victory_frames merchant_done.json long.json)
sed -i '$d' "$script" && sed -i '$d' "$script"
step "wait $frames" "bot off" "wait 2" "dump victory.json"
run
click_on victory.json panel text 继续
step "wait 2" "dump home.json"
click_on start.json hud name DecorateButton
step "wait 2"
click_on panel.json panel name MovePortalButton
step "wait 2" "dump portal_mode.json"
run
read -r qx qy < <(python3 -c "import json; print(*json.load(open('$out/portal_mode.json'))['portals'][0]['pos'])")
read -r PORTAL_TO < <(python3 - "$out/portal_mode.json" <<'PY'
import json, math, sys
d = json.load(open(sys.argv[1]))
ox, oy = d["view"]["offset"]
px, py = d["player"]["pos"]
# Somewhere on screen, clear of the HUD's column, the character and the portal's old place.
q = d["portals"][0]["pos"]
for sx, sy in ((300, 550), (900, 550), (300, 250), (900, 250)):
    w = (sx - ox, sy - oy)
    if math.dist(w, (px, py)) > 100 and math.dist(w, q) > 100:
        print(*w)
        break
PY
)
carry portal_mode.json "$qx" "$qy" $PORTAL_TO
step "dump portal_carried.json"
run
click_on portal_carried.json decorate name confirm
step "wait 2"
click_on start.json hud name DecorateButton
step "wait 2" "dump done.json" "quit"
run

# The next program, with what the first left in the data directory: the character fells the tree
# beside its start, which grows back; then the bot plays to this run's victory.
{
  printf '%s\n' "wait 2" "god on" "dump second.json"
  for i in $(seq 1 30); do printf '%s\n' "wait 30" "dump second_$i.json"; done
} > "$out/second_start.txt"
# Each time over a copy of what the first program left: the bot moves a tree of its own once.
second() {
  cat "$out/second_start.txt" - > "$out/second.txt"
  rm -rf "$out/data2" && cp -r "$out/data" "$out/data2"
  "$runner" --script "$out/second.txt" --seed "$seed" --data-dir "$out/data2" --out "$out" > "$out/second_stdout.txt"
}
printf '%s\n' "bot on" "wait 30000" "dump second_long.json" | second
frames=$(victory_frames second_30.json second_long.json)
printf '%s\n' "bot on" "wait $frames" "bot off" "wait 2" "dump second_victory.json" | second
printf '%s\n' "bot on" "wait $frames" "bot off" "wait 2" "click $(centre_of second_victory.json panel text 继续)" \
  "wait 2" "dump second_portal.json" | second

python3 - "$out" "$tree_id" "$TREE_TO" "$MERCHANT_TO" "$PORTAL_TO" <<'CHECK'
import json, math, sys
out, tree_id = sys.argv[1], int(sys.argv[2])
tree_to, merchant_to, portal_to = ([float(v) for v in a.split()] for a in sys.argv[3:6])
load = lambda n: json.load(open(f"{out}/{n}.json"))
near = lambda a, b, r=1.5: math.dist(a, b) <= r
tree_of = lambda d: next((t for t in d["trees"] if t["tree_id"] == tree_id), None)

panel = load("panel")["hud"]["panel"]
assert panel["name"] == "DecoratePanel" and panel["title"] == "装饰", panel
assert [b["text"] for b in panel["buttons"]] == ["移动树木", "移动传送门", "移动商人", "移动箭塔", "关闭"], panel
mode = load("trees_mode")
assert mode["decorate_mode"]["on"] and mode["decorate_mode"]["target"] == "trees", mode["decorate_mode"]
assert mode["pause_reasons"] == ["decorate_mode"], mode["pause_reasons"]
assert mode["hud"]["decorate_hint"] == "点击要移动的装饰物，✓ 确认 ✗ 取消", mode["hud"]["decorate_hint"]
assert [b["text"] for b in mode["hud"]["buttons"] if b["name"] == "DecorateButton"] == ["完成"]

carried = load("carried")
picked = carried["main"]["_picked_obj"]
assert picked and picked["group"] == "trees" and picked["tree_id"] == tree_id, picked
assert near(picked["pos"], tree_to), (picked, tree_to)
for k in ("confirm", "cancel"):
    x, y, w, h = carried["decorate_mode"][k]
    assert 0 <= x and 0 <= y and x + w <= 1280 and y + h <= 720, (k, carried["decorate_mode"][k])

done = load("tree_done")
placed = tree_of(done)["pos"]
assert near(placed, tree_to), placed
assert done["main"]["_picked_obj"] is None and done["decorate_mode"]["on"], done["decorate_mode"]
# The bot may have moved a tree of its own before: ours joins the list, or takes its entry's place.
fixed = [dict(e) for e in mode["main"]["_tree_fixed_pos"]]
for e in fixed:
    if e["tree_id"] == tree_id:
        e["pos"] = placed
if all(e["tree_id"] != tree_id for e in fixed):
    fixed.append({"tree_id": tree_id, "pos": placed})
assert done["main"]["_tree_fixed_pos"] == fixed, (done["main"]["_tree_fixed_pos"], fixed)

for name in ("back_right", "back_cross", "back_escape"):
    d = load(name)
    assert tree_of(d)["pos"] == placed, (name, tree_of(d))
    assert d["main"]["_picked_obj"] is None and d["decorate_mode"]["on"], (name, d["decorate_mode"])
    assert d["main"]["_tree_fixed_pos"] == done["main"]["_tree_fixed_pos"], name
    assert d["hud"]["panel"] is None, f"{name}: {d['hud']['panel']}"
again = load("carried_again")["main"]["_picked_obj"]
assert again and near(again["pos"], (800, 500)), again
assert open(f"{out}/tree_done.cfg").read() == open(f"{out}/after_cancels.cfg").read(), "a cancel wrote the file"
ended = load("ended")
assert not ended["decorate_mode"]["on"] and not ended["paused"] and ended["hud"]["decorate_hint"] is None, ended["decorate_mode"]

merchant = load("merchant_done")["merchant"]["pos"]
assert near(merchant, merchant_to), merchant
final = load("done")
portal = final["portals"][0]["pos"]
assert near(portal, portal_to), portal
m = final["main"]
assert m["_portal_fixed_pos"] == portal and m["_merchant_fixed_pos"] == merchant, m
assert not final["decorate_mode"]["on"] and not final["paused"], final["decorate_mode"]

# The second program.
second = load("second")
assert tree_of(second) and tree_of(second)["pos"] == placed, tree_of(second)
assert second["merchant"]["pos"] == merchant, second["merchant"]
assert second["main"]["_portal_fixed_pos"] == portal, second["main"]["_portal_fixed_pos"]
# Felled and grown again between two dumps, it shows as missing or with more health than before.
seen = [tree_of(load(f"second_{i}")) for i in range(1, 31)]
regrown = [i for i in range(1, len(seen)) if seen[i] and (seen[i - 1] is None or seen[i]["health"] > seen[i - 1]["health"])]
assert regrown, f"the tree beside the start never grew back: {[t and t['health'] for t in seen]}"
assert all(t["pos"] == placed for t in seen if t), [t for t in seen if t and t["pos"] != placed]
assert load("second_30")["player"]["wood"] > 0
assert load("second_portal")["portals"][0]["pos"] == portal, load("second_portal")["portals"]
print(f"tree {tree_id} at {placed}, merchant at {merchant}, portal at {portal}; the tree grew back in "
      f"place {len(regrown)} times in 15 s")
CHECK
