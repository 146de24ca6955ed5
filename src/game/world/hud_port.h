#pragma once
// What the world's objects ask of the status display. The real HUD implements it; tests put a
// double in the group "hud" instead. No UI toolkit behind this header.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "game/rules/game_data.h"

namespace eh {
class World;
}

namespace eh::game {

class Tower;

class HudPort {
public:
    virtual ~HudPort() = default;

    // ---- status
    virtual void update_stats(int64_t hp, int64_t max_hp, int64_t attack) = 0;
    virtual void update_progression(int64_t lv, int64_t exp_value, int64_t exp_to_next, int64_t tp) = 0;
    virtual void update_resources(int64_t gold, int64_t wood) = 0;
    virtual void update_level_wave(int64_t level, int64_t wave, bool is_boss) = 0;
    virtual void show_free_wave(int64_t n) = 0;
    virtual void update_camp_health(int64_t health, int64_t max_health) = 0;
    virtual void on_camp_upgraded(int64_t level) = 0;
    // ---- boss bar
    virtual void show_boss_bar(int64_t cur, int64_t max) = 0;
    virtual void update_boss_bar(int64_t cur, int64_t max) = 0;
    virtual void hide_boss_bar() = 0;
    // ---- notices and damage numbers
    virtual void show_pickup_toast(const std::string& text, std::optional<Color> color = std::nullopt) = 0;
    virtual void show_item_pickup(const EquipmentItem& item, bool recycled = false) = 0;
    virtual void spawn_damage_number(Vec2 world_pos, int64_t amount) = 0;
    // ---- panels the world asks for
    virtual void show_level_up_choice(int64_t levels_gained) = 0;
    // True when the display takes care of the death (its panel offers revival); the player
    // revives at once otherwise.
    virtual bool show_death_options() = 0;
    virtual void show_game_over() = 0;
    virtual void show_victory_message() = 0;
    virtual void _toggle_inventory() = 0;
    virtual void show_tower_panel(Tower& tower) = 0;
    // ---- the build mode's hint line, and whether a modal panel holds the input
    virtual void show_build_hint(bool active) = 0;
    virtual bool _modal_open() const = 0;
    // The screen rects of the display's buttons now shown: a press there is theirs, so the build
    // mode's buttons keep off them.
    virtual std::vector<Rect> button_rects() = 0;
};

// The first member of "hud" that offers the port, or null.
HudPort* find_hud(const World* world);

}  // namespace eh::game
