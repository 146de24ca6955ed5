#pragma once
// A steady fight for measuring the game: the character in god mode with a bow that fills the air,
// a camp that holds, and enemies (every fourth a fireball thrower, unless the mix says otherwise)
// that never fall.

#include "engine/world.h"

namespace eh::game {

// Who fights. The default is the walk-in fight: enemies spread over the map, few throwers ever
// get within their range for a while.
struct FightMix {
    // The share of enemies that throw fireballs, spread evenly over them from the first: 0.25 makes
    // every fourth one a thrower.
    double ranged_share = 0.25;
    // Throwers start within firing range of the character, their throws spread over one
    // interval, so that fireballs fly through every frame rather than in bursts.
    bool ranged_in_range = false;
};

// Stages the fight on a playfield (the root made by make_playfield, best without waves) that is
// already in `world`; false, and nothing changed, when the root is not one.
bool stage_fight(World& world, int enemy_count, const FightMix& mix = {});

}  // namespace eh::game
