#!/usr/bin/env bash
# A trip to the other world and back, through clicks at the dumped rects and walks on the keys:
# the bot plays the home world to its victory (seed 17) and is turned off as the victory panel
# opens; "继续" places the portal beside the camp; the character walks to it, "传送" opens the
# portal panel, "进入第一关" takes it abroad, it walks through the packs to the boss, kills it,
# picks up its weapon, takes the golden portal to level 2, kills that boss, picks up its weapon and
# the gem it leaves 40 above where it fell, and comes home by "回营地". The home world comes back as it was: towers at their places and levels,
# the camp at its level with full health, trees, merchant and portal, and the character with all
# it had. Runs are deterministic, so each phase replays the script so far, from a fresh data
# directory (the bot moves a tree once, which the next replay would otherwise start with).
set -euo pipefail
runner=$1 out=$2
rm -rf "$out" && mkdir -p "$out"

script="$out/script.txt" seed=17 fresh_data=1
source "$(dirname "$0")/phases.bash"
# run, remembering how much of the script the last replay covered.
runs() {
  run
  ran_lines=$(wc -l < "$script")
}

# The frame the victory came on, from a long bot run.
printf '%s\n' "wait 2" "god on" "dump start.json" "bot on" "wait 30000" "dump long.json" > "$script"
runs
bot_frames=$(python3 - "$out" <<'PY'
import json, sys
out = sys.argv[1]
start, long = (json.load(open(f"{out}/{n}.json")) for n in ("start", "long"))
v = long["victory"]
assert v and v["restarts"] == 0, f"no victory without a restart in 30000 frames: {v}"
print(v["frame"] - start["frame"])
PY
)
printf '%s\n' "wait 2" "god on" "dump start.json" "bot on" "wait $bot_frames" "bot off" "grant wood 300" "grant gold 500" \
  "wait 1" "dump victory.json" "screenshot victory.png" > "$script"
runs

# walk_to NAME TARGET [RADIUS]: walks on the keys, a few steps a phase, until the character is
# within RADIUS of TARGET (portal, boss, weapon); a level-up panel on the way takes a boost.
# The last phase's dump is NAME.json.
walk_to() {
  local name=$1 target=$2 radius=${3:-60} i verdict fresh
  # When the script so far has just been run and ended on a dump, that dump is where things stand.
  fresh=$(tail -n 1 "$script" | sed -n 's/^dump \(.*\)$/\1/p')
  if [ -n "$fresh" ] && [ "$(wc -l < "$script")" = "${ran_lines:-}" ]; then
    sed -i '$d' "$script"
    step "dump $name.json"
    [ "$fresh" = "$name.json" ] || cp "$out/$fresh" "$out/$name.json"
  else
    step "dump $name.json"
  fi
  for i in $(seq 1 80); do
    if [ "$(wc -l < "$script")" != "${ran_lines:-}" ]; then runs; fi
    verdict=$(python3 - "$out/$name.json" "$target" "$radius" <<'PY'
import json, math, sys
d = json.load(open(sys.argv[1]))
target, radius = sys.argv[2], float(sys.argv[3])
panel = d["hud"]["panel"]
if panel:
    print("panel " + panel["name"])
    sys.exit()
p = d["player"]["pos"]
if target == "portal":
    portals = d["portals"]
    assert portals, "no portal stands"
    goal = portals[0]["pos"]
elif target == "boss":
    if not d["other_boss"]:  # a bow's arrows felled it on the way
        print("arrived")
        sys.exit()
    goal = d["other_boss"]["pos"]
elif target in ("weapon", "gem"):
    drops = [l for l in d["loot"] if l["kind"] == target]
    if not drops:  # picked up on the way
        print("arrived")
        sys.exit()
    goal = drops[0]["pos"]
dx, dy = goal[0] - p[0], goal[1] - p[1]
if math.hypot(dx, dy) <= radius:
    print("arrived")
    sys.exit()
keys = []
if dx > 8: keys.append("move_right")
if dx < -8: keys.append("move_left")
if dy > 8: keys.append("move_down")
if dy < -8: keys.append("move_up")
speed = d["player"]["move_speed"] / 60
frames = max(2, min(60, int((math.hypot(dx, dy) - radius * 0.5) / speed)))
print("keys " + " ".join(keys) + f" {frames}")
PY
    )
    case $verdict in
      arrived) return 0 ;;
      "panel LevelUpPanel")
        sed -i '$d' "$script"
        take_boost "$name.json" atk aspd
        step "wait 2" "dump $name.json"
        ;;
      panel*)
        echo "an unexpected panel on the way to $target: $verdict" >&2
        return 1
        ;;
      keys*)
        local words=($verdict) k
        local frames=${words[-1]}
        sed -i '$d' "$script"
        for k in "${words[@]:1:${#words[@]}-2}"; do step "press $k"; done
        step "wait $frames"
        for k in "${words[@]:1:${#words[@]}-2}"; do step "release $k"; done
        step "dump $name.json"
        ;;
    esac
  done
  echo "did not reach the $target in 80 phases" >&2
  return 1
}

