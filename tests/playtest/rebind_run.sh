#!/usr/bin/env bash
# Key rebinding through clicks and key presses, as a player does it: "设置" → "按键设置", a click on
# move_up's first cell, the I key; then held keys walk the character up with I and no longer with
# W. A second run over the same data directory starts with I bound and walks with it. Each phase of
# the first run replays its script from a fresh data directory, so only its last replay saves.
set -euo pipefail
runner=$1 out=$2
rm -rf "$out" && mkdir -p "$out"

script="$out/script.txt" seed=7 fresh_data=1
source "$(dirname "$0")/phases.bash"
step "wait 2" "god on" "dump start.json"
run
click_on start.json hud name SettingsButton
step "wait 2" "dump settings.json"
run
click_on settings.json panel text 按键设置
step "wait 2" "dump keys.json"
run
click_on keys.json panel name KeyCell_move_up_0
step "wait 2" "dump capturing.json" "screenshot capturing.png" "key I" "wait 2" "dump bound.json"
run
# "返回" leads back to the settings, whose "关闭" lets the world run.
click_on bound.json panel text 返回
step "wait 2" "dump back.json"
run
click_on back.json panel text 关闭
step "wait 2" "dump closed.json" \
  "keydown I" "wait 30" "keyup I" "wait 2" "dump walked_i.json" \
  "keydown W" "wait 30" "keyup W" "wait 2" "dump walked_w.json"
run

# The next program, with what the first left in the data directory.
printf '%s\n' "wait 2" "dump second.json" "keydown I" "wait 30" "keyup I" "wait 2" "dump second_walk.json" \
  > "$out/second.txt"
"$runner" --script "$out/second.txt" --seed "$seed" --data-dir "$out/data" --out "$out" > "$out/second_stdout.txt"

python3 - "$out" <<'CHECK'
import json, sys
out = sys.argv[1]
d = {n: json.load(open(f"{out}/{n}.json")) for n in
     ("start", "keys", "capturing", "bound", "closed", "walked_i", "walked_w", "second", "second_walk")}
# The keys only: mouse and pad bindings ("mouse:left", "pad:dpup") are not rebound here.
def keys(dump, action): return [b for b in dump["bindings"][action] if ":" not in b]
assert keys(d["start"], "move_up") == ["W", "Up"], d["start"]["bindings"]
assert "mouse:left" in d["start"]["bindings"]["attack"], d["start"]["bindings"]
def cells(name):
    panel = d[name]["hud"]["panel"]
    assert panel and panel["name"] == "KeySettingsPanel", panel
    return {b["name"]: b["text"] for b in panel["buttons"] if b["name"].startswith("KeyCell_")}
assert cells("keys")["KeyCell_move_up_0"] == "W", cells("keys")
assert d["keys"]["paused"], "the key settings do not pause the world"
assert cells("capturing")["KeyCell_move_up_0"] == "按下按键…", cells("capturing")
assert cells("bound")["KeyCell_move_up_0"] == "I", cells("bound")
assert keys(d["bound"], "move_up") == ["I", "Up"], d["bound"]["bindings"]
assert json.load(open(f"{out}/back.json"))["hud"]["panel"]["name"] == "SettingsPanel"
assert d["closed"]["hud"]["panel"] is None and not d["closed"]["paused"], d["closed"]["hud"]["panel"]
y0, y1, y2 = (d[n]["player"]["pos"][1] for n in ("closed", "walked_i", "walked_w"))
x0, x1 = d["closed"]["player"]["pos"][0], d["walked_i"]["player"]["pos"][0]
assert y1 < y0 - 50 and abs(x1 - x0) < 1, f"I did not walk the character up: {y0} -> {y1}"
assert abs(y2 - y1) < 1, f"W still walks: {y1} -> {y2}"
saved = open(f"{out}/data/settings.cfg").read()
assert 'move_up="I,Up"' in saved, saved
assert keys(d["second"], "move_up") == ["I", "Up"], d["second"]["bindings"]
s0, s1 = d["second"]["player"]["pos"][1], d["second_walk"]["player"]["pos"][1]
assert s1 < s0 - 50, f"I does not walk in the second run: {s0} -> {s1}"
print("rebind run: I walks up from", y0, "to", y1, "; W leaves it at", y2, "; the second run walks", s0, "->", s1)
CHECK
