#include "game/hud.h"

namespace eh::game {

Hud::Hud() : ScreenLayer("Hud") {
    set_layer_index(10);
}

void Hud::_ready() {
    set_pause_mode(PauseMode::Always);
    add_to_group("hud");
}

void Hud::update_stats(int64_t, int64_t, int64_t) {}
void Hud::update_progression(int64_t, int64_t, int64_t, int64_t) {}
void Hud::update_resources(int64_t, int64_t) {}
void Hud::update_level_wave(int64_t, int64_t, bool) {}
void Hud::_toggle_inventory() {}

}  // namespace eh::game