# fight NAME: stands and lets the automatic attack work until the other world's boss is gone,
# walking on toward it while it lives; boosts taken on the way.
fight() {
  local name=$1 i state
  for i in $(seq 1 120); do
    walk_to "$name" boss 180
    sed -i '$d' "$script"
    # Shorter than the drop's grace, so the boss's weapon is seen lying where it fell.
    step "wait 20" "dump $name.json"
    runs
    state=$(python3 - "$out/$name.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
panel = d["hud"]["panel"]
print("panel" if panel and panel["name"] == "LevelUpPanel" else "dead" if d["other_boss"] is None else "alive")
PY
    )
    if [ "$state" = panel ]; then
      sed -i '$d' "$script"
      take_boost "$name.json" atk aspd
      step "wait 2" "dump $name.json"
      runs
      state=$(python3 -c "import json,sys; print('dead' if json.load(open(sys.argv[1]))['other_boss'] is None else 'alive')" "$out/$name.json")
    fi
    [ "$state" = dead ] && return 0
  done
  echo "the boss still stands" >&2
  return 1
}

# The victory panel's one button places the portal.
click_on victory.json panel text 继续
step "wait 2" "dump placed.json"
runs
walk_to near_portal portal 60
step "screenshot portal_home.png" "dump before.json"
runs
click_on before.json hud name PortalButton
step "wait 2" "dump portal_panel.json" "screenshot portal_panel_home.png"
runs
click_on portal_panel.json panel text 进入第一关
step "wait 2" "dump level1.json"
runs
# Packs keep their distance from the arrival; a few steps in, they fill the view.
step "press move_right" "press move_down" "wait 60" "release move_right" "release move_down" "screenshot level1.png"

walk_to boss1_bar boss 500
step "screenshot boss_bar.png"
fight boss1
# Step back from the weapon while it is still in its grace, and look at it once the boss's body
# has gone.
python3 - "$out/boss1.json" >> "$script" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
w = next(l for l in d["loot"] if l["kind"] == "weapon")
p = d["player"]["pos"]
keys = ["move_left" if p[0] < w["pos"][0] else "move_right", "move_up" if p[1] < w["pos"][1] else "move_down"]
print("\n".join([f"press {k}" for k in keys] + ["wait 14"] + [f"release {k}" for k in keys]))
PY
step "wait 120" "screenshot weapon_ground.png" "dump lying1.json"
walk_to weapon1 weapon 20
step "wait 40" "dump collected1.json"
runs
walk_to level2_portal portal 60
step "wait 2" "dump at_portal2.json"
runs
click_on at_portal2.json hud name PortalButton
step "wait 2" "dump portal_panel2.json" "screenshot portal_panel_abroad.png"
runs
click_on portal_panel2.json panel text 进入第二关
step "wait 2" "dump level2.json"
runs
step "press move_right" "press move_down" "wait 60" "release move_right" "release move_down" "screenshot level2.png"

