#!/usr/bin/env bash
# Ten minutes of play each by the bot, in god mode, with a fast bow and with the plain club: it
# keeps fighting instead of circling the camp out to the map's edge and standing there. Checked
# every 100 frames: hardly ever at the edge and never for long, gold keeps coming in, and the
# world is hardly ever paused (the bot answers every panel, the camp's fall with a restart).
set -euo pipefail
runner=$1 out=$2
rm -rf "$out" && mkdir -p "$out"
DUMPS=360
source "$(dirname "$0")/bot_play.bash"
play() {
  local name=$1 seed=$2 weapon=$3
  bot_play "$out/$name" "$seed" 100 $DUMPS ${weapon:+"$weapon"}
  python3 - "$out/$name" "$DUMPS" <<'CHECK'
import json, sys
out, count = sys.argv[1], int(sys.argv[2])
dumps = [json.load(open(f"{out}/dumps/{i}.json")) for i in range(1, count + 1)]
W, H, EDGE = 2400, 1350, 30

def at_edge(d):
    x, y = d["player"]["pos"]
    return min(x, y, W - x, H - y) < EDGE

last = dumps[-1]
assert not at_edge(last), f"ends at the edge: {last['player']['pos']}"
edge = [d["frame"] for d in dumps if at_edge(d)]
assert len(edge) <= 3, f"at the edge at frames {edge}"
streak = longest = 0
for d in dumps:
    streak = streak + 1 if at_edge(d) else 0
    longest = max(longest, streak)
assert longest <= 2, f"{longest * 100} frames running at the edge (frames {edge})"

# Gold only drops when a restart starts the run afresh.
gained, dry, longest_dry = 0, 0, 0
for a, b in zip(dumps, dumps[1:]):
    if b["restarts"] != a["restarts"]:
        dry = 0
        continue
    step = b["player"]["gold"] - a["player"]["gold"]
    gained += max(step, 0)
    dry = 0 if step > 0 else dry + 1
    longest_dry = max(longest_dry, dry)
assert gained >= 300, f"only {gained} gold earned"
assert longest_dry <= 10, f"{longest_dry * 100} frames without a kill"

assert last["frame"] == 100 * count, last["frame"]
assert last["frames_unpaused"] >= 0.95 * last["frame"], (last["frames_unpaused"], last["frame"])
assert not last["paused"] or last["hud"]["panel"] is not None, "paused without a panel"
print(out.split("/")[-1], "gold earned", gained, "restarts", last["restarts"],
      "unpaused", last["frames_unpaused"], "of", last["frame"], "at", [round(v) for v in last["player"]["pos"]])
CHECK
}
play bow 5 "grant weapon bow double_arrow double_arrow"
play club 11 ""
