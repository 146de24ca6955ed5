#pragma once
// What the world's objects ask of the status display. The real HUD implements it; tests put a
// double in the group "hud" instead. No UI toolkit behind this header. The character's own values
// are not sent: the HUD follows the player's record by itself. The record's notices (finds, gems,
// level-ups) come through the base.

#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "game/records/status_notices.h"
#include "game/rules/game_data.h"

namespace eh {
class World;
}

namespace eh::game {

class Tower;

class HudPort : public StatusNotices {
public:
    // ---- status
    virtual void update_level_wave(int64_t level, int64_t wave, bool is_boss) = 0;
    virtual void show_free_wave(int64_t n) = 0;
    virtual void update_camp_health(int64_t health, int64_t max_health) = 0;
    virtual void on_camp_upgraded(int64_t level) = 0;
    // ---- boss bar
    virtual void show_boss_bar(int64_t cur, int64_t max) = 0;
    virtual void update_boss_bar(int64_t cur, int64_t max) = 0;
    virtual void hide_boss_bar() = 0;
    // ---- damage numbers
    virtual void spawn_damage_number(Vec2 world_pos, int64_t amount) = 0;
    // ---- panels the world asks for
    // True when the display takes care of the death (its panel offers revival); the player
    // revives at once otherwise.
    virtual bool show_death_options() = 0;
    virtual void show_game_over() = 0;
    virtual void show_victory_message() = 0;
    virtual void show_tower_panel(Tower& tower) = 0;
    // ---- the build mode's hint line, and whether a modal panel holds the input
    virtual void show_build_hint(bool active) = 0;
    virtual bool _modal_open() const = 0;
    // The decorate mode's hint line.
    virtual void show_decorate_hint(bool active) { (void)active; }
    // The screen rects of the display's buttons now shown: a press there is theirs, so the build
    // mode's buttons keep off them.
    virtual std::vector<Rect> button_rects() = 0;
};

// The first member of "hud" that offers the port, or null.
HudPort* find_hud(const World* world);

}  // namespace eh::game