fight boss2
walk_to weapon2 weapon 20
walk_to gem2 gem 20
step "wait 40" "dump collected2.json"
runs
click_on collected2.json hud name ReturnButton
step "wait 2" "dump asked.json"
runs
# Armour still lying somewhere abroad: the way home asks first.
if python3 -c "import json,sys; p=json.load(open(sys.argv[1]))['hud']['panel']; sys.exit(0 if p and p['name'] == 'ReturnConfirmPanel' else 1)" "$out/asked.json"; then
  step "screenshot return_confirm.png"
  click_on asked.json panel text 仍然回营地
fi
step "wait 2" "dump after.json" "screenshot home_again.png"
runs

python3 - "$out" <<'CHECK'
import json, sys
out = sys.argv[1]
def load(n): return json.load(open(f"{out}/{n}.json"))
victory, placed, before, panel, level1 = (load(n) for n in ("victory", "placed", "before", "portal_panel", "level1"))
fallen1, collected1, panel2, level2 = (load(n) for n in ("boss1", "collected1", "portal_panel2", "level2"))
fallen2, collected2, after = (load(n) for n in ("boss2", "collected2", "after"))

vp = victory["hud"]["panel"]
assert victory["paused"] and vp and vp["name"] == "VictoryPanel", vp
assert vp["title"] == "哦，你成功守住了家园" and "是时候去异界冒险了" in vp["lines"], vp
assert [b["text"] for b in vp["buttons"]] == ["继续"], vp["buttons"]
assert victory["portals"] == [], "the portal stands before the message was read"

camp = placed["camp"]["pos"]
assert [p["pos"] for p in placed["portals"]] == [[camp[0] + 400, camp[1]]], placed["portals"]
assert not placed["paused"] and placed["hud"]["panel"] is None

pp = panel["hud"]["panel"]
assert pp["name"] == "PortalPanel" and pp["title"] == "异界冒险", pp
assert [b["text"] for b in pp["buttons"]] == ["进入第一关", "取消"], pp["buttons"]

m = level1["main"]
assert m["_other_world"] and m["_other_level"] == 1 and m["_stop_spawning"], m
assert m["_background"] == "assets/other_world.png", m["_background"]
assert level1["groups"].get("camp", 0) == 0 and level1["groups"].get("trees", 0) == 0, level1["groups"]
kinds = [e["kind"] for e in level1["enemies"]]
assert kinds.count("rare") == 2 and kinds.count("boss") == 1 and len(kinds) >= 3 + 16, kinds
texts = {b["name"]: b["text"] for b in level1["hud"]["buttons"]}
assert "ReturnButton" in texts and "BuildButton" not in texts and "DecorateButton" not in texts, texts

lying = [l for l in load("lying1")["loot"] if l["kind"] == "weapon"]
assert len(lying) == 1, "the weapon was not left lying for its picture"
bar = load("boss1_bar")["hud"]
assert bar["texts"]["boss_label"] == "异界 Boss" and bar["boss_bar"], (bar["texts"]["boss_label"], bar["boss_bar"])
assert level1["hud"]["boss_bar"] is None, "the boss's bar shows from the far corner"
assert fallen1["main"]["_other_level2_portal"], fallen1["main"]
gold = [p for p in fallen1["portals"] if p["kind"] == "level2"]
assert len(gold) == 1, fallen1["portals"]
weapons = [l for l in fallen1["loot"] if l["kind"] == "weapon"]
assert len(weapons) == 1 and abs(weapons[0]["pos"][1] - (gold[0]["pos"][1] + 120)) < 1, (weapons, gold)
toasts = [n["text"] for n in fallen1["hud"]["notices"]]
assert "第一关完成！去金色传送门进入第二关" in toasts, toasts
def bag_weapons(d): return [e for e in d["player"]["inventory"] if e["type"] == "main_weapon"]
assert len(bag_weapons(collected1)) == len(bag_weapons(fallen1)) + 1, "the boss's weapon was not collected"

pp2 = panel2["hud"]["panel"]
assert pp2["title"] == "异界第二关" and [b["text"] for b in pp2["buttons"]] == ["进入第二关", "取消"], pp2
m2 = level2["main"]
assert m2["_other_level"] == 2 and not m2["_other_level2_portal"], m2
kinds2 = [e["kind"] for e in level2["enemies"]]
assert kinds2.count("rare") == 4 and kinds2.count("boss") == 1, kinds2
assert level2["portals"] == [] and not [l for l in level2["loot"] if l["kind"] == "weapon"]

