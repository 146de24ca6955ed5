#!/usr/bin/env bash
# A pad through the SDL events a real one sends (a virtual pad that SDL plugs in): its left stick
# walks the character and lets go inside the dead zone, A attacks, X opens the bag with the focus
# ring on its first button, the D-pad moves the focus to the piece in the bag, A opens the piece
# and A again equips it, B closes the bag; then a pad pulled out mid-walk lets go of the walk.
# `grant` only puts the piece in the bag. Runs are deterministic, so each phase replays the script
# so far.
set -euo pipefail
runner=$1 out=$2
rm -rf "$out" && mkdir -p "$out"

script="$out/script.txt" seed=7
source "$(dirname "$0")/phases.bash"
step "wait 2" "god on" "grant item rare gloves atk=7" "pad connect" "wait 1" "dump start.json" \
  "pad axis leftx 32767" "wait 30" "dump walk.json" \
  "pad axis leftx 4000" "wait 2" "dump drift.json" "wait 10" "dump still.json" \
  "pad button a down" "wait 2" "dump attack.json" "pad button a up" \
  "pad button x down" "pad button x up" "wait 2" "dump bag.json"
run

# The D-pad steps right through the reading order until the focus stands on the piece.
for i in $(seq 1 12); do
  last=$(ls -t "$out"/bag*.json | head -1)
  if python3 -c "import json,sys; f=json.load(open(sys.argv[1]))['hud']['focus']; sys.exit(0 if f and f['text'] == '稀有手套' else 1)" "$last"; then
    break
  fi
  step "pad button dpright down" "pad button dpright up" "wait 1" "dump bag$i.json"
  run
done
focused=$(ls -t "$out"/bag*.json | head -1)
step "screenshot bag_focus.png" \
  "pad button a down" "pad button a up" "wait 2" "dump detail.json" \
  "pad button a down" "pad button a up" "wait 2" "dump equipped.json" \
  "pad button b down" "pad button b up" "wait 2" "dump closed.json" \
  "pad axis lefty -32768" "wait 20" "dump walk_up.json" \
  "pad disconnect" "wait 1" "dump pulled.json" "wait 20" "dump after.json"
run

python3 - "$out" "$focused" <<'CHECK'
import json, sys
out, focused = sys.argv[1], sys.argv[2]
load = lambda n: json.load(open(f"{out}/{n}.json"))
start, walk, drift, still, attack, bag = (load(n) for n in ("start", "walk", "drift", "still", "attack", "bag"))
pos = lambda d: d["player"]["pos"]

# The stick walks right at full speed and stops inside the dead zone.
assert walk["actions"]["move_right"] and not walk["actions"]["move_left"], walk["actions"]
assert pos(walk)[0] - pos(start)[0] > 100, (pos(start), pos(walk))
assert not any(drift["actions"][a] for a in ("move_left", "move_right", "move_up", "move_down")), drift["actions"]
assert pos(still) == pos(drift), (pos(drift), pos(still))
assert attack["actions"]["attack"], attack["actions"]
assert start["hud"]["focus"] is None and walk["hud"]["focus"] is None

# X opens the bag, the world stops, and the focus waits on the first button.
h = bag["hud"]
assert h["panel"]["name"] == "InventoryPanel" and bag["paused"], (h["panel"], bag["paused"])
first = h["panel"]["buttons"][0]
assert h["focus"]["text"] == first["text"] == "头盔" and h["focus"]["rect"] == first["rect"], h["focus"]
f = json.load(open(focused))["hud"]
cell = next(b for b in f["panel"]["buttons"] if b["text"] == "稀有手套")
assert f["focus"]["rect"] == cell["rect"], (f["focus"], cell)

detail, equipped, closed = load("detail"), load("equipped"), load("closed")
assert detail["hud"]["detail"]["name"] == "ItemDetailDialog", detail["hud"]["detail"]
assert detail["hud"]["focus"]["text"] == "装备", detail["hud"]["focus"]
p = equipped["player"]
assert p["equipped"]["gloves"]["name"] == "稀有手套" and p["inventory"] == [], (p["equipped"], p["inventory"])
assert equipped["hud"]["detail"] is None and equipped["hud"]["panel"]["name"] == "InventoryPanel"
assert equipped["hud"]["focus"] is not None
assert closed["hud"]["panel"] is None and not closed["paused"] and closed["hud"]["focus"] is None

# Pulled out mid-walk: the walk is let go at once and the character stands.
walk_up, pulled, after = load("walk_up"), load("pulled"), load("after")
assert walk_up["actions"]["move_up"] and pos(walk_up)[1] < pos(closed)[1] - 50, (pos(closed), pos(walk_up))
assert not pulled["actions"]["move_up"], pulled["actions"]
assert abs(pos(after)[1] - pos(pulled)[1]) < 1e-3, (pos(pulled), pos(after))
print("pad run ok")
CHECK
