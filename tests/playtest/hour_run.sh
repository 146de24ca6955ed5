#!/usr/bin/env bash
# An hour of play (216,000 frames) by the bot in god mode: it wins the home world, then travels:
# to the other world through the portal's panel, past its bosses, and home by "回营地", again and
# again, straight to level 2 once that is offered. The runner must not crash or report a failure,
# the camp must never fall, and the world must not stand paused for most of the hour. A dump every
# minute shows the run went on throughout.
set -euo pipefail
runner=$1 out=$2
rm -rf "$out" && mkdir -p "$out"
MINUTES=60
source "$(dirname "$0")/bot_play.bash"
bot_play "$out" 17 3600 $MINUTES
python3 - "$out" "$MINUTES" <<'CHECK'
import json, sys
out, count = sys.argv[1], int(sys.argv[2])
dumps = [json.load(open(f"{out}/dumps/{i}.json")) for i in range(1, count + 1)]
last = dumps[-1]
assert last["frame"] == 3600 * count, last["frame"]
assert [d["frame"] for d in dumps] == [3600 * i for i in range(1, count + 1)]
assert last["frames_unpaused"] * 2 > last["frame"], \
    f"paused for most of the hour: {last['frames_unpaused']} of {last['frame']} frames unpaused"
# Every minute some of it was played, not only the hour as a whole.
for a, b in zip([{"frames_unpaused": 0}] + dumps, dumps):
    assert b["frames_unpaused"] > a["frames_unpaused"], f"stood paused all through the minute to frame {b['frame']}"
assert last["restarts"] == 0, f"{last['restarts']} restarts"
assert last["victory"] is not None, "no victory in an hour"
work = last["bot"]
assert work["trips"] >= 2 and work["returns"] >= 2, work
assert work["other_bosses_killed"] >= 2 and work["level2_entries"] >= 1 and work["level2_from_home"] >= 1, work
assert work["weapons_collected"] >= 1, work
# Level 2's boss always leaves a gem, and the bot walks over what its gem bag has room for.
assert work["gems_collected"] >= 1 and last["player"]["rune_inventory"], work
# Gems it cannot use are thrown away through the weapon panel, so the gem bag never locks up full.
fullest = max(len(d["player"]["rune_inventory"]) for d in dumps)
assert fullest < 30, f"gem bag reached {fullest}"
# A dark weapon in hand gets the gems found for it, through the same panel.
held = last["player"]["equipped_main"]
assert not (held and held.get("dark")) or any(held["sockets"]), f"a dark weapon with empty sockets: {held}"
# Home between trips, with the camp rebuilt: some minute ends at home after a trip.
home_after = [d for d in dumps if d["bot"]["returns"] >= 1 and not d["main"]["_other_world"]]
assert home_after and all(d["camp"] is not None for d in home_after), "no camp after a return"
gained = sum(max(b["player"]["gold"] - a["player"]["gold"], 0)
             for a, b in zip(dumps, dumps[1:]) if a["restarts"] == b["restarts"])
assert gained > 0, "no gold earned in an hour"
print("hour run: restarts", last["restarts"], "unpaused", last["frames_unpaused"], "of", last["frame"],
      "gold earned", gained, "highest level", max(d["player"]["level"] for d in dumps),
      "furthest level and wave", max((d["main"]["_level"], d["main"]["_wave"]) for d in dumps),
      "victory at frame", last["victory"]["frame"], "fullest gem bag", fullest, "trips", work)
CHECK
