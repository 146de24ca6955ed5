#pragma once
// The steady fight the frame benchmarks measure: the real playfield with a bow that fills the air
// and enemies (every fourth a fireball thrower, unless the mix says otherwise) that never fall.

#include "engine/world.h"
#include "game/playfield/staged_fight.h"

namespace bench {

// Frames the fight runs before it is measured (arrows in the air, enemies closing in), and frames
// measured before it is built afresh.
constexpr int WARM_UP_FRAMES = 120;
constexpr int CYCLE_FRAMES = 120;

using eh::game::FightMix;

// Replaces the world's root with the fight and runs the warm-up. The same fight every time.
void build_fight(eh::World& world, int enemy_count, const FightMix& mix = {});

// Fireballs in the air now.
int count_fireballs(const eh::World& world);

}  // namespace bench
