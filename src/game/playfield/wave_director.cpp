#include "game/playfield/wave_director.h"

#include "engine/log.h"
#include "engine/timer.h"
#include "game/rules/game_data.h"
#include "game/world/hud_port.h"

namespace eh::game {

void WaveDirector::set_spawn_switch(bool on) {
    if (!_s.free_mode) return;
    _s.spawn_switch = on;
}

void WaveDirector::on_boss_died(Vec2 pos) {
    // Only the first level's boss leaves a chest, and only once a run.
    if (_s.level != 1 || _s.chest_dropped) return;
    _s.chest_dropped = true;
    _s.chest_waiting = true;
    _field._drop_chest(pos);
}

void WaveDirector::on_chest_picked() {
    // The dead boss may still be on its way out; the new level's pending spawns keep its
    // removal from ending the fresh wave.
    if (!_s.chest_waiting) return;
    _s.chest_waiting = false;
    _start_level(_s.level + 1);
}

void WaveDirector::_start_level(int64_t level) {
    _s.level = level;
    _s.wave = 1;
    log_line("第 %lld 关开始", static_cast<long long>(level));
    _start_wave();
}

void WaveDirector::_start_wave() {
    _s.is_boss_wave = _s.wave > WAVES_PER_LEVEL;
    _s.pending_spawns = wave_enemy_count(_s.wave);
    _s.wave_active = true;
    _s.spawn_timer = 0;
    if (HudPort* h = _field.wave_hud()) h->update_level_wave(_s.level, _s.wave, _s.is_boss_wave);
}

void WaveDirector::_spawn_wave_enemy() {
    --_s.pending_spawns;
    Vec2 pos = _field._random_spawn_pos();
    double mult = level_multiplier(_s.level);
    // The boss never throws fireballs, and its wave draws no chance for it.
    bool ranged = !_s.is_boss_wave && roll_chance(RANGED_CHANCE);
    _field.spawn_enemy(pos, mult, _s.is_boss_wave, ranged);
}

void WaveDirector::_next_wave() {
    if (_s.level == LAST_LEVEL && _s.is_boss_wave && !_s.victory_shown) {
        _s.victory_shown = true;
        _s.free_mode = true;
        _s.spawn_switch = false;
        _s.stop_spawning = false;
        if (HudPort* h = _field.wave_hud()) h->show_victory_message();
        return;
    }
    if (_s.is_boss_wave) {
        if (_s.chest_waiting) return;
        _start_level(_s.level + 1);
        return;
    }
    ++_s.wave;
    _start_wave();
}

void WaveDirector::_start_free_wave() {
    ++_s.free_wave;
    _s.is_boss_wave = false;
    _s.pending_spawns = free_wave_enemy_count(_s.free_wave, FREE_WAVE_ENEMIES_CAP);
    _s.wave_active = true;
    _s.spawn_timer = 0;
    if (HudPort* h = _field.wave_hud()) h->show_free_wave(_s.free_wave);
}

void WaveDirector::update(double delta) {
    if (halted()) return;
    // Enemies are counted from the group every time, dying ones included, so a corpse still
    // takes a place under the cap and keeps its wave from ending.
    if (_s.pending_spawns > 0) {
        _s.spawn_timer = count_down(_s.spawn_timer, delta);
        if (_s.spawn_timer <= 0) {
            _s.spawn_timer = SPAWN_INTERVAL;
            if (_field.enemy_count() < MAX_ON_SCREEN_ENEMIES) _spawn_wave_enemy();
        }
    } else if (_s.wave_active && _field.enemy_count() == 0) {
        _s.wave_active = false;
        if (_s.free_mode)
            _start_free_wave();
        else
            _next_wave();
    } else if (_s.free_mode && !_s.wave_active && _field.enemy_count() == 0) {
        // The first free wave after the victory, once the switch is on.
        _start_free_wave();
    }
}

}  // namespace eh::game
