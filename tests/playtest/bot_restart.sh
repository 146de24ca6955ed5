#!/usr/bin/env bash
# The camp falls with the bot playing: it presses the game-over panel's restart like a player,
# and the run goes on from a fresh level 1, counted in the dump. God mode, the script's setting,
# holds for the new character too. Frames under the panel are not counted as played.
set -euo pipefail
runner=$1 out=$2
rm -rf "$out" && mkdir -p "$out"
cat > "$out/script.txt" <<'SCRIPT'
god on
grant gold 50
wait 30
hurt camp 1000
wait 100
dump fallen.json
bot on
wait 5
dump restarted.json
hurt player 100
wait 600
dump later.json
SCRIPT
"$runner" --script "$out/script.txt" --seed 6 --data-dir "$out/data" --out "$out" > "$out/stdout.txt"
test "$(grep -c '第 1 关开始' "$out/stdout.txt")" -eq 2
python3 - "$out" <<'CHECK'
import json, sys
out = sys.argv[1]
fallen, restarted, later = (json.load(open(f"{out}/{n}.json")) for n in ("fallen", "restarted", "later"))
assert fallen["paused"] and fallen["hud"]["panel"]["name"] == "GameOverPanel", fallen["hud"]["panel"]
assert fallen["hud"]["panel"]["title"] == "营地被摧毁，游戏失败", fallen["hud"]["panel"]
assert fallen["restarts"] == 0 and fallen["frame"] == 130, (fallen["restarts"], fallen["frame"])
assert fallen["frames_unpaused"] == 30, fallen["frames_unpaused"]

assert restarted["restarts"] == 1, restarted["restarts"]
assert not restarted["paused"] and restarted["hud"]["panel"] is None, restarted["hud"]["panel"]
m, p, camp = restarted["main"], restarted["player"], restarted["camp"]
assert (m["_level"], m["_wave"], m["_chest_dropped"]) == (1, 1, False), m
assert (p["level"], p["xp"], p["gold"], p["owned_buffs"]) == (1, 0, 0, []), p
assert camp["health"] == camp["max_health"] == 100, camp
assert restarted["frames_unpaused"] > fallen["frames_unpaused"]

# God mode held through the restart; the bot keeps playing the new run.
assert later["restarts"] == 1 and later["player"]["health"] >= 1, later["player"]
assert later["hud"]["panel"] is None or later["hud"]["panel"]["name"] != "DeathPanel"
assert later["frames_unpaused"] - restarted["frames_unpaused"] >= 590, later["frames_unpaused"]
print("restarts", later["restarts"], "unpaused", later["frames_unpaused"], "of", later["frame"])
CHECK
