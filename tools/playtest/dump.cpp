#include "dump.h"

#include "game/camp.h"
#include "game/main.h"
#include "game/player.h"

namespace eh::playtest {

using nlohmann::json;
using namespace eh::game;

namespace {

json point(Vec2 v) {
    return json::array({v.x, v.y});
}

json dump_main(const Main& m) {
    return {
        {"_level", m._level},
        {"_wave", m._wave},
        {"_wave_active", m._wave_active},
        {"_pending_spawns", m._pending_spawns},
        {"_spawn_timer", m._spawn_timer},
        {"_is_boss_wave", m._is_boss_wave},
        {"_chest_dropped", m._chest_dropped},
        {"_chest_waiting", m._chest_waiting},
        {"_victory_shown", m._victory_shown},
        {"_stop_spawning", m._stop_spawning},
        {"_free_mode", m._free_mode},
        {"_free_wave", m._free_wave},
        {"_spawn_switch", m._spawn_switch},
        {"_other_world", m._other_world},
        {"_other_level", m._other_level},
        {"_other_level2_portal", m._other_level2_portal},
        {"_other_level2_cleared", m._other_level2_cleared},
        {"_saved_camp_level", m._saved_camp_level},
        {"_build_mode", m._build_mode},
        {"_decorate_mode", m._decorate_mode},
        {"_decorate_target", m._decorate_target},
        {"_portal_fixed_pos", point(m._portal_fixed_pos)},
        {"_merchant_fixed_pos", point(m._merchant_fixed_pos)},
        {"_next_tree_id", m._next_tree_id},
        {"_tree_respawn_timer", m._tree_respawn_timer},
    };
}

json dump_player(const Player& p) {
    return {
        {"pos", point(p.global_position())},
        {"health", p.health},
        {"max_health", p.max_health},
        {"attack_damage", p.attack_damage},
        {"move_speed", p.move_speed},
        {"attack_cooldown", p.attack_cooldown},
        {"attack_range", p.attack_range},
        {"pickup_range", p.pickup_range},
        {"level", p.level},
        {"xp", p.xp},
        {"talent_points", p.talent_points},
        {"gold", p.gold},
        {"wood", p.wood},
        {"facing_left", p.sprite()->flip_h()},
        {"animation", p.sprite()->animation()},
    };
}

json dump_camp(const Camp& c) {
    return {
        {"pos", point(c.global_position())},
        {"level", c.level},
        {"health", c.health},
        {"max_health", c.max_health},
    };
}

}  // namespace

json dump_world(const World& world) {
    json out;
    out["frame"] = world.frame();
    out["paused"] = world.paused();
    auto* main = world.first<Main>("main");
    out["main"] = main ? dump_main(*main) : json(nullptr);
    auto* player = world.first<Player>("player");
    out["player"] = player ? dump_player(*player) : json(nullptr);
    auto* camp = world.first<Camp>("camp");
    out["camp"] = camp ? dump_camp(*camp) : json(nullptr);
    json groups = json::object();
    for (const std::string& g : world.group_names()) groups[g] = world.group_count(g);
    out["groups"] = groups;
    if (const Node* merchant = world.first_in_group("merchant")) {
        if (auto* m2 = dynamic_cast<const Node2D*>(merchant))
            out["merchant"] = {{"pos", point(m2->global_position())}};
    }
    return out;
}

}  // namespace eh::playtest
