/*
 * Composes the playfield's root node, starts the run, and drives its frames and input.
 * make_playfield attaches background, camp and player first; _ready then runs the tree and
 * merchant steps and starts level 1. After that _process advances the waves and the tree countdown
 * while the world is not paused. Player, camp and HUD are looked up by group at the time of use
 * rather than held, so callers check for null.
 */
#include "game/main.h"

#include <cstdio>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "engine/timer.h"
#include "engine/world.h"
#include "game/camp.h"
#include "game/hud.h"
#include "game/npc_merchant.h"
#include "game/player.h"

namespace eh::game {

namespace {
constexpr double TREE_RESPAWN_INTERVAL = 2.0;
}  // namespace

Main::Main(std::filesystem::path data_dir) : Node2D("Main"), _data_dir(std::move(data_dir)) {}

// The world check lets these lookups be called before the node has entered a world.
Player* Main::player() const {
    return world() ? world()->first<Player>("player") : nullptr;
}
Camp* Main::camp() const {
    return world() ? world()->first<Camp>("camp") : nullptr;
}
Hud* Main::hud() const {
    return world() ? world()->first<Hud>("hud") : nullptr;
}

void Main::_ready() {
    add_to_group("main");
    // _process must still be called during a pause: it updates the build preview first and only
    // then stops for the pause itself.
    set_pause_mode(PauseMode::Always);
    _load_tree_fixed();
    _spawn_trees();
    _spawn_merchant();
    _start_level(1);
}

void Main::_process(double delta) {
    _update_build_preview();
    if (world()->paused()) return;
    // The spawn switch counts only in free mode; _stop_spawning holds the wave step back in either
    // mode.
    if (!_stop_spawning && (!_free_mode || _spawn_switch)) _wave_step(delta);
    // Whole frames: a 2 s check falls exactly on the 120th frame, not one late from float drift.
    _tree_respawn_timer = count_down(_tree_respawn_timer, delta);
    if (_tree_respawn_timer <= 0) {
        _tree_respawn_timer = TREE_RESPAWN_INTERVAL;
        _respawn_trees();
    }
}

void Main::_unhandled_input(const InputEvent& ev) {
    if (_build_mode)
        _build_input(ev);
    else if (_decorate_mode)
        _decorate_input(ev);
}

void Main::_start_level(int64_t level) {
    _level = level;
    _wave = 1;
    log_line("第 %lld 关开始", static_cast<long long>(level));
    _start_wave();
}

void Main::_start_wave() {
    // Waves 1 to WAVES_PER_LEVEL are ordinary; the one after them is the boss's.
    _is_boss_wave = _wave > WAVES_PER_LEVEL;
    _pending_spawns = wave_enemy_count(_wave);
    _wave_active = true;
    // Zero lets the first enemy come without waiting out a spawn interval.
    _spawn_timer = 0;
    if (Hud* h = hud()) h->update_level_wave(_level, _wave, _is_boss_wave);
}

Vec2 Main::_random_spawn_pos() {
    Player* p = player();
    auto draw = [] {
        float x = float(rng().randf_range(EDGE_MARGIN, MAP_SIZE.x - EDGE_MARGIN));
        float y = float(rng().randf_range(EDGE_MARGIN, MAP_SIZE.y - EDGE_MARGIN));
        return Vec2{x, y};
    };
    // At most 20 draws look for a spot far enough from the player; the fallback draw skips that
    // check, so the result can be close. With no player the first draw is taken.
    for (int i = 0; i < 20; ++i) {
        Vec2 pos = draw();
        if (!p || pos.distance_to(p->global_position()) > SPAWN_MIN_PLAYER_DISTANCE) return pos;
    }
    return draw();
}

void Main::_spawn_merchant() {
    Camp* c = camp();
    if (!c) return;
    // Loops over a copy, so a change to the group cannot upset the iteration.
    for (Node* m : std::vector<Node*>(world()->group("merchant"))) m->queue_free();
    auto merchant = std::make_unique<NpcMerchant>();
    // With no fixed place and the camp at (1200, 500), the merchant stands at (1050, 500).
    merchant->set_position(_merchant_fixed_pos.is_zero() ? c->position() + MERCHANT_OFFSET
                                                         : _merchant_fixed_pos);
    add(std::move(merchant));
}

// Fixed decoration positions arrive with the decorate mode.
void Main::_load_tree_fixed() {}

std::unique_ptr<Main> make_playfield(const std::filesystem::path& data_dir, bool with_hud) {
    auto main = std::make_unique<Main>(data_dir);
    auto background = std::make_unique<Sprite>("assets/background.png", "Background");
    background->set_centered(false);
    background->set_z_index(-100);
    main->add(std::move(background));
    // The camp has to be findable when Main starts, or _spawn_merchant returns without placing
    // anyone.
    auto camp = std::make_unique<Camp>();
    camp->set_position(Main::CAMP_START);
    main->add(std::move(camp));
    auto player = std::make_unique<Player>();
    player->set_position(Main::PLAYER_START);
    main->add(std::move(player));
    // After the player: the HUD finds it when it starts.
    if (with_hud) main->add(std::make_unique<Hud>());
    return main;
}

}  // namespace eh::game
