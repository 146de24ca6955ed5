#pragma once
// The status display. Its widgets and panels come with their own units; this is the seam the
// playfield, the player, enemies and drops call into, found through the group "hud".

#include <cstdint>
#include <optional>
#include <string>

#include "engine/world.h"

namespace eh::game {

class Hud : public ScreenLayer {
public:
    Hud();
    void _ready() override;

    // Status
    virtual void update_stats(int64_t hp, int64_t max_hp, int64_t attack);
    virtual void update_progression(int64_t lv, int64_t exp_value, int64_t exp_to_next, int64_t tp);
    virtual void update_resources(int64_t gold, int64_t wood);
    virtual void update_level_wave(int64_t level, int64_t wave, bool is_boss);
    virtual void show_free_wave(int64_t n);
    virtual void update_camp_health(int64_t health, int64_t max_health);
    virtual void on_camp_upgraded(int64_t level);
    // Boss bar
    virtual void show_boss_bar(int64_t cur, int64_t max);
    virtual void update_boss_bar(int64_t cur, int64_t max);
    virtual void hide_boss_bar();
    // Notices and damage numbers
    virtual void show_pickup_toast(const std::string& text, std::optional<Color> color = std::nullopt);
    virtual void spawn_damage_number(Vec2 world_pos, int64_t amount);
    // Panels
    virtual void show_level_up_choice(int64_t levels_gained);
    // True when the HUD offers the death panel and has shown it.
    virtual bool show_death_options();
    virtual void show_game_over();
    virtual void show_victory_message();
    virtual void _toggle_inventory();
};

}  // namespace eh::game
