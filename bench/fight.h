#pragma once
// The steady fight the frame benchmarks measure: the real playfield with a bow that fills the air
// and enemies (every fourth a fireball thrower, unless the mix says otherwise) that never fall.

#include "engine/world.h"

namespace bench {

// Frames the fight runs before it is measured (arrows in the air, enemies closing in), and frames
// measured before it is built afresh.
constexpr int WARM_UP_FRAMES = 120;
constexpr int CYCLE_FRAMES = 120;

// Who fights. The default is the walk-in fight: enemies spread over the map, few throwers ever
// get within their range during a cycle.
struct FightMix {
    // The share of enemies that throw fireballs, spread evenly over them from the first: 0.25 makes
    // every fourth one a thrower.
    double ranged_share = 0.25;
    // Throwers start within firing range of the character, their throws spread over one
    // interval, so that fireballs fly through every frame rather than in bursts.
    bool ranged_in_range = false;
};

// Replaces the world's root with the fight and runs the warm-up. The same fight every time.
void build_fight(eh::World& world, int enemy_count, const FightMix& mix = {});

// Fireballs in the air now.
int count_fireballs(const eh::World& world);

}  // namespace bench
