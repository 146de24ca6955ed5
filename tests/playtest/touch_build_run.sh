#!/usr/bin/env bash
# A tower built through touches only, at the rects the dump reports, as SDL finger events: taps on
# "建造" and the build panel's button start the build mode with the preview at that tap (a touch
# never moves the mouse, which stays in the screen's corner), a tap by the corner pins it there
# with ✓ and ✗ on screen and off the HUD's buttons, a tap on "设置" opens its panel and builds
# nothing, and after "关闭" a tap on ✓ builds the tower for 50 wood. `grant` only sets the scene
# up. Runs are deterministic, so each phase replays the script so far.
set -euo pipefail
runner=$1 out=$2
rm -rf "$out" && mkdir -p "$out"

script="$out/script.txt" seed=7
source "$(dirname "$0")/phases.bash"
open_with_level_up start.json "grant wood 100"

run
take_boost start.json --tap 5
step "wait 2" "dump before.json"
run
tap_on before.json hud name BuildButton 0
step "wait 2" "dump build_panel.json"
run
tap_on build_panel.json panel name BuildTowerButton 0
# Mid-screen first, to learn the view's offset; then by the corner, where ✓ once lay over "设置".
step "wait 2" "dump mode.json" \
  "touch down 0 640 300" "touch up 0 640 300" "wait 2" "dump mid.json" \
  "touch down 0 30 70" "touch up 0 30 70" "wait 2" "dump corner.json"
run
tap_on corner.json hud name SettingsButton 0
step "wait 2" "dump settings.json"
run
tap_on settings.json panel text 关闭 0
step "wait 2" "dump closed.json"
tap_on corner.json build name confirm 0
step "wait 2" "dump built.json"
run

python3 - "$out" <<'CHECK'
import json, sys
out = sys.argv[1]
load = lambda n: json.load(open(f"{out}/{n}.json"))
panel, mode, mid, corner = load("build_panel"), load("mode"), load("mid"), load("corner")
settings, closed, built = load("settings"), load("closed"), load("built")
clamp = lambda p: [min(max(p[0], 60), 2340), min(max(p[1], 60), 1290)]
# The view stands still while the mode pauses the world: one offset turns screen points into places.
m = mid["build_mode"]
assert m["on"] and m["pinned"], m
offset = (m["preview"][0] - 640, m["preview"][1] - 300)
assert clamp(m["preview"]) == m["preview"], f"the mid-screen tap fell on the map's margin: {m}"
place = lambda s: clamp([s[0] + offset[0], s[1] + offset[1]])

x, y, w, h = next(b for b in panel["hud"]["panel"]["buttons"] if b["name"] == "BuildTowerButton")["rect"]
pressed = (x + w / 2, y + h / 2)
b = mode["build_mode"]
assert b["on"] and not b["pinned"] and mode["pause_reasons"] == ["build_mode"], b
assert b["preview"] == place(pressed), f"the preview starts at {b['preview']}, not at the tap {place(pressed)}"

def reachable(d):
    """✓ and ✗ on screen, apart, and off every button of the HUD."""
    rects = {k: d["build_mode"][k] for k in ("confirm", "cancel")}
    overlap = lambda a, b: a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]
    for k, (x, y, w, h) in rects.items():
        assert 0 <= x and 0 <= y and x + w <= 1280 and y + h <= 720, (k, rects[k])
        for hb in d["hud"]["buttons"]:
            assert not overlap(rects[k], hb["rect"]), (k, rects[k], hb["name"], hb["rect"])
    assert not overlap(rects["confirm"], rects["cancel"]), rects
    return rects
reachable(mode)
c = corner["build_mode"]
assert c["on"] and c["pinned"] and c["preview"] == place((30, 70)), (c, place((30, 70)))
rects = reachable(corner)
wood = corner["player"]["wood"]
assert wood == 100 and corner["towers"] == [], (wood, corner["towers"])

# The tap on "设置" is the button's: its panel opens over the mode, nothing is built.
s = settings["hud"]["panel"]
assert s and s["name"] == "SettingsPanel" and s["title"] == "设置", s
assert settings["towers"] == [] and settings["player"]["wood"] == wood, (settings["towers"], settings["player"])
assert settings["build_mode"]["on"], settings["build_mode"]
assert closed["hud"]["panel"] is None and closed["build_mode"] == c, closed["build_mode"]

# ✓, found where the corner's dump put it, builds there.
assert len(built["towers"]) == 1 and built["towers"][0]["pos"] == c["preview"], built["towers"]
assert built["player"]["wood"] == wood - 50, built["player"]["wood"]
assert not built["build_mode"]["on"] and not built["paused"], (built["build_mode"], built["pause_reasons"])
print(f"a tower by touch alone at {c['preview']}; ✓ at {rects['confirm']} and ✗ at {rects['cancel']}")
CHECK
