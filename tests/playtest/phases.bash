# Shared by the scripted runs that click or tap like a person: the script grows phase by phase,
# each phase replays it from the start (runs are deterministic), and the next clicks go to the
# centres of the rects the last dump reports. Source it once `out` and `script` are set.

# centre_of DUMP WHERE KEY VALUE: prints "X Y", the centre of
#   a HUD button ("hud"), a button of the open panel ("panel") or of its dialog ("detail"), or a
#   switch of the open panel ("check"), whose KEY ("name", "text", or "prefix" of the text) is VALUE;
#   the build mode's button VALUE, "confirm" or "cancel" ("build", KEY "name");
#   the tower with index VALUE ("tower", KEY "index").
centre_of() {
  python3 - "$out/$1" "$2" "$3" "$4" <<'PY'
import json, sys
path, where, key, value = sys.argv[1:5]
d = json.load(open(path))
if where == "build":
    rect = d["build_mode"][value]
    assert rect, f"the build mode shows no {value} button in {path}: {d['build_mode']}"
elif where == "tower":
    rect = d["towers"][int(value)]["rect"]
else:
    if where == "hud":
        items = d["hud"]["buttons"]
    else:
        holder = d["hud"]["detail" if where == "detail" else "panel"]
        assert holder, f"no {where} is open in {path}"
        items = holder["checks" if where == "check" else "buttons"]
    match = (lambda b: b["text"].startswith(value)) if key == "prefix" else (lambda b: b[key] == value)
    item = next((b for b in items if match(b)), None)
    assert item, f"no {where} control with {key} {value} in {path}: {[b[key if key != 'prefix' else 'text'] for b in items]}"
    assert item.get("enabled", True), f"{value} is disabled in {path}"
    rect = item["rect"]
x, y, w, h = rect
print(x + w / 2, y + h / 2)
PY
}

# click_on DUMP WHERE KEY VALUE: appends a left click there.
click_on() {
  local at
  at=$(centre_of "$@")
  echo "click $at" >> "$script"
}

# tap_on DUMP WHERE KEY VALUE FINGER: appends a tap by FINGER there.
tap_on() {
  local at
  at=$(centre_of "$1" "$2" "$3" "$4")
  printf 'touch down %s %s\ntouch up %s %s\n' "$5" "$at" "$5" "$at" >> "$script"
}

# step LINE...: appends script lines.
step() { printf '%s\n' "$@" >> "$script"; }
