#!/usr/bin/env bash
# A run through the HUD's panels, pressing every button at its centre through the real event
# path: a level-up and its boost, a death and the revival, the camp's fall and the restart.
# Runs are deterministic, so each phase replays the script so far plus one more step.
set -euo pipefail
runner=$1 out=$2
rm -rf "$out" && mkdir -p "$out"

script="$out/script.txt" seed=4
source "$(dirname "$0")/phases.bash"
cat > "$script" <<'SCRIPT'
wait 30
spawn normal 1240 720
wait 300
dump a.json
SCRIPT
run
python3 - "$out" <<'CHECK'
import json, sys
a = json.load(open(f"{sys.argv[1]}/a.json"))
panel = a["hud"]["panel"]
assert a["paused"] and panel["name"] == "LevelUpPanel", panel
texts = [b["text"] for b in panel["buttons"]]
assert len(texts) == 3 and len(set(texts)) == 3, texts
assert a["player"]["level"] == 2
CHECK

take_boost a.json
printf 'wait 2\ndump b.json\nhurt player 30\nwait 2\ndump c.json\n' >> "$script"
run
click_on c.json panel prefix "复活"
printf 'wait 2\ndump d.json\nhurt camp 500\nwait 2\ndump e.json\n' >> "$script"
run
click_on e.json panel prefix "重新开始"
printf 'wait 2\ndump f.json\n' >> "$script"
run

python3 - "$out" <<'CHECK'
import json, sys
out = sys.argv[1]
a, b, c, d, e, f = (json.load(open(f"{out}/{n}.json")) for n in "abcdef")
boost = a["hud"]["panel"]["buttons"][0]["text"].split("\n")[0]
assert not b["paused"] and b["hud"]["panel"] is None
assert len(b["player"]["owned_buffs"]) == 1, b["player"]["owned_buffs"]
stats = ["attack_damage", "max_health", "move_speed", "attack_cooldown", "pickup_range"]
assert any(a["player"][s] != b["player"][s] for s in stats), f"{boost} changed nothing"
assert c["paused"] and c["hud"]["panel"]["name"] == "DeathPanel", c["hud"]["panel"]
assert c["player"]["health"] <= 0
assert not d["paused"] and d["hud"]["panel"] is None
assert d["player"]["health"] == d["player"]["max_health"]
assert d["player"]["pos"] == c["player"]["pos"], "revived elsewhere"
assert d["hud"]["texts"]["health"] == f'{d["player"]["health"]}/{d["player"]["max_health"]}'
assert e["hud"]["panel"]["name"] == "GameOverPanel", e["hud"]["panel"]
assert [x["text"] for x in e["hud"]["panel"]["buttons"]] == ["重新开始"], e["hud"]["panel"]["buttons"]
# A fresh level 1 with every state at its start.
assert not f["paused"] and f["hud"]["panel"] is None
m, p, camp = f["main"], f["player"], f["camp"]
assert (m["_level"], m["_wave"], m["_free_mode"], m["_chest_dropped"]) == (1, 1, False, False), m
assert (p["level"], p["xp"], p["gold"], p["wood"], p["owned_buffs"]) == (1, 0, 0, 0, []), p
assert (p["health"], p["max_health"], p["attack_damage"]) == (10, 10, 1), p
assert camp["health"] == 100 and camp["level"] == 1 and camp["pos"] == [1200, 500], camp
assert f["hud"]["texts"]["camp"] == "营地 100/100" and f["hud"]["texts"]["level"].startswith("Lv.1"), f["hud"]["texts"]
print("boost", boost, "then revive and restart: ok")
CHECK
grep -q "玩家死亡！" "$out/stdout.txt"
test "$(grep -c '第 1 关开始' "$out/stdout.txt")" -eq 2
