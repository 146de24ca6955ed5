#!/usr/bin/env bash
# The runner renders the start of a run offscreen to a PNG.
set -euo pipefail
runner=$1 out=$2
rm -rf "$out" && mkdir -p "$out"
printf 'wait 10\nscreenshot shots/start.png\nquit\nwait 1000000\n' > "$out/script.txt"
env -u DISPLAY -u WAYLAND_DISPLAY "$runner" --script "$out/script.txt" --seed 3 --data-dir "$out/data" --out "$out" > /dev/null
python3 - "$out/shots/start.png" <<'CHECK'
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
w, h = struct.unpack(">II", data[16:24])
assert (w, h) == (1280, 720), (w, h)
assert len(data) > 20000, len(data)
print("screenshot", w, h, len(data))
CHECK
