#!/usr/bin/env bash
# The main weapon panel through clicks at the dumped rects of its buttons: a dark bow from the bag
# is equipped through the detail dialog, a bow gem set into the third socket shortens the attack
# interval with its notice, a club gem is refused, a second click on the socket takes the gem out,
# the gem goes in again, the bow is taken off and sold with it for 300 gold, and the club gem left
# is thrown away after the question. `grant` only sets the scene up. Runs are deterministic, so
# each phase replays the script so far.
set -euo pipefail
runner=$1 out=$2
rm -rf "$out" && mkdir -p "$out"

script="$out/script.txt" seed=7
source "$(dirname "$0")/phases.bash"
open_with_level_up a.json
run
take_boost a.json
step "wait 2" "grant spare dark chuan_yun" "grant gem bow fast" "grant gem club range" "wait 2" "dump b.json"
run

# clickthen NAME DUMP WHERE KEY VALUE: a click there, two frames, and the next dump NAME.
clickthen() {
  local next=$1
  shift
  click_on "$@"
  step "wait 2" "dump $next.json"
  run
}

clickthen c b.json hud name MainWeaponButton
clickthen d c.json panel name PackWeapon_0
clickthen e d.json detail text "装备"
clickthen f e.json panel name Socket_2
clickthen g f.json panel name Gem_0
clickthen h g.json panel name Gem_0
clickthen i h.json panel name Socket_2
clickthen j i.json panel name Gem_1

python3 - "$out" <<'CHECK'
import json, sys
out = sys.argv[1]
b, c, d, e, f, g, h, i, j = (json.load(open(f"{out}/{n}.json")) for n in "bcdefghij")

def notices(dump):
    return [n["text"] for n in dump["hud"]["notices"]]

def ids(gems):
    return [None if s is None else s["base_id"] for s in gems]

assert [g["base_id"] for g in b["player"]["rune_inventory"]] == ["fast", "range"], b["player"]["rune_inventory"]
assert b["player"]["inventory"][0]["dark"], b["player"]["inventory"]

panel = c["hud"]["panel"]
assert c["paused"] and panel["name"] == "SkillLinkPanel" and panel["title"] == "主武器", panel
assert "宝石 2/30" in panel["lines"], panel["lines"]
assert not any(btn["name"].startswith("Socket_") for btn in panel["buttons"]), "a club has no sockets"
weapon = next(btn for btn in panel["buttons"] if btn["name"] == "PackWeapon_0")
assert weapon["text"].startswith("★ 穿云\u3000"), weapon

detail = d["hud"]["detail"]
assert detail["name"] == "ItemDetailDialog" and detail["title"] == "★ 穿云", detail
assert [btn["text"] for btn in detail["buttons"]] == ["装备", "回收（+300 金币）", "取消"], detail["buttons"]

# Equipped from the panel: four free sockets, the club back in the bag, the panel built anew.
held = e["player"]["equipped_main"]
assert held["dark"] and held["name"] == "穿云" and ids(held["sockets"]) == [None] * 4, held
assert e["hud"]["detail"] is None and e["hud"]["panel"]["name"] == "SkillLinkPanel"
assert "已装备主武器：穿云" in notices(e), notices(e)
texts = [btn["text"] for btn in e["hud"]["panel"]["buttons"]]
assert ["槽1（空）", "槽2（空）", "槽3（空）", "槽4（空）"] == [t for t in texts if t.startswith("槽")], texts
interval = e["player"]["attack_cooldown"]
assert abs(interval - 0.4 * 0.9) < 1e-9, interval

# The bow gem into the third socket: out of the bag, its notice, the interval cut by half the base.
assert ids(f["player"]["equipped_main"]["sockets"]) == [None] * 4, "selecting sets nothing"
assert ids(g["player"]["equipped_main"]["sockets"]) == [None, None, "fast", None], g["player"]["equipped_main"]
assert [x["base_id"] for x in g["player"]["rune_inventory"]] == ["range"]
assert "已镶嵌：快速射击" in notices(g), notices(g)
assert abs(g["player"]["attack_cooldown"] - 0.4 * (1 - 0.1 - 0.5)) < 1e-9, g["player"]["attack_cooldown"]
socket3 = next(btn for btn in g["hud"]["panel"]["buttons"] if btn["name"] == "Socket_2")
assert socket3["text"] == "槽3\n快速射击", socket3

# The club gem is refused, and nothing moves.
assert "木棍宝石不能镶嵌到弓箭上" in notices(h), notices(h)
assert h["player"]["equipped_main"] == g["player"]["equipped_main"]
assert h["player"]["rune_inventory"] == g["player"]["rune_inventory"]

