#!/usr/bin/env bash
# Twenty minutes of play by the bot with the plain club: level 1's waves fall, the boss leaves
# the chest, the bot picks it up and level 2 starts before the camp first falls; never more than
# 40 enemies at once at home.
set -euo pipefail
runner=$1 out=$2
rm -rf "$out" && mkdir -p "$out"
source "$(dirname "$0")/bot_play.bash"
bot_play "$out" 11 1800 40
grep -q "第 1 关开始" "$out/stdout.txt"
grep -q "第 2 关开始" "$out/stdout.txt" || { echo "level 2 never started"; tail -5 "$out/stdout.txt"; exit 1; }
python3 - "$out" <<'CHECK'
import json, sys
out = sys.argv[1]
dumps = [json.load(open(f"{out}/dumps/{i}.json")) for i in range(1, 41)]
# At home, that is: the other world's packs come all at once, above the waves' cap.
peak = dumps[-1]["peak_home_enemies"]
# The camp may fall later on and the bot start over; level 2 is judged on the first run.
last = [d for d in dumps if d["restarts"] == 0][-1]
assert peak <= 40, f"{peak} enemies at once"
assert any(d["main"]["_chest_dropped"] for d in dumps), "no chest was dropped"
assert last["main"]["_level"] >= 2, last["main"]
assert not last["main"]["_chest_waiting"], "the chest still waits"
assert last["player"]["health"] >= 1
print("level", last["main"]["_level"], "wave", last["main"]["_wave"], "peak enemies", peak,
      "player level", last["player"]["level"], "gold", last["player"]["gold"], "wood", last["player"]["wood"])
CHECK
