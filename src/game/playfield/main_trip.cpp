// Trips to the other world: the home world taken apart and built again, the two levels' packs and
// bosses, and what their bosses leave.

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/random.h"
#include "engine/sprite.h"
#include "engine/world.h"
#include "game/playfield/main.h"
#include "game/world/camp.h"
#include "game/world/club_throw.h"
#include "game/world/enemy.h"
#include "game/world/hud_port.h"
#include "game/world/layers.h"
#include "game/world/loot.h"
#include "game/world/main_arrow.h"
#include "game/world/main_weapon_drop.h"
#include "game/world/player.h"
#include "game/world/portal.h"
#include "game/world/resource_pickup.h"
#include "game/world/tower.h"

namespace eh::game {

namespace {

constexpr const char* HOME_BACKGROUND = "assets/background.png";
constexpr const char* OTHER_BACKGROUND = "assets/other_world.png";

// Where the packs' centres fall, and how far a member stands from its centre on each axis.
constexpr float PACK_X_MIN = 300, PACK_X_MAX = 2100;
constexpr float PACK_Y_MIN = 150, PACK_Y_MAX = 1200;
constexpr float PACK_SPREAD = 80;
constexpr int64_t PACK_SIZE_MIN = 2, PACK_SIZE_MAX = 5;
// A pack whose centre falls this near the entry is drawn again, so that none of its members
// stands within the home spawns' distance of the arriving character.
constexpr float PACK_ENTRY_CLEARANCE = Main::SPAWN_MIN_PLAYER_DISTANCE + PACK_SPREAD * 1.4143f;
constexpr int PACK_CENTRE_TRIES = 20;

constexpr double LEVEL1_MULT = 3.0, LEVEL2_MULT = 4.5;
constexpr double LEVEL1_PACK_SPEED = 130, LEVEL2_PACK_SPEED = 135;
constexpr double RARE_SPEED = 150;
constexpr double LEVEL1_BOSS_MULT = 3.0, LEVEL2_BOSS_MULT = 5.0;
constexpr double OTHER_BOSS_SPEED = 100;
constexpr int64_t LEVEL1_PACKS = 8, LEVEL2_PACKS = 9;

// How far from the return spot a free place is looked for, and in what steps.
constexpr float FREE_SPOT_STEP = 8.0f;
constexpr float FREE_SPOT_REACH = 400.0f;

}  // namespace

bool Main::crosses_worlds(const Node* child) {
    if (dynamic_cast<const MainArrow*>(child) || dynamic_cast<const ClubThrow*>(child)) return true;
    auto* pickup = dynamic_cast<const ResourcePickup*>(child);
    return pickup && pickup->pickup_type == "chest";
}

Enemy* Main::get_other_boss() const {
    return world() ? world()->find<Enemy>(_other_boss) : nullptr;
}

int64_t Main::drops_left_behind() const {
    if (!world()) return 0;
    int64_t n = 0;
    for (const auto& c : children()) {
        const Node* node = c.get();
        if (node->is_queued_for_deletion()) continue;
        if (dynamic_cast<const Loot*>(node) || dynamic_cast<const MainWeaponDrop*>(node)) ++n;
    }
    return n;
}

void Main::spawn_portal() {
    Camp* c = camp();
    if (!c || _run.other_world) return;
    // A second close of the victory panel, or a return that finds one standing, adds none.
    for (Node* n : world()->group("portal"))
        if (!n->is_queued_for_deletion()) return;
    auto portal = std::make_unique<Portal>();
    portal->set_position(_run.portal_fixed_pos.is_zero() ? c->position() + HOME_PORTAL_OFFSET
                                                         : _run.portal_fixed_pos);
    add(std::move(portal));
}

// ---------------------------------------------------------------- the journeys

void Main::enter_other_world(int64_t target_level) {
    if (_run.other_world || _trip_pending || !world()) return;
    _trip_pending = true;
    // The modes end at once: neither the preview nor a carried object may travel.
    if (_build_mode) cancel_build_mode();
    if (_decorate_mode) exit_decorate_mode();
    _switch_world([this, target_level] { _depart(target_level); },
                  [this] {
                      _save_towers();
                      if (Camp* c = camp()) _run.saved_camp_level = c->level;
                  });
}

void Main::on_portal_used() {
    if (!_run.other_world)
        enter_other_world(1);
    else if (_run.other_level == 1 && _run.other_level2_portal)
        enter_other_world_level2();
    else
        return_to_camp();
}

void Main::enter_other_world_level2() {
    if (!is_other_level2_portal_waiting() || _trip_pending || !world()) return;
    _trip_pending = true;
    _switch_world([this] {
        _trip_pending = false;
        _run.other_level = 2;
        _run.other_level2_portal = false;
        _other_boss = NodeId{};
        _place_player(OTHER_ENTRY);
        _spawn_other_world_level2_enemies();
        _spawn_other_world_boss(LEVEL2_BOSS_MULT);
    });
}

void Main::return_to_camp() {
    if (!_run.other_world || _trip_pending || !world()) return;
    _trip_pending = true;
    _switch_world([this] { _arrive_home(); });
}

void Main::_depart(int64_t target_level) {
    _trip_pending = false;
    _run.other_world = true;
    _run.other_level = target_level >= 2 ? 2 : 1;
    _run.other_level2_portal = false;
    wave_state().stop_spawning = true;
    _other_boss = NodeId{};
    _set_background(OTHER_BACKGROUND);
    _place_player(OTHER_ENTRY);
    if (_run.other_level == 2) {
        _spawn_other_world_level2_enemies();
        _spawn_other_world_boss(LEVEL2_BOSS_MULT);
    } else {
        _spawn_other_world_enemies();
        _spawn_other_world_boss(LEVEL1_BOSS_MULT);
    }
}

void Main::_arrive_home() {
    _trip_pending = false;
    _run.other_world = false;
    _run.other_level = 1;
    _run.other_level2_portal = false;
    wave_state().stop_spawning = false;
    // The player turns the free waves on again.
    if (is_free_mode()) set_spawn_switch(false);
    _other_boss = NodeId{};
    _set_background(HOME_BACKGROUND);
    _restore_camp();
    _restore_towers();
    _build_home_world();
    spawn_portal();
    _place_player(PLAYER_START);
}

// ---------------------------------------------------------------- the home world's keeping

void Main::_save_towers() {
    _run.saved_towers.clear();
    for (Node* n : world()->group("towers"))
        if (auto* t = dynamic_cast<Tower*>(n); t && !t->is_queued_for_deletion())
            _run.saved_towers.push_back({t->position(), t->level});
}

void Main::_restore_towers() {
    for (const SavedTower& s : _run.saved_towers) {
        auto tower = std::make_unique<Tower>();
        tower->set_position(s.pos);
        Tower* t = add(std::move(tower));
        if (s.level > 1) t->set_level(s.level);
    }
    _run.saved_towers.clear();
}

void Main::_restore_camp() {
    auto fresh = std::make_unique<Camp>();
    fresh->set_position(CAMP_START);
    Camp* c = add(std::move(fresh));
    if (_run.saved_camp_level > 1) c->set_level(_run.saved_camp_level);
}

// ---------------------------------------------------------------- the other world's population

void Main::_spawn_other_world_enemies() {
    _spawn_population(LEVEL1_PACKS, LEVEL1_MULT, LEVEL1_PACK_SPEED, {700, 1600}, 250, 600);
}

void Main::_spawn_other_world_level2_enemies() {
    _spawn_population(LEVEL2_PACKS, LEVEL2_MULT, LEVEL2_PACK_SPEED, {600, 1200, 1700, 2050}, 200, 600);
}

void Main::_spawn_population(int64_t packs, double mult, double pack_speed, const std::vector<float>& rare_x,
                             float rare_y_min, float rare_y_max) {
    auto draw_centre = [] {
        return Vec2{float(rng().randf_range(PACK_X_MIN, PACK_X_MAX)),
                    float(rng().randf_range(PACK_Y_MIN, PACK_Y_MAX))};
    };
    for (int64_t p = 0; p < packs; ++p) {
        Vec2 centre = draw_centre();
        for (int i = 1; i < PACK_CENTRE_TRIES && centre.distance_to(OTHER_ENTRY) < PACK_ENTRY_CLEARANCE; ++i)
            centre = draw_centre();
        int64_t count = rng().randi_range(PACK_SIZE_MIN, PACK_SIZE_MAX);
        for (int64_t k = 0; k < count; ++k) {
            Vec2 offset{float(rng().randf_range(-PACK_SPREAD, PACK_SPREAD)),
                        float(rng().randf_range(-PACK_SPREAD, PACK_SPREAD))};
            auto enemy = std::make_unique<Enemy>();
            enemy->set_position(centre + offset);
            enemy->setup(mult, false, roll_chance(RANGED_CHANCE));
            enemy->speed = pack_speed;
            add(std::move(enemy));
        }
    }
    for (float x : rare_x) {
        auto enemy = std::make_unique<Enemy>();
        enemy->set_position({x, float(rng().randf_range(rare_y_min, rare_y_max))});
        enemy->setup(mult, false, false, true);
        enemy->speed = RARE_SPEED;
        add(std::move(enemy));
    }
}

void Main::_spawn_other_world_boss(double mult) {
    auto boss = std::make_unique<Enemy>();
    boss->set_position(OTHER_BOSS_POS);
    boss->setup(mult, true, false);
    boss->speed = OTHER_BOSS_SPEED;
    _other_boss = add(std::move(boss))->id();
    // The boss's start showed its bar; the HUD shows it again within reach.
    if (HudPort* h = hud()) h->hide_boss_bar();
}

// ---------------------------------------------------------------- what the bosses leave

void Main::on_other_boss_died(Vec2 pos) {
    if (!_run.other_world) return;
    _other_boss = NodeId{};
    _drop_other_boss_weapon(pos);
    if (_run.other_level == 1) {
        _run.other_level2_portal = true;
        _spawn_other_level2_portal(pos + LEVEL2_PORTAL_OFFSET);
        if (HudPort* h = hud()) h->show_pickup_toast(LEVEL1_DONE_TEXT, DARK_WEAPON_COLOR);
    } else {
        _run.other_level2_cleared = true;
        _drop_gem_guaranteed(pos + BOSS_GEM_OFFSET);
        if (HudPort* h = hud()) h->show_pickup_toast(LEVEL2_DONE_TEXT, GEM_COLOR);
    }
}

void Main::_spawn_other_level2_portal(Vec2 pos) {
    auto portal = std::make_unique<Portal>(true);
    portal->set_position(pos);
    // From inside the boss's death: the world gets it at the end of the frame, as the drops.
    add_child_deferred(std::move(portal));
}

void Main::_drop_other_boss_weapon(Vec2 pos) {
    auto drop = std::make_unique<MainWeaponDrop>();
    drop->setup(roll_boss_main_weapon());
    drop->set_position(pos + BOSS_WEAPON_OFFSET);
    add_child_deferred(std::move(drop));
}

void Main::_drop_gem_guaranteed(Vec2 pos) {
    // A gem for the weapon in hand, or of either kind when the hand is empty or no player is left.
    Player* p = player();
    const std::optional<MainWeapon>* held = p ? &p->status().equipped_main() : nullptr;
    std::string kind = held && *held ? (*held)->kind : std::string{};
    auto drop = std::make_unique<MainWeaponDrop>();
    drop->setup(roll_any_gem(kind));
    drop->set_position(pos);
    add_child_deferred(std::move(drop));
}

// ---------------------------------------------------------------- helpers

void Main::_set_background(const char* image) {
    if (auto* bg = dynamic_cast<Sprite*>(find_child("Background"))) bg->set_texture(image);
}

void Main::_place_player(Vec2 spot) {
    if (Player* p = player()) p->set_global_position(_free_spot_near(spot));
}

Vec2 Main::_free_spot_near(Vec2 spot) const {
    const PhysicsSpace& space = world()->physics();
    std::vector<BodyId> hits;
    auto free_at = [&](Vec2 pos) {
        space.query_circle(pos, Player::BODY_RADIUS, WALK_BLOCKERS, false, hits);
        return hits.empty();
    };
    if (free_at(spot)) return spot;
    // Rings outward; on each, the first free point from straight below round the circle.
    for (float r = FREE_SPOT_STEP; r <= FREE_SPOT_REACH; r += FREE_SPOT_STEP) {
        int steps = std::max(8, int(2.0f * 3.14159265f * r / FREE_SPOT_STEP));
        for (int i = 0; i < steps; ++i) {
            float a = 1.5707963f + 6.2831853f * float(i) / float(steps);
            Vec2 pos = clamp_to_map_margin(spot + Vec2{std::cos(a) * r, std::sin(a) * r});
            if (free_at(pos)) return pos;
        }
    }
    return spot;
}

}  // namespace eh::game
