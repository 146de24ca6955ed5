#!/usr/bin/env bash
# The pause menu through real key presses and clicks at the dumped rects: Escape opens "暂停" and
# the world stops, "继续" lets it run again; Escape closes the bag, and the item dialog before the
# bag; B closes the bag the world paused for; Escape cancels the question of "退出游戏", whose
# "确定" then ends the run. A screenshot shows the menu.
set -euo pipefail
runner=$1 out=$2
rm -rf "$out" && mkdir -p "$out"

script="$out/script.txt" seed=5 fresh_data=1
source "$(dirname "$0")/phases.bash"
printf '%s\n' "wait 2" "god on" "press move_right" "wait 10" "dump walking.json" "key Escape" "wait 30" \
  "dump paused.json" "screenshot pause.png" > "$script"
run
click_on paused.json panel text 继续
step "wait 10" "dump resumed.json"
run

python3 - "$out" <<'CHECK'
import json, sys
out = sys.argv[1]
load = lambda n: json.load(open(f"{out}/{n}.json"))
walking, paused, resumed = load("walking"), load("paused"), load("resumed")
panel = paused["hud"]["panel"]
assert panel and panel["name"] == "PausePanel" and panel["title"] == "暂停", panel
assert paused["paused"] and paused["pause_reasons"] == ["pause_menu"], paused["pause_reasons"]
buttons = {b["text"]: b["enabled"] for b in panel["buttons"]}
assert list(buttons) == ["继续", "按键设置", "声音与显示", "全屏", "重新开始", "退出游戏"], buttons
# The runner has no window to switch; its quit ends the script.
assert not buttons["全屏"] and buttons["退出游戏"], buttons
# Thirty frames under the menu: none of them ran the world, and the character stood.
assert paused["frames_unpaused"] == walking["frames_unpaused"], (walking["frames_unpaused"], paused["frames_unpaused"])
assert paused["player"]["pos"] == walking["player"]["pos"], (walking["player"]["pos"], paused["player"]["pos"])
assert resumed["hud"]["panel"] is None and not resumed["paused"], resumed["pause_reasons"]
assert resumed["frames_unpaused"] == paused["frames_unpaused"] + 10, resumed["frames_unpaused"]
print("Escape paused the world under 暂停 for 30 frames; 继续 ran it again")
CHECK

# The bag, by B, closed by Escape; then again with a ring's dialog over it, which Escape closes
# first; then B closes the bag itself, though the world is paused under it.
step "key B" "wait 2" "dump bag.json" "key Escape" "wait 2" "dump bag_closed.json" \
  "grant item rare ring atk=8" "key B" "wait 2" "dump bag_ring.json"
run
click_on bag_ring.json panel name Bag_0
step "wait 2" "dump detail.json" "key Escape" "wait 2" "dump detail_closed.json" "key B" "wait 2" "dump bag_keyed.json"
run

python3 - "$out" <<'CHECK'
import json, sys
out = sys.argv[1]
load = lambda n: json.load(open(f"{out}/{n}.json"))
def shows(name, panel, detail=None):
    d = load(name)
    p, x = d["hud"]["panel"], d["hud"]["detail"]
    assert (p and p["name"]) == panel and (x and x["name"]) == detail, (name, p and p["name"], x and x["name"])
    assert d["paused"] == (panel is not None), (name, d["pause_reasons"])
shows("bag", "InventoryPanel")
shows("bag_closed", None)
shows("detail", "InventoryPanel", "ItemDetailDialog")
shows("detail_closed", "InventoryPanel")
shows("bag_keyed", None)
print("Escape closed the bag, and the item dialog before it; B closed the bag under a paused world")
CHECK

# "退出游戏" asks first: Escape cancels the question and leaves the menu; "确定" ends the run, so
# the dump after it is never written.
step "key Escape" "wait 2" "dump pause_again.json"
run
click_on pause_again.json panel text 退出游戏
step "wait 2" "dump asked.json" "key Escape" "wait 2" "dump cancelled.json"
run
click_on cancelled.json panel text 退出游戏
step "wait 2" "dump asked_again.json"
run
click_on asked_again.json detail text 确定
step "wait 2" "dump after_quit.json"
run

python3 - "$out" <<'CHECK'
import json, os, sys
out = sys.argv[1]
load = lambda n: json.load(open(f"{out}/{n}.json"))
asked, cancelled = load("asked"), load("cancelled")
detail = asked["hud"]["detail"]
assert asked["hud"]["panel"]["name"] == "PausePanel" and detail["name"] == "ConfirmDialog", detail
assert detail["title"] == "退出游戏？本局进度将丢失", detail["title"]
assert [b["text"] for b in detail["buttons"]] == ["确定", "取消"], detail["buttons"]
assert cancelled["hud"]["detail"] is None and cancelled["hud"]["panel"]["name"] == "PausePanel", cancelled["hud"]
assert cancelled["paused"] and cancelled["pause_reasons"] == ["pause_menu"], cancelled["pause_reasons"]
assert not os.path.exists(f"{out}/after_quit.json"), "the run went on after 退出游戏 was confirmed"
print("退出游戏 asked first; Escape cancelled the question; 确定 ended the run")
CHECK
