#pragma once
// A steady fight for measuring the game: the character in god mode with a bow that fills the air,
// a camp that holds, and enemies (every fourth a fireball thrower) that never fall.

#include "engine/world.h"

namespace eh::game {

// Stages the fight on a playfield (the root made by make_playfield, best without waves) that is
// already in `world`; false, and nothing changed, when the root is not one.
bool stage_fight(World& world, int enemy_count);

}  // namespace eh::game
