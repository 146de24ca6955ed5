#include "game/main.h"

namespace eh::game {

void Main::set_spawn_switch(bool) {}
void Main::on_boss_died(Vec2) {}
void Main::on_chest_picked() {}
void Main::_spawn_wave_enemy() {}
void Main::_next_wave() {}
void Main::_start_free_wave() {}
void Main::_drop_chest(Vec2) {}
void Main::_wave_step(double) {}
void Main::on_other_boss_died(Vec2) {}

}  // namespace eh::game