# The selected socket clicked again: the gem back at the end of the bag, the interval as before.
assert ids(i["player"]["equipped_main"]["sockets"]) == [None] * 4, i["player"]["equipped_main"]
assert [x["base_id"] for x in i["player"]["rune_inventory"]] == ["range", "fast"]
assert "已取下：快速射击" in notices(i), notices(i)
assert abs(i["player"]["attack_cooldown"] - interval) < 1e-9

assert ids(j["player"]["equipped_main"]["sockets"]) == [None, None, "fast", None], j["player"]["equipped_main"]
print("socketed, refused, taken out and set again")
CHECK

# Off the hand, then sold from the list with its gem; the club gem thrown away after the question.
clickthen k j.json panel name MainSlot
clickthen l k.json panel name PackWeapon_0
clickthen m l.json detail prefix "回收"
clickthen n m.json panel name DiscardGem_0
clickthen o n.json detail name ConfirmButton

python3 - "$out" <<'CHECK'
import json, sys
out = sys.argv[1]
j, k, l, m, n, o = (json.load(open(f"{out}/{x}.json")) for x in "jklmno")
assert k["player"]["equipped_main"] is None, k["player"]["equipped_main"]
assert k["player"]["inventory"][0]["dark"] and k["player"]["inventory"][0]["name"] == "穿云", k["player"]["inventory"]
assert "已卸下主武器" in [x["text"] for x in k["hud"]["notices"]]
detail = l["hud"]["detail"]
assert detail["title"] == "★ 穿云" and "注意：镶嵌的宝石会随武器一起回收" in detail["lines"], detail
assert m["player"]["gold"] == l["player"]["gold"] + 300, (l["player"]["gold"], m["player"]["gold"])
assert not any(e.get("dark") for e in m["player"]["inventory"]), m["player"]["inventory"]
assert [g["base_id"] for g in m["player"]["rune_inventory"]] == ["range"], "the socketed gem went with the bow"
assert m["hud"]["detail"] is None and m["hud"]["panel"]["name"] == "SkillLinkPanel"
assert n["hud"]["detail"]["name"] == "ConfirmDialog", n["hud"]["detail"]
assert o["player"]["rune_inventory"] == [] and "宝石 0/30" in o["hud"]["panel"]["lines"], o["hud"]["panel"]
assert "已丢弃：范围扩大" in [x["text"] for x in o["hud"]["notices"]]
print("sold for 300 with its gem; the club gem thrown away")
CHECK

# The bot, given a dark bow in the bag and gems, works the same panel: it equips the bow through
# the detail dialog, sells the club it held, sets the gems that help into free sockets and keeps
# the second explosion, which would add nothing, and the club gem.
bot="$out/bot" && mkdir -p "$bot"
printf '%s\n' "wait 2" "god on" "grant spare dark chuan_yun" "grant gem bow split" "grant gem bow explode" \
  "grant gem bow explode" "grant gem club range" "bot on" "wait 90" "dump bot.json" > "$bot/script.txt"
"$runner" --script "$bot/script.txt" --seed 3 --data-dir "$bot/data" --out "$bot" > "$bot/stdout.txt"
python3 - "$bot/bot.json" <<'CHECK'
import json, sys
d = json.load(open(sys.argv[1]))
p = d["player"]
held = p["equipped_main"]
assert held["dark"] and held["name"] == "穿云", held
assert [s and s["base_id"] for s in held["sockets"]] == ["split", "explode", None, None], held["sockets"]
assert [g["base_id"] for g in p["rune_inventory"]] == ["explode", "range"], p["rune_inventory"]
assert not any(e.get("type") == "main_weapon" for e in p["inventory"]), "the club was not sold"
assert p["gold"] == 40, p["gold"]
assert d["hud"]["panel"] is None, d["hud"]["panel"]
print("the bot equipped the dark bow and set its gems")
CHECK

# A long gem list scrolled by the mouse wheel over it, as a person reaches the gems below.
script="$out/wheel/script.txt" && out="$out/wheel" && mkdir -p "$out"
open_with_level_up a.json
run
take_boost a.json
step "grant weapon dark chuan_yun"
for _ in $(seq 12); do step "grant gem bow split"; done
step "wait 2" "dump b.json"
run
click_on b.json hud name MainWeaponButton
step "wait 2" "dump c.json"
run
at=$(centre_of c.json panel name Gem_0)
step "mouse wheel $at -6" "wait 2" "dump d.json"
run
python3 - "$out" <<'CHECK'
import json, sys
out = sys.argv[1]
c, d = (json.load(open(f"{out}/{n}.json")) for n in "cd")
def top(dump, name):
    return next(b for b in dump["hud"]["panel"]["buttons"] if b["name"] == name)["rect"][1]
moved = top(c, "Gem_11") - top(d, "Gem_11")
assert moved > 0, f"the wheel moved the list by {moved}"
assert top(c, "CloseButton") == top(d, "CloseButton"), "the close button stays put below the list"
print("the wheel scrolled the gem list by", moved)
CHECK
