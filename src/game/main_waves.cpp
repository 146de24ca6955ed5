#include <memory>

#include "engine/random.h"
#include "engine/timer.h"
#include "engine/world.h"
#include "game/enemy.h"
#include "game/hud.h"
#include "game/main.h"
#include "game/resource_pickup.h"

namespace eh::game {

namespace {
constexpr int64_t LAST_LEVEL = 4;
// Not carried over from the frame that ran out, so spawns stay at least this far apart.
constexpr double SPAWN_INTERVAL = 0.5;
}  // namespace

void Main::set_spawn_switch(bool on) {
    if (!_free_mode) return;
    _spawn_switch = on;
}

void Main::on_boss_died(Vec2 pos) {
    // Only the first level's boss leaves a chest, and only once a run.
    if (_level != 1 || _chest_dropped) return;
    _chest_dropped = true;
    _chest_waiting = true;
    _drop_chest(pos);
}

void Main::on_chest_picked() {
    // The dead boss may still be on its way out; the new level's pending spawns keep its
    // removal from ending the fresh wave.
    if (!_chest_waiting) return;
    _chest_waiting = false;
    _start_level(_level + 1);
}

void Main::_spawn_wave_enemy() {
    --_pending_spawns;
    Vec2 pos = _random_spawn_pos();
    double mult = level_multiplier(_level);
    // The boss never throws fireballs, and its wave draws no chance for it.
    bool ranged = !_is_boss_wave && rng().randf() < RANGED_CHANCE;
    auto enemy = std::make_unique<Enemy>();
    enemy->setup(mult, _is_boss_wave, ranged);
    enemy->set_position(pos);
    add(std::move(enemy));
}

void Main::_next_wave() {
    if (_level == LAST_LEVEL && _is_boss_wave && !_victory_shown) {
        _victory_shown = true;
        _free_mode = true;
        _spawn_switch = false;
        _stop_spawning = false;
        if (Hud* h = hud()) h->show_victory_message();
        return;
    }
    if (_is_boss_wave) {
        if (_chest_waiting) return;
        _start_level(_level + 1);
        return;
    }
    ++_wave;
    _start_wave();
}

void Main::_start_free_wave() {
    ++_free_wave;
    _is_boss_wave = false;
    _pending_spawns = free_wave_enemy_count(_free_wave, FREE_WAVE_ENEMIES_CAP);
    _wave_active = true;
    _spawn_timer = 0;
    if (Hud* h = hud()) h->show_free_wave(_free_wave);
}

void Main::_drop_chest(Vec2 pos) {
    auto chest = std::make_unique<ResourcePickup>();
    chest->setup("chest", BOSS_CHEST_WOOD, colors::WHITE);
    chest->set_position(pos);
    // Called from inside the boss's death handling: the world gets it at the end of the frame.
    add_child_deferred(std::move(chest));
}

void Main::_wave_step(double delta) {
    // Enemies are counted from the group every time, dying ones included, so a corpse still
    // takes a place under the cap and keeps its wave from ending.
    const auto enemies = [this] { return int64_t(world()->group_count("enemies")); };
    if (_pending_spawns > 0) {
        _spawn_timer = count_down(_spawn_timer, delta);
        if (_spawn_timer <= 0) {
            _spawn_timer = SPAWN_INTERVAL;
            if (enemies() < MAX_ON_SCREEN_ENEMIES) _spawn_wave_enemy();
        }
    } else if (_wave_active && enemies() == 0) {
        _wave_active = false;
        if (_free_mode)
            _start_free_wave();
        else
            _next_wave();
    } else if (_free_mode && !_wave_active && enemies() == 0) {
        // The first free wave after the victory, once the switch is on.
        _start_free_wave();
    }
}

// The trip to the other world comes with its own work; until then its boss leaves nothing and
// there is no trip to come back from.
void Main::on_other_boss_died(Vec2) {}
void Main::return_to_camp() {}

}  // namespace eh::game
