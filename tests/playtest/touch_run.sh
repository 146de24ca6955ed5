#!/usr/bin/env bash
# The touch controls through touches only, at the rects the dump reports, as SDL finger events of
# a phone-shaped window: a drag in the left half walks the character that way, a second finger on
# the attack button holds "attack" meanwhile, a tap on "背包" opens the bag and lets go of the
# stick, the settings panel's switch hides the stick and writes settings.cfg, and a second run on
# the same data directory starts with the stick hidden and still walks by it. `grant` only sets
# the scene up. Runs are deterministic, so each phase replays the script so far.
set -euo pipefail
runner=$1 out=$2
rm -rf "$out" && mkdir -p "$out"

# Each replay starts from no settings file, as the first did.
script="$out/script.txt" seed=7 fresh_data=1
source "$(dirname "$0")/phases.bash"
open_with_level_up start.json
run
take_boost start.json --tap 5
step "wait 2" "dump before.json"
run

# Finger 0 goes down in the left half and drags down and to the left; finger 1 then holds the
# attack button while the character walks.
python3 - "$out/before.json" >> "$script" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
assert not d["paused"] and d["hud"]["panel"] is None, d["hud"]["panel"]
b = d["attack_button"]
x, y, w, h = b["rect"]
print(f"""touch down 0 300 400
touch drag 0 275 425
touch drag 0 250 450
wait 30
dump walk.json
touch down 1 {x + w / 2} {y + h / 2}
wait 2
dump attack.json
wait 10
touch up 1 {x + w / 2} {y + h / 2}
wait 1
dump attack_up.json""")
PY
run

python3 - "$out" <<'CHECK'
import json, math, sys
out = sys.argv[1]
before, walk, attack, attack_up = (json.load(open(f"{out}/{n}.json")) for n in ("before", "walk", "attack", "attack_up"))
s0, s = before["joystick"], walk["joystick"]
assert s0["visible"] and not s0["hide_visual"] and not s0["active"], s0
assert s0["center"] == [210, 360] and s0["touch_index"] == -1, s0
# The finger's point comes back through the letterboxed window to within a thousandth of a unit.
assert s["active"] and s["touch_index"] == 0, s
assert math.dist(s["center"], [300, 400]) < 1e-3, s["center"]
assert math.dist(s["dir"], [-0.625, 0.625]) < 1e-3, s["dir"]
acts = walk["actions"]
assert acts["move_left"] and acts["move_down"] and not acts["move_right"] and not acts["move_up"], acts
p0, p1 = before["player"]["pos"], walk["player"]["pos"]
dx, dy = p1[0] - p0[0], p1[1] - p0[1]
walked = math.hypot(dx, dy)
assert walked > 100, (p0, p1)
# The way the finger dragged: down and to the left.
assert (dx * -1 + dy * 1) / (walked * math.sqrt(2)) > 0.99, (dx, dy)
b = attack["attack_button"]
assert b["held"] and b["touch_index"] == 1, b
assert attack["actions"]["attack"] and attack["actions"]["move_left"] and attack["actions"]["move_down"], attack["actions"]
assert attack["joystick"]["touch_index"] == 0, attack["joystick"]
# Both fingers at once: the character walked on while the button was held.
assert math.dist(attack_up["player"]["pos"], attack["player"]["pos"]) > 20, (attack["player"]["pos"], attack_up["player"]["pos"])
assert not attack_up["actions"]["attack"] and not attack_up["attack_button"]["held"], attack_up["attack_button"]
assert attack_up["actions"]["move_left"] and attack_up["joystick"]["active"], attack_up["actions"]
print(f"walked {walked:.0f} units down and to the left; attack held by finger 1 meanwhile")
CHECK

# A third finger taps "背包" while finger 0 still holds the stick.
tap_on attack_up.json hud name InventoryButton 2
step "wait 2" "dump bag.json" "touch up 0 250 450"
run
tap_on bag.json panel text "关闭" 2
step "wait 2"
tap_on bag.json hud name SettingsButton 2
step "wait 2" "dump settings.json"
run
tap_on settings.json check text "隐藏移动摇杆" 2
step "wait 2" "dump hidden.json"
run
tap_on hidden.json panel text "关闭" 2
step "wait 2" "dump closed.json" "quit" "dump never.json"
run

python3 - "$out" <<'CHECK'
import json, sys
out = sys.argv[1]
bag, settings, hidden, closed = (json.load(open(f"{out}/{n}.json")) for n in ("bag", "settings", "hidden", "closed"))
assert bag["hud"]["panel"]["name"] == "InventoryPanel" and bag["paused"], bag["hud"]["panel"]
s = bag["joystick"]
assert not s["active"] and s["touch_index"] == -1 and s["center"] == [210, 360] and s["dir"] == [0, 0], s
assert not any(bag["actions"].values()), bag["actions"]
panel = settings["hud"]["panel"]
assert panel["name"] == "SettingsPanel" and panel["title"] == "设置", panel
assert [c["text"] for c in panel["checks"]] == ["隐藏移动摇杆"] and not panel["checks"][0]["checked"], panel["checks"]
assert [b["text"] for b in panel["buttons"]] == ["按键设置", "关闭"], panel["buttons"]
assert hidden["hud"]["panel"]["checks"][0]["checked"], hidden["hud"]["panel"]
s = hidden["joystick"]
assert s["hide_visual"] and not s["visible"], s
assert closed["hud"]["panel"] is None and not closed["paused"], closed["hud"]["panel"]
text = open(f"{out}/data/settings.cfg", encoding="utf-8").read()
assert text == "[joystick]\nhide_visual=true\n", repr(text)
import os
assert not os.path.exists(f"{out}/never.json"), "the run went on past quit"
print("the bag let go of the stick; the switch hid it and wrote settings.cfg")
CHECK

# A second run on the same data directory: the stick starts hidden and still walks.
cat > "$out/second.txt" <<'SCRIPT'
wait 2
dump second_start.json
touch down 0 300 400
touch drag 0 380 400
wait 30
dump second_walk.json
touch up 0 380 400
SCRIPT
"$runner" --script "$out/second.txt" --seed 7 --data-dir "$out/data" --out "$out" > "$out/second_stdout.txt"
python3 - "$out" <<'CHECK'
import json, math, sys
out = sys.argv[1]
start, walk = (json.load(open(f"{out}/{n}.json")) for n in ("second_start", "second_walk"))
s = start["joystick"]
assert s["hide_visual"] and not s["visible"], s
assert walk["joystick"]["active"] and walk["actions"]["move_right"], walk["joystick"]
p0, p1 = start["player"]["pos"], walk["player"]["pos"]
assert p1[0] - p0[0] > 100 and abs(p1[1] - p0[1]) < 5, (p0, p1)
print(f"second run: the hidden stick walked {p1[0] - p0[0]:.0f} units to the right")
CHECK
