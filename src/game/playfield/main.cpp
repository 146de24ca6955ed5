#include "game/playfield/main.h"

#include <algorithm>

#include "engine/random.h"
#include "engine/timer.h"
#include "engine/world.h"
#include "game/records/controls.h"
#include "game/world/camp.h"
#include "game/world/enemy.h"
#include "game/world/hud_port.h"
#include "game/world/npc_merchant.h"
#include "game/world/player.h"
#include "game/world/resource_pickup.h"

namespace eh::game {

namespace {
constexpr double TREE_RESPAWN_INTERVAL = 2.0;
}  // namespace

Main::Main(PlayfieldOptions options) : Node2D("Main"), _options(std::move(options)) {}

Player* Main::player() const {
    return world() ? world()->first<Player>("player") : nullptr;
}
Camp* Main::camp() const {
    return world() ? world()->first<Camp>("camp") : nullptr;
}
HudPort* Main::hud() const {
    return find_hud(world());
}

void Main::_ready() {
    for (const Node* n : _composed_run_objects) _run_objects.push_back(n->id());
    _composed_run_objects.clear();
    add_to_group("main");
    set_pause_mode(PauseMode::Always);
    // The one place the saved keys are taken. A restart keeps the world's input and with it the
    // keys in force, so only the first start reads them (and tells what it could not take).
    ensure_actions(world()->input());
    if (settings() && !_options.saved_keys_applied) apply_saved_keys(world()->input(), *settings());
    _options.saved_keys_applied = true;
    _load_tree_fixed();
    _build_home_world();
    _waves._start_level(1);
}

void Main::_process(double delta) {
    _update_build_preview();
    if (world()->paused()) return;
    if (_options.waves) _waves.update(delta);
    if (!_options.trees) return;
    // Whole frames: a 2 s check falls exactly on the 120th frame, not one late from float drift.
    _tree_respawn_timer = count_down(_tree_respawn_timer, delta);
    if (_tree_respawn_timer <= 0) {
        _tree_respawn_timer = TREE_RESPAWN_INTERVAL;
        _respawn_trees();
    }
}

void Main::_unhandled_input(const InputEvent& ev) {
    // Keys pass a panel's overlay; a mode must not act under the panel (Enter building a tower
    // beneath the bag).
    if (HudPort* h = hud(); h && h->_modal_open()) return;
    if (_build_mode)
        _build_input(ev);
    else if (_decorate_mode)
        _decorate_input(ev);
    else
        _world_input(ev);
}

// ---------------------------------------------------------------- what the waves ask for

int64_t Main::enemy_count() const {
    return int64_t(world()->group_count("enemies"));
}

void Main::spawn_enemy(Vec2 pos, double mult, bool boss, bool ranged) {
    auto enemy = std::make_unique<Enemy>();
    enemy->setup(mult, boss, ranged);
    enemy->set_position(pos);
    add(std::move(enemy));
}

void Main::_drop_chest(Vec2 pos) {
    auto chest = std::make_unique<ResourcePickup>();
    chest->setup("chest", BOSS_CHEST_WOOD, colors::WHITE);
    chest->set_position(pos);
    // Called from inside the boss's death handling: the world gets it at the end of the frame.
    add_child_deferred(std::move(chest));
}

Vec2 Main::_random_spawn_pos() {
    Player* p = player();
    auto draw = [] {
        float x = float(rng().randf_range(EDGE_MARGIN, MAP_SIZE.x - EDGE_MARGIN));
        float y = float(rng().randf_range(EDGE_MARGIN, MAP_SIZE.y - EDGE_MARGIN));
        return Vec2{x, y};
    };
    for (int i = 0; i < 20; ++i) {
        Vec2 pos = draw();
        if (!p || pos.distance_to(p->global_position()) > SPAWN_MIN_PLAYER_DISTANCE) return pos;
    }
    return draw();
}

// ---------------------------------------------------------------- worlds

bool Main::is_world_object(const Node* child) const {
    return child && child->parent() == this &&
           std::find(_run_objects.begin(), _run_objects.end(), child->id()) == _run_objects.end();
}

void Main::_switch_world(std::function<void()> build_next, std::function<void()> leaving) {
    // Between frames, never inside an update or a physics report: the old world's objects are
    // gone (and out of their groups) before the next one is built. One hop more, so that what
    // the frame queued after this call (a boss's drop) arrives in the old world and goes with it.
    auto take_apart = [this, build_next = std::move(build_next), leaving = std::move(leaving)] {
        if (leaving) leaving();
        std::vector<Node*> old;
        for (const auto& c : children())
            if (is_world_object(c.get()) && !crosses_worlds(c.get())) old.push_back(c.get());
        for (Node* n : old) remove_child(n).reset();
        if (build_next) build_next();
    };
    call_deferred(
        [this, take_apart = std::move(take_apart)]() mutable { call_deferred(std::move(take_apart)); });
}

void Main::_build_home_world() {
    if (_options.trees) _spawn_trees();
    _spawn_merchant();
}

void Main::restart() {
    if (!world()) return;
    world()->replace_root_deferred([options = _options] { return make_playfield(options); });
}

void Main::_spawn_merchant() {
    Camp* c = camp();
    if (!c) return;
    for (Node* m : std::vector<Node*>(world()->group("merchant"))) m->queue_free();
    auto merchant = std::make_unique<NpcMerchant>();
    merchant->set_position(_run.merchant_fixed_pos.is_zero() ? c->position() + MERCHANT_OFFSET
                                                             : _run.merchant_fixed_pos);
    add(std::move(merchant));
}

}  // namespace eh::game