assert fallen2["main"]["_other_level2_cleared"], fallen2["main"]
assert "第二关完成！已解锁直接进入第二关" in [n["text"] for n in fallen2["hud"]["notices"]]
assert len(bag_weapons(collected2)) == len(bag_weapons(fallen2)) + 1
# Its gem lies 40 above where it fell, the weapon 40 below, and fits the weapon in hand.
weapon2 = [l for l in fallen2["loot"] if l["kind"] == "weapon"]
assert len(weapon2) == 1, fallen2["loot"]
wx, wy = weapon2[0]["pos"]
gem2 = [l for l in fallen2["loot"] if l["kind"] == "gem" and abs(l["pos"][0] - wx) < 1e-3 and abs((wy - l["pos"][1]) - 80) < 1e-3]
assert len(gem2) == 1, (weapon2, fallen2["loot"])
boss_gem = gem2[0]["record"]
held = fallen2["player"]["equipped_main"]
assert boss_gem["kind"] == (held["kind"] if held else boss_gem["kind"]), (boss_gem, held)
assert boss_gem["base_id"] != "pierce" and boss_gem["name"], boss_gem
gems_before, gems_after = fallen2["player"]["rune_inventory"], collected2["player"]["rune_inventory"]
assert len(gems_after) >= len(gems_before) + 1 and gems_after[len(gems_before):].count(boss_gem) >= 1, (gems_before, gems_after)
assert not [l for l in collected2["loot"] if l["kind"] == "gem" and l["pos"] == gem2[0]["pos"]], collected2["loot"]

# Home again, as it was.
ma = after["main"]
assert not ma["_other_world"] and not ma["_stop_spawning"] and ma["_background"] == "assets/background.png", ma
def towers(d): return sorted((tuple(t["pos"]), t["level"]) for t in d["towers"])
assert towers(after) == towers(before) and len(before["towers"]) == 4, (towers(before), towers(after))
assert after["camp"]["level"] == before["camp"]["level"], (before["camp"], after["camp"])
assert after["camp"]["health"] == after["camp"]["max_health"], after["camp"]
# Fixed trees (none in a fresh data directory) come back on their spots, the rest are planted
# afresh: a full grove either way.
assert len(after["trees"]) == 15 and len(before["trees"]) <= 15, (len(before["trees"]), len(after["trees"]))
assert after["merchant"] == before["merchant"] and after["portals"] == before["portals"], (after["portals"], before["portals"])
pb, pa = before["player"], after["player"]
for key in ("equipped", "equipped_main", "talent_levels", "auto_sell_rarity"):
    assert pa[key] == pb[key], key
# Gems found abroad come home on top of those held before.
assert pa["rune_inventory"][:len(pb["rune_inventory"])] == pb["rune_inventory"], "the gem bag lost what it held"
assert boss_gem in pa["rune_inventory"], (boss_gem, pa["rune_inventory"])
assert pa["inventory"][:len(pb["inventory"])] == pb["inventory"], "the bag lost what it held"
assert len(bag_weapons(after)) == len(bag_weapons(before)) + 2
assert pa["gold"] >= pb["gold"] and (pa["level"], pa["xp"]) >= (pb["level"], pb["xp"])
assert pa["talent_points"] >= pb["talent_points"]
assert pa["wood"] == pb["wood"], (pa["wood"], pb["wood"])
print(f"trip: victory panel, portal at {placed['portals'][0]['pos']}, level 1 with {len(kinds)} enemies "
      f"({kinds.count('rare')} rare), level 2 with {len(kinds2)} ({kinds2.count('rare')} rare), "
      f"weapons {[w['name'] for w in bag_weapons(after)[-2:]]}, boss gem {boss_gem['name']}, home with {len(after['towers'])} towers, "
      f"camp Lv.{after['camp']['level']} {after['camp']['health']}/{after['camp']['max_health']}, "
      f"gold {pb['gold']} -> {pa['gold']}, level {pb['level']} -> {pa['level']}")
CHECK
