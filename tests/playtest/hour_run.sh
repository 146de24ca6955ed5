#!/usr/bin/env bash
# An hour of play (216,000 frames) by the bot in god mode: the camp still falls now and then and
# the bot starts the run afresh. The runner must not crash or report a failure, and the world must
# not stand paused for most of the hour. A dump every minute shows the run went on throughout.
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
gained = sum(max(b["player"]["gold"] - a["player"]["gold"], 0)
             for a, b in zip(dumps, dumps[1:]) if a["restarts"] == b["restarts"])
assert gained > 0, "no gold earned in an hour"
print("hour run: restarts", last["restarts"], "unpaused", last["frames_unpaused"], "of", last["frame"],
      "gold earned", gained, "highest level", max(d["player"]["level"] for d in dumps),
      "furthest level and wave", max((d["main"]["_level"], d["main"]["_wave"]) for d in dumps))
CHECK
