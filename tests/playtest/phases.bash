# Shared by the scripted runs that click or tap like a person: the script grows phase by phase,
# each phase replays it from the start (runs are deterministic), and the next clicks go to the
# centres of the rects the last dump reports. Source it once `runner`, `out`, `script` and `seed`
# are set; with `fresh_data` set, every replay starts without a data directory, as the first did.

# run: replays the script so far; the game's messages go to stdout.txt.
run() {
  if [ -n "${fresh_data:-}" ]; then rm -rf "$out/data"; fi
  "$runner" --script "$script" --seed "$seed" --data-dir "$out/data" --out "$out" > "$out/stdout.txt"
}

# open_with_level_up DUMP [LINE...]: starts the script in god mode, with LINEs, and with the
# experience of a first kill, whose level-up would otherwise stop the kills to come; DUMP shows
# its panel.
open_with_level_up() {
  local dump=$1
  shift
  printf '%s\n' "wait 2" "god on" "$@" "grant xp 5" "wait 2" "dump $dump" > "$script"
}

# centre_of DUMP WHERE KEY VALUE: prints "X Y", the centre of
#   a HUD button ("hud"), a button of the open panel ("panel") or of its dialog ("detail"), or a
#   switch of the open panel ("check"), whose KEY ("name", "text", or "prefix" of the text) is VALUE;
#   the build or decorate mode's button VALUE, "confirm" or "cancel" ("build" or "decorate", KEY
#   "name");
#   the tower with index VALUE ("tower", KEY "index").
centre_of() {
  python3 - "$out/$1" "$2" "$3" "$4" <<'PY'
import json, sys
path, where, key, value = sys.argv[1:5]
d = json.load(open(path))
if where in ("build", "decorate"):
    mode = d[where + "_mode"]
    rect = mode[value]
    assert rect, f"the {where} mode shows no {value} button in {path}: {mode}"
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

# take_boost DUMP [--tap FINGER] [NAME...]: the level-up panel open in DUMP takes the first boost
# named NAME that it offers, else its first; clicked, or tapped by FINGER.
take_boost() {
  local dump=$1 finger= name
  shift
  if [ "${1:-}" = --tap ]; then
    finger=$2
    shift 2
  fi
  name=$(python3 - "$out/$dump" "$@" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
panel = d["hud"]["panel"]
assert panel and panel["name"] == "LevelUpPanel", f"no level-up panel in {sys.argv[1]}: {panel}"
names = [b["name"] for b in panel["buttons"]]
print(next((n for n in sys.argv[2:] if n in names), names[0]))
PY
  )
  if [ -n "$finger" ]; then
    tap_on "$dump" panel name "$name" "$finger"
  else
    click_on "$dump" panel name "$name"
  fi
}
