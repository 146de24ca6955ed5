#pragma once
// The waves: four levels of five growing waves and a boss, the chest that opens level 2, the
// victory, and the endless free waves after it. Owned by Main, which gives it the playfield.

#include <cstdint>

#include "engine/math.h"

namespace eh::game {

class HudPort;

// Where a run stands in its waves.
struct WaveState {
    int64_t level = 1;  // 1 to 4; stays 4 in free mode
    int64_t wave = 1;   // 1 to 6 within the level; 6 is the boss wave
    bool wave_active = false;
    int64_t pending_spawns = 0;
    double spawn_timer = 0.0;
    bool is_boss_wave = false;
    bool chest_dropped = false;  // once a run
    bool chest_waiting = false;  // the chest lies unopened and the next level waits for it
    bool victory_shown = false;  // once a run
    bool stop_spawning = false;  // halted during a trip to the other world
    bool free_mode = false;
    int64_t free_wave = 0;
    bool spawn_switch = false;  // the player's switch; counts only in free mode
};

// What the waves need of the playfield.
class WaveField {
public:
    virtual ~WaveField() = default;
    // Members of "enemies", the dying ones included.
    virtual int64_t enemy_count() const = 0;
    virtual Vec2 _random_spawn_pos() = 0;
    virtual void spawn_enemy(Vec2 pos, double mult, bool boss, bool ranged) = 0;
    // At the end of the frame: the boss's death handling is still running.
    virtual void _drop_chest(Vec2 pos) = 0;
    virtual HudPort* wave_hud() const = 0;
};

class WaveDirector {
public:
    static constexpr int64_t LAST_LEVEL = 4;
    static constexpr int64_t MAX_ON_SCREEN_ENEMIES = 40;
    static constexpr int64_t FREE_WAVE_ENEMIES_CAP = 50;
    // Not carried over from the frame that ran out, so spawns stay at least this far apart.
    static constexpr double SPAWN_INTERVAL = 0.5;

    explicit WaveDirector(WaveField& field) : _field(field) {}

    WaveState& state() { return _s; }
    const WaveState& state() const { return _s; }

    // The wave step of a running frame; does nothing while halted (a trip, or free mode with the
    // switch off).
    void update(double delta);
    bool halted() const { return _s.stop_spawning || (_s.free_mode && !_s.spawn_switch); }

    bool is_free_mode() const { return _s.free_mode; }
    bool is_spawn_switch() const { return _s.spawn_switch; }
    void set_spawn_switch(bool on);
    void on_boss_died(Vec2 pos);
    void on_chest_picked();

    void _start_level(int64_t level);
    void _start_wave();
    void _spawn_wave_enemy();
    void _next_wave();
    void _start_free_wave();

private:
    WaveField& _field;
    WaveState _s;
};

}  // namespace eh::game
