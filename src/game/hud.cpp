/*
 * Sets up the HUD as a screen layer at index 10 and, when ready, puts it in the group "hud". The
 * display operations accept their values and change nothing. show_death_options answers false,
 * which tells the caller that no death panel is offered.
 */
#include "game/hud.h"

namespace eh::game {

Hud::Hud() : ScreenLayer("Hud") { set_layer_index(10); }

void Hud::_ready() {
    // Lets the HUD keep running while the world is paused.
    set_pause_mode(PauseMode::Always);
    add_to_group("hud");
}

void Hud::update_stats(int64_t, int64_t, int64_t) {}
void Hud::update_progression(int64_t, int64_t, int64_t, int64_t) {}
void Hud::update_resources(int64_t, int64_t) {}
void Hud::update_level_wave(int64_t, int64_t, bool) {}
void Hud::show_free_wave(int64_t) {}
void Hud::update_camp_health(int64_t, int64_t) {}
void Hud::on_camp_upgraded(int64_t) {}
void Hud::show_boss_bar(int64_t, int64_t) {}
void Hud::update_boss_bar(int64_t, int64_t) {}
void Hud::hide_boss_bar() {}
void Hud::show_pickup_toast(const std::string&, std::optional<Color>) {}
void Hud::spawn_damage_number(Vec2, int64_t) {}
void Hud::show_level_up_choice(int64_t) {}
bool Hud::show_death_options() { return false; }
void Hud::show_game_over() {}
void Hud::show_victory_message() {}
void Hud::_toggle_inventory() {}

}  // namespace eh::game
