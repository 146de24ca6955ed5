/*
 * Builds one JSON snapshot of a running world for the playtest's scripts to read. dump_world is
 * the single entry point; it finds the main scene, the player, the camp and the touch controls,
 * and hands each to a helper in the unnamed namespace that turns it into plain JSON values. Lists
 * of enemies, trees, loot, towers and portals come from the world's groups, while shots and
 * pickups come from the children of the main scene. Nothing is kept between calls, so each
 * snapshot stands on its own. An absent object mostly shows as null, which keeps its key in place
 * for the reader.
 */
#include "dump.h"

#include "dump_hud.h"
#include "engine/ui.h"
#include "script.h"

#include "game/playfield/main.h"
#include "game/touch/attack_button.h"
#include "game/touch/joystick.h"
#include "game/world/build_ring.h"
#include "game/world/camp.h"
#include "game/world/club_throw.h"
#include "game/world/enemy.h"
#include "game/world/loot.h"
#include "game/world/main_arrow.h"
#include "game/world/main_weapon_drop.h"
#include "game/world/player.h"
#include "game/world/projectile.h"
#include "game/world/resource_pickup.h"
#include "game/world/tower.h"
#include "game/world/tree.h"

namespace eh::playtest {

using nlohmann::json;
using namespace eh::game;

namespace {

// Writes a vector as [x, y]. It serves positions, directions and screen offsets alike, so the key
// it is stored under has to say which one is meant.
json point(Vec2 v) {
    return json::array({v.x, v.y});
}

// The list starts as json::array() because a default json is null: with no saved towers the result
// has to be [], not null. The other list builders below start the same way.
json saved_towers(const RunState& r) {
    json out = json::array();
    // Each inner brace pair begins with a string, so nlohmann reads the whole list as an object
    // with "pos" and "level", not as nested arrays.
    for (const SavedTower& t : r.saved_towers) out.push_back({{"pos", point(t.pos)}, {"level", t.level}});
    return out;
}

// A child that is missing and a child that is not a Sprite end the same way, since dynamic_cast
// yields null for both; the texture name is then empty.
std::string background_of(const Main& m) {
    auto* bg = dynamic_cast<const Sprite*>(m.find_child("Background"));
    return bg ? bg->texture() : std::string{};
}

// Turns the map into a list of records. JSON object keys can only be strings, so keeping the id as
// a value lets it stay in its own type.
json tree_fixed_pos(const RunState& r) {
    json out = json::array();
    for (const auto& [id, pos] : r.tree_fixed_pos) out.push_back({{"tree_id", id}, {"pos", point(pos)}});
    return out;
}

// The carried object: its group, the tree's id, where it is now.
json picked_obj(const Main& m) {
    // Shared by dump_main and dump_decorate_mode, so both report the same thing. Empty hands give
    // null instead of a record with blank fields.
    const Node2D* obj = m.picked_obj();
    if (!obj) return nullptr;
    std::string group;
    // The loop does not stop at a match: an object in two of these groups is reported under the
    // later one, and an object in none of them gets an empty name.
    for (const char* g : Main::DECORATE_TARGETS)
        if (obj->is_in_group(g)) group = g;
    // Only a tree has an id; for other objects this is null and so is "tree_id". Both arms of the
    // conditional below are wrapped in json because they must share one type.
    const auto* tree = dynamic_cast<const Tree*>(obj);
    return {{"group", group},
            {"tree_id", tree ? json(tree->tree_id) : json(nullptr)},
            {"pos", point(obj->global_position())}};
}

// Keys keep the field names the scripts know, whichever record holds the field now.
json dump_main(const Main& m) {
    // Wave progress comes from the wave state, trips and fixed places from the run, and the modes,
    // the carried object and the respawn timer from Main itself. A field that moves between them
    // needs only its source changed here, not its key.
    const WaveState& w = m.wave_state();
    const RunState& r = m.run();
    return {
        {"_level", w.level},
        {"_wave", w.wave},
        {"_wave_active", w.wave_active},
        {"_pending_spawns", w.pending_spawns},
        {"_spawn_timer", w.spawn_timer},
        {"_is_boss_wave", w.is_boss_wave},
        {"_chest_dropped", w.chest_dropped},
        {"_chest_waiting", w.chest_waiting},
        {"_victory_shown", w.victory_shown},
        {"_stop_spawning", w.stop_spawning},
        {"_free_mode", w.free_mode},
        {"_free_wave", w.free_wave},
        {"_spawn_switch", w.spawn_switch},
        {"_other_world", r.other_world},
        {"_other_level", r.other_level},
        {"_other_level2_portal", r.other_level2_portal},
        {"_other_level2_cleared", r.other_level2_cleared},
        {"_saved_camp_level", r.saved_camp_level},
        {"_build_mode", m.is_build_mode()},
        {"_decorate_mode", m.is_decorate_mode()},
        {"_decorate_target", m.decorate_target()},
        {"_picked_obj", picked_obj(m)},
        {"_picked_original_pos", point(m.picked_original_pos())},
        {"_tree_fixed_pos", tree_fixed_pos(r)},
        {"_portal_fixed_pos", point(r.portal_fixed_pos)},
        {"_merchant_fixed_pos", point(r.merchant_fixed_pos)},
        {"_next_tree_id", r.next_tree_id},
        {"_tree_respawn_timer", m.tree_respawn_timer()},
        {"_saved_towers", saved_towers(r)},
        {"_trip_pending", m.is_trip_pending()},
        {"_background", background_of(m)},
    };
}

// dump_player calls the first six of these before their definitions appear. A signature has to be
// changed both here and at the definition, or the call still picks the declared function, which
// then has no body.
json owned_buff_ids(const PlayerStatus& s);
json talent_levels(const PlayerStatus& s);
json equipped_main(const PlayerStatus& s);
json bag(const PlayerStatus& s);
json worn(const PlayerStatus& s);
json gems(const std::vector<Gem>& list);
json gem_record(const Gem& g);
json weapon_record(const MainWeapon& w);
json armour(const EquipmentItem& item);

// Numbers and belongings come from the status record, position and looks from the node. The sprite
// is followed without a check, so the player must already have one when the dump is taken.
json dump_player(const Player& p) {
    const PlayerStatus& s = p.status();
    return {
        {"pos", point(p.global_position())},
        {"health", s.health()},
        {"max_health", s.max_health()},
        {"attack_damage", s.attack_damage()},
        {"move_speed", s.move_speed()},
        {"attack_cooldown", s.attack_cooldown()},
        {"attack_range", s.attack_range()},
        {"pickup_range", s.pickup_range()},
        {"level", s.level()},
        {"xp", s.xp()},
        {"talent_points", s.talent_points()},
        {"gold", s.gold()},
        {"wood", s.wood()},
        {"facing_left", p.sprite()->flip_h()},
        {"animation", p.sprite()->animation()},
        {"owned_buffs", owned_buff_ids(s)},
        {"talent_levels", talent_levels(s)},
        {"equipped_main", equipped_main(s)},
        {"inventory", bag(s)},
        {"equipped", worn(s)},
        {"auto_sell_rarity", s.auto_sell_rarity()},
        {"rune_inventory", gems(s.rune_inventory())},
    };
}

// The affix's id in the table, by what it changes; "" for one the table does not know.
std::string affix_id(const Affix& a) {
    // Searches the table backwards, from effect to id. Both fields must match: with the stat
    // alone, an entry changing the same stat by another operation could be returned. The first
    // match in the table's order wins.
    for (const auto& [id, def] : AFFIXES())
        if (def.stat == a.stat && def.op == a.op) return id;
    return "";
}

// One shape for armour wherever it lies: in the bag, worn, or on the ground. In the bag the "type"
// field is what tells it from a weapon.
json armour(const EquipmentItem& item) {
    json affixes = json::array();
    for (const Affix& a : item.affixes) affixes.push_back({{"id", affix_id(a)}, {"value", a.value}});
    return {{"type", "equipment"},
            {"name", item.name},
            {"slot", item.slot},
            {"rarity", item.rarity},
            {"affixes", affixes}};
}

// Used for weapons in the bag and on the ground. The weapon in hand is written by equipped_main
// instead, which adds the sockets and leaves out "type".
json weapon_record(const MainWeapon& w) {
    return {
        {"type", "main_weapon"}, {"kind", w.kind}, {"name", w.name}, {"effects", w.bases}, {"dark", w.dark}};
}

json bag(const PlayerStatus& s) {
    json out = json::array();
    // Entries keep the bag's order, so an index in the output is the index in the bag. What is not
    // a MainWeapon is taken to be an EquipmentItem; std::get throws for any other alternative, so
    // a new kind of entry needs its own branch here.
    for (const InventoryEntry& e : s.inventory()) {
        if (const auto* w = std::get_if<MainWeapon>(&e))
            out.push_back(weapon_record(*w));
        else
            out.push_back(armour(std::get<EquipmentItem>(e)));
    }
    return out;
}

// Keyed by slot, so a reader can ask for one slot directly. Starting from json::object() makes
// wearing nothing come out as {} and not null.
json worn(const PlayerStatus& s) {
    json out = json::object();
    for (const auto& [slot, item] : s.equipped()) out[slot] = armour(item);
    return out;
}

// The one form of a gem, shared by the gem bag, the weapon's sockets and the drops on the ground,
// so that records from these places can be compared directly.
json gem_record(const Gem& g) {
    return {{"kind", g.kind}, {"base_id", g.base_id}, {"name", g.name}};
}

json gems(const std::vector<Gem>& list) {
    json out = json::array();
    for (const Gem& g : list) out.push_back(gem_record(g));
    return out;
}

// Gives one id per entry in the list's own order; a buff listed twice appears twice, which lets a
// reader count how often it was taken.
json owned_buff_ids(const PlayerStatus& s) {
    json ids = json::array();
    for (const Buff& b : s.owned_buffs()) ids.push_back(b.id);
    return ids;
}

json talent_levels(const PlayerStatus& s) {
    json levels = json::object();
    for (const auto& [id, level] : s.talent_levels()) levels[id] = level;
    return levels;
}

json equipped_main(const PlayerStatus& s) {
    const std::optional<MainWeapon>& w = s.equipped_main();
    // Bare hands give null, and the optional may be followed from here on.
    if (!w) return nullptr;
    json sockets = json::array();
    // Empty sockets are kept as null so that positions still match: gems in the first and third of
    // three sockets give [gem, null, gem]. The gem is followed only after holds_gem says yes.
    for (const std::optional<Gem>& g : w->sockets)
        sockets.push_back(holds_gem(g) ? gem_record(*g) : json(nullptr));
    return {
        {"kind", w->kind}, {"name", w->name}, {"effects", w->bases}, {"dark", w->dark}, {"sockets", sockets}};
}

// The order of the tests decides when several flags are set: a rare boss is "rare", and a boss
// that shoots is "boss". Only an enemy with none of the three flags is "normal".
const char* enemy_kind(const Enemy& e) {
    if (e.is_rare) return "rare";
    if (e.is_boss) return "boss";
    if (e.is_ranged) return "ranged";
    return "normal";
}

json dump_enemies(const World& world) {
    json out = json::array();
    // Dying enemies stay in the list and are marked by "dying", so a reader counting living ones
    // must filter on it. Group members of another type are skipped, which can make this list
    // shorter than the count under "groups".
    for (Node* n : world.group("enemies")) {
        auto* e = dynamic_cast<Enemy*>(n);
        if (!e) continue;
        out.push_back({{"kind", enemy_kind(*e)},
                       {"pos", point(e->global_position())},
                       {"health", e->health},
                       {"max_health", e->max_health},
                       {"dying", e->is_dying()}});
    }
    return out;
}

json dump_trees(const World& world) {
    json out = json::array();
    // Unlike the loot list, this one does not leave out nodes queued for deletion, so a tree about
    // to vanish can still appear.
    for (Node* n : world.group("trees")) {
        auto* t = dynamic_cast<Tree*>(n);
        if (!t) continue;
        out.push_back({{"tree_id", t->tree_id}, {"pos", point(t->global_position())}, {"health", t->health}});
    }
    return out;
}

// Projectiles and pickups join no group; they are the playfield's direct children.
json dump_objects(const Main& main) {
    // These three keys exist even at zero, while "pickups" names only the types actually lying
    // about.
    json counts = {{"arrows", 0}, {"thrown_clubs", 0}, {"fireballs", 0}};
    // This must be an object from the start, because value() below throws when called on a null
    // json.
    json pickups = json::object();
    for (const auto& c : main.children()) {
        // The casts are tested one by one, not as an else chain, so an object fitting two of these
        // types would be counted under both.
        if (dynamic_cast<const MainArrow*>(c.get())) counts["arrows"] = counts["arrows"].get<int>() + 1;
        if (dynamic_cast<const ClubThrow*>(c.get()))
            counts["thrown_clubs"] = counts["thrown_clubs"].get<int>() + 1;
        if (dynamic_cast<const Projectile*>(c.get()))
            counts["fireballs"] = counts["fireballs"].get<int>() + 1;
        // value() gives 0 for a type not met yet, so the first pickup of a type stores 1 and the
        // second 2.
        if (auto* p = dynamic_cast<const ResourcePickup*>(c.get()))
            pickups[p->pickup_type] = pickups.value(p->pickup_type, 0) + 1;
    }
    counts["pickups"] = pickups;
    return counts;
}

// Every drop in the group "loot", with the seconds it has left on the ground.
json dump_loot(const World& world) {
    json out = json::array();
    for (Node* n : world.group("loot")) {
        // A node queued for deletion can still be in its group; listing it would send a script
        // after a drop that is about to disappear.
        if (n->is_queued_for_deletion()) continue;
        if (auto* d = dynamic_cast<MainWeaponDrop*>(n)) {
            // At most one of these two pointers is set. Where the drop is not a gem, the fields
            // below follow the weapon pointer directly, so the item must be one or the other.
            const auto* w = std::get_if<MainWeapon>(&d->item);
            const auto* g = std::get_if<Gem>(&d->item);
            // For a gem, "dark" comes out false, because the weapon pointer is null and the test
            // stops there.
            out.push_back({{"kind", g ? "gem" : "weapon"},
                           {"pos", point(d->global_position())},
                           {"name", g ? g->name : w->name},
                           {"dark", w && w->dark},
                           {"seconds_left", d->seconds_left()},
                           {"record", g ? gem_record(*g) : weapon_record(*w)}});
            continue;
        }
        auto* l = dynamic_cast<Loot*>(n);
        if (!l) continue;
        out.push_back({{"kind", "equipment"},
                       {"pos", point(l->global_position())},
                       {"rarity", l->equipment.rarity},
                       {"slot", l->equipment.slot},
                       {"seconds_left", l->seconds_left()},
                       {"record", armour(l->equipment)}});
    }
    return out;
}

// The portals standing: the home one, or abroad the way on to level 2.
json dump_portals(const World& world, const Main* main) {
    json out = json::array();
    // The kind is judged by where the player is, not by the portal itself. Without a main scene
    // the answer falls back to "home".
    bool abroad = main && main->is_in_other_world();
    for (Node* n : world.group("portal")) {
        auto* p = dynamic_cast<Node2D*>(n);
        if (!p || n->is_queued_for_deletion()) continue;
        out.push_back({{"kind", abroad ? "level2" : "home"}, {"pos", point(p->global_position())}});
    }
    return out;
}

json dump_other_boss(const Main& main) {
    const Enemy* boss = main.get_other_boss();
    // At home, or once there is no such boss to hand back, the entry is null. The level below
    // belongs to the trip, not to the boss.
    if (!boss) return nullptr;
    return {{"pos", point(boss->global_position())},
            {"health", boss->health},
            {"max_health", boss->max_health},
            {"level", main.get_other_level()}};
}

json dump_towers(const World& world) {
    json out = json::array();
    for (Node* n : world.group("towers")) {
        auto* t = dynamic_cast<Tower*>(n);
        if (!t) continue;
        Rect pick = Tower::PICK_RECT;
        // The pick rectangle is relative to the tower, so it is moved to the tower in world space
        // and then to the screen. With a tower at (100, 200), a rectangle starting at (-30, -60)
        // and a view offset of (10, 20), the corner is (80, 160). The size is passed on as it is,
        // since the view does not scale.
        Vec2 corner = world.world_to_screen(t->global_position() + pick.position);
        out.push_back({{"pos", point(t->global_position())},
                       {"level", t->level},
                       {"damage", t->damage},
                       {"image", t->sprite()->texture()},
                       // Where a press on the screen lands on the tower.
                       {"rect", json::array({corner.x, corner.y, pick.size.x, pick.size.y})}});
    }
    return out;
}

json dump_bolts(const Main& main) {
    json out = json::array();
    // Bolts already queued for deletion are left out, so one that is finished does not look as if
    // it were still flying.
    for (const auto& c : main.children())
        if (auto* b = dynamic_cast<const TowerProjectile*>(c.get()); b && !b->is_queued_for_deletion())
            out.push_back({{"pos", point(b->global_position())},
                           {"dir", point(b->flight().direction)},
                           {"damage", b->damage()},
                           {"lifetime", b->flight().lifetime}});
    return out;
}

json dump_build_mode(const Main& m) {
    // The preview and the ring are tested separately, each giving null when absent, so the keys
    // stay the same whether the mode is on or off.
    const Sprite* preview = m.build_preview();
    const BuildRing* ring = m.build_ring();
    return {{"on", m.is_build_mode()},
            {"preview", preview ? point(preview->global_position()) : json(nullptr)},
            {"pinned", m.is_build_preview_pinned()},
            {"ring_radius", ring ? json(ring->radius) : json(nullptr)},
            {"confirm", rect_of(m.build_confirm_button())},
            {"cancel", rect_of(m.build_cancel_button())}};
}

// Target and carried object repeat what dump_main gives under "_decorate_target" and
// "_picked_obj"; here they stand beside the buttons a script has to press.
json dump_decorate_mode(const Main& m) {
    return {{"on", m.is_decorate_mode()},
            {"target", m.decorate_target()},
            {"picked", picked_obj(m)},
            {"confirm", rect_of(m.decorate_confirm_button())},
            {"cancel", rect_of(m.decorate_cancel_button())}};
}

json dump_camp(const Camp& c) {
    return {
        {"pos", point(c.global_position())},
        {"level", c.level},
        {"health", c.health},
        {"max_health", c.max_health},
    };
}

json dump_joystick(const Joystick& j) {
    // "visible" means really drawn, so it is false when the visuals are hidden even if the node
    // itself is visible. "hide_visual" is given as well, so the two causes can be told apart.
    return {{"visible", j.visible() && !j.is_hide_visual()},
            {"hide_visual", j.is_hide_visual()},
            {"active", j.is_active()},
            {"touch_index", j.touch_index()},
            {"dir", point(j.dir())},
            {"center", point(j.center())},
            {"radius", Joystick::RADIUS}};
}

json dump_attack_button(const AttackButton& b) {
    const Rect r = b.rect();
    // Gives both the round hit area, as center and radius, and the button's rectangle as [x, y,
    // width, height].
    return {{"held", b.is_held()},
            {"touch_index", b.touch_index()},
            {"center", point(b.center())},
            {"hit_radius", AttackButton::HIT_RADIUS},
            {"rect", json::array({r.position.x, r.position.y, r.size.x, r.size.y})}};
}

// Whether each action the touch controls press is held, by whatever holds it.
json dump_actions(const Input& in) {
    json out = json::object();
    for (const char* a : {"move_left", "move_right", "move_up", "move_down", "attack"})
        out[a] = in.is_action_pressed(a);
    return out;
}

// A binding as the runner's commands name it: a key by its settings name ("W"), else
// "mouse:left", "pad:a", "pad:leftx-" (SDL's names for the pad's buttons and axes).
std::string binding_name(const Binding& b) {
    switch (b.type) {
        case Binding::Type::Key:
            return std::string(key_name(b.key));
        case Binding::Type::Mouse:
            // Whatever is neither left nor middle is named right, so a further mouse button would
            // need its own case here.
            return b.button == MouseButton::Left     ? "mouse:left"
                   : b.button == MouseButton::Middle ? "mouse:middle"
                                                     : "mouse:right";
        case Binding::Type::GamepadButton:
            // The enum's value is the index into the name table, so the two must keep the same
            // order. at() throws for a value past the end instead of reading beyond the table.
            return "pad:" + PAD_BUTTON_NAMES.at(static_cast<size_t>(b.pad_button));
        case Binding::Type::GamepadAxis:
            // The sign is part of the name, because one axis can serve two actions, one for each
            // direction. Only a negative sign gives "-"; zero counts as "+".
            return "pad:" + PAD_AXIS_NAMES.at(static_cast<size_t>(b.axis)) + (b.axis_sign < 0 ? "-" : "+");
    }
    // Reached only by a type value outside the cases above, each of which returns.
    return "";
}

// Every action's bindings in force, keys first as the key settings show them.
json dump_bindings(const Input& in) {
    json out = json::object();
    for (const std::string& a : in.actions()) {
        // The list is made anew for each action, and an action without bindings is still listed,
        // with [].
        json list = json::array();
        for (const Binding& b : in.bindings(a)) list.push_back(binding_name(b));
        out[a] = list;
    }
    return out;
}

}  // namespace

// The main scene is looked up early because many of the later sections need it. The world is only
// read, so taking a dump between frames does not require the caller to restore anything.
json dump_world(const World& world) {
    json out;
    out["frame"] = world.frame();
    out["paused"] = world.paused();
    out["pause_reasons"] = world.pause_reasons();
    auto* main = world.first<Main>("main");
    out["main"] = main ? dump_main(*main) : json(nullptr);
    auto* player = world.first<Player>("player");
    out["player"] = player ? dump_player(*player) : json(nullptr);
    auto* camp = world.first<Camp>("camp");
    out["camp"] = camp ? dump_camp(*camp) : json(nullptr);
    json groups = json::object();
    // These are raw group counts, including members that the typed lists below skip.
    for (const std::string& g : world.group_names()) groups[g] = world.group_count(g);
    out["groups"] = groups;
    out["enemies"] = dump_enemies(world);
    out["trees"] = dump_trees(world);
    out["objects"] = main ? dump_objects(*main) : json(nullptr);
    out["loot"] = dump_loot(world);
    out["towers"] = dump_towers(world);
    out["portals"] = dump_portals(world, main);
    out["other_boss"] = main ? dump_other_boss(*main) : json(nullptr);
    // Without a main scene this is an empty list, not null as for its neighbours, so a reader can
    // loop over it without a test.
    out["bolts"] = main ? dump_bolts(*main) : json::array();
    out["build_mode"] = main ? dump_build_mode(*main) : json(nullptr);
    out["decorate_mode"] = main ? dump_decorate_mode(*main) : json(nullptr);
    // The view has no scale: a world point shows at itself plus this offset.
    out["view"] = {{"offset", point(world.world_to_screen({0, 0}))}};
    out["hud"] = dump_hud(world);
    auto* stick = world.first<Joystick>("joystick");
    out["joystick"] = stick ? dump_joystick(*stick) : json(nullptr);
    // The button joins no group: it stands among the playfield's children.
    auto* button = main ? main->find_child_of_type<AttackButton>() : nullptr;
    out["attack_button"] = button ? dump_attack_button(*button) : json(nullptr);
    out["actions"] = dump_actions(world.input());
    out["bindings"] = dump_bindings(world.input());
    // The exception among the absent objects: with no merchant the key is left out altogether, so
    // a reader has to test for the key and not for null.
    if (const Node* merchant = world.first_in_group("merchant")) {
        if (auto* m2 = dynamic_cast<const Node2D*>(merchant))
            out["merchant"] = {{"pos", point(m2->global_position())}};
    }
    return out;
}

}  // namespace eh::playtest
