#pragma once
// A simple stand-in for a person playing: walks the character toward what it should fight.

#include "engine/world.h"

namespace eh::playtest {

// Presses the move actions toward a living enemy close to the camp, else the nearest living
// enemy, else a chest lying on the ground, else the nearest tree; releases them when there is nothing to go
// for. An open level-up panel is answered with its first boost, the death panel with revival.
void steer_bot(World& world);
void release_bot(World& world);
Vec2 _around_camp(World& world, Vec2 from, Vec2 to, Vec2 way);

}  // namespace eh::playtest
