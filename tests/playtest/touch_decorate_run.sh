#!/usr/bin/env bash
# A tree moved through touches only, at the rects and places the dumps report, as SDL finger
# events: taps on "装饰" and "移动树木" start the decorate mode, a finger put down on a tree picks
# it up and its drag carries it, a tap on ✓ puts it down and writes its place, a tap on "完成"
# lets the world run. Runs are deterministic, so each phase replays the script so far.
set -euo pipefail
runner=$1 out=$2
rm -rf "$out" && mkdir -p "$out"

script="$out/script.txt" seed=7 fresh_data=1
source "$(dirname "$0")/phases.bash"
open_with_level_up start.json
run
take_boost start.json --tap 5
step "wait 2" "dump before.json"
run
tap_on before.json hud name DecorateButton 0
step "wait 2" "dump panel.json"
run
tap_on panel.json panel name MoveTreesButton 0
step "wait 2" "dump mode.json"
run

# A tree on screen, clear of the HUD and the character, carried 150 to the left and 100 down.
read -r tree_id sx sy tx ty < <(python3 - "$out/mode.json" <<'PY'
import json, math, sys
d = json.load(open(sys.argv[1]))
ox, oy = d["view"]["offset"]
px, py = d["player"]["pos"]
for t in d["trees"]:
    sx, sy = t["pos"][0] + ox, t["pos"][1] + oy
    if 350 < sx < 1000 and 150 < sy < 550 and math.dist(t["pos"], (px, py)) > 120:
        print(t["tree_id"], sx, sy, sx - 150, sy + 100)
        break
PY
)
step "touch down 0 $sx $sy" "wait 1" "touch drag 0 $(( ${sx%.*} - 75 )) $(( ${sy%.*} + 50 ))" "wait 1" \
  "touch drag 0 $tx $ty" "wait 1" "touch up 0 $tx $ty" "wait 2" "dump carried.json"
run
tap_on carried.json decorate name confirm 0
step "wait 2" "dump placed.json"
run
tap_on placed.json hud name DecorateButton 0
step "wait 2" "dump done.json"
run

python3 - "$out" "$tree_id" "$tx" "$ty" <<'CHECK'
import json, math, sys
out, tree_id = sys.argv[1], int(sys.argv[2])
load = lambda n: json.load(open(f"{out}/{n}.json"))
mode, carried, placed, done = load("mode"), load("carried"), load("placed"), load("done")
ox, oy = mode["view"]["offset"]
want = (float(sys.argv[3]) - ox, float(sys.argv[4]) - oy)
assert mode["decorate_mode"]["on"] and mode["decorate_mode"]["target"] == "trees", mode["decorate_mode"]
picked = carried["main"]["_picked_obj"]
assert picked and picked["tree_id"] == tree_id and math.dist(picked["pos"], want) < 1.5, (picked, want)
tree = next(t for t in placed["trees"] if t["tree_id"] == tree_id)
assert placed["main"]["_picked_obj"] is None, placed["main"]["_picked_obj"]
assert placed["main"]["_tree_fixed_pos"] == [{"tree_id": tree_id, "pos": tree["pos"]}], placed["main"]
saved = open(f"{out}/data/decorations.cfg").read()
assert f"{tree_id}=Vec2(" in saved, saved
assert not done["decorate_mode"]["on"] and not done["paused"], (done["decorate_mode"], done["pause_reasons"])
print(f"tree {tree_id} moved by a finger to {tree['pos']}")
CHECK
