#!/usr/bin/env bash
# Holding up and right for one second from the start walks 300 units along the diagonal.
set -euo pipefail
runner=$1 out=$2
rm -rf "$out" && mkdir -p "$out"
cat > "$out/script.txt" <<'SCRIPT'
dump before.json
press move_up
press move_right
wait 60
release move_up
release move_right
dump after.json
SCRIPT
"$runner" --script "$out/script.txt" --seed 1 --data-dir "$out/data" --out "$out" > "$out/stdout.txt"
grep -q "第 1 关开始" "$out/stdout.txt"
python3 - "$out" <<'CHECK'
import json, math, sys
out = sys.argv[1]
before = json.load(open(f"{out}/before.json"))
after = json.load(open(f"{out}/after.json"))
(x0, y0), (x1, y1) = before["player"]["pos"], after["player"]["pos"]
assert [x0, y0] == [1200, 720], before["player"]["pos"]
dist = math.hypot(x1 - x0, y1 - y0)
assert abs(dist - 300) < 0.1, dist
assert abs((x1 - x0) + (y1 - y0)) < 0.01, (x1 - x0, y1 - y0)
assert after["frame"] == 60, after["frame"]
assert after["main"]["_level"] == 1 and after["main"]["_wave"] == 1
assert after["groups"]["player"] == 1 and after["groups"]["camp"] == 1 and after["groups"]["merchant"] == 1
assert after["camp"]["pos"] == [1200, 500]
print("walked", round(dist, 3))
CHECK
