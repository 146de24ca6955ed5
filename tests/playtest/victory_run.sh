#!/usr/bin/env bash
# Forty minutes (144,000 frames) of the real game played by the bot in god mode, seed 17: with the
# towers it builds and upgrades and the camp it repairs and upgrades, all through the panels'
# buttons, the camp must still stand when the fourth level's boss wave is cleared.
set -euo pipefail
runner=$1 out=$2
rm -rf "$out" && mkdir -p "$out"
MINUTES=40
source "$(dirname "$0")/bot_play.bash"
bot_play "$out" 17 3600 $MINUTES
python3 - "$out" "$MINUTES" <<'CHECK'
import json, sys
out, count = sys.argv[1], int(sys.argv[2])
last = json.load(open(f"{out}/dumps/{count}.json"))
assert last["frame"] == 3600 * count, last["frame"]
v = last["victory"]
assert v is not None, f"no victory in {count} minutes: level {last['main']['_level']} wave {last['main']['_wave']}"
assert v["restarts"] == 0, f"the camp fell {v['restarts']} times before the victory"
assert v["camp_health"] > 0, v
# The victory came through the camp work, not around it.
work = last["bot"]
assert v["towers"] == 4, v
assert work["towers_built"] >= 4 and work["tower_upgrades"] >= 1 and work["camp_upgrades"] >= 1, work
# The bow came from the merchant: the run starts with a club and nothing else sells bows.
assert work["bows_bought"] >= 1 and last["player"]["equipped_main"]["kind"] == "bow", (work, last["player"]["equipped_main"])
victory_dump = json.load(open(f"{out}/dumps/{v['frame'] // 3600 + 1}.json"))
assert victory_dump["main"]["_victory_shown"], "the dump after the victory frame does not show it"
print(f"victory at frame {v['frame']} ({v['frame'] / 3600:.1f} min), camp Lv.{v['camp_level']} at "
      f"{v['camp_health']} health, {v['repairs']} repairs before it; over the whole run {work}, "
      f"restarts {last['restarts']}")
CHECK
