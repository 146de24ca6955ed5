// A whole frame of the real playfield under a heavy fight.

#include <benchmark/benchmark.h>

#include "engine/world.h"
#include "fight.h"

namespace {

using namespace eh;
using bench::build_fight;
using bench::CYCLE_FRAMES;
using bench::FightMix;

// Three enemies in four throw fireballs from within range, so that the air is full of them.
constexpr FightMix RANGED_FIGHT{.ranged_share = 0.75, .ranged_in_range = true};

// Each iteration is one frame. The fight is rebuilt every CYCLE_FRAMES frames, so however many
// iterations the library picks, it measures the same stretch of the same scene over and over.
void frame_under_load(benchmark::State& state, FightMix mix) {
    const int enemy_count = int(state.range(0));
    World world;
    int in_cycle = CYCLE_FRAMES;
    double nodes = 0, enemies = 0, fireballs = 0;
    int sampled = 0;
    for (auto _ : state) {
        if (in_cycle == CYCLE_FRAMES) {
            state.PauseTiming();
            build_fight(world, enemy_count, mix);
            in_cycle = 0;
            state.ResumeTiming();
        }
        world.step(World::PHYSICS_DT);
        ++in_cycle;
        if (sampled < CYCLE_FRAMES) {
            nodes += double(world.root()->children().size());
            enemies += double(world.group_count("enemies"));
            // A walk over every object: kept out of the frame's time.
            state.PauseTiming();
            fireballs += bench::count_fireballs(world);
            state.ResumeTiming();
            ++sampled;
        }
    }
    // Means over the first measured cycle: the same figures on every run.
    state.counters["nodes"] = sampled ? nodes / sampled : 0;
    state.counters["enemies"] = sampled ? enemies / sampled : 0;
    state.counters["fireballs"] = sampled ? fireballs / sampled : 0;
    state.counters["paused"] = world.paused() ? 1 : 0;
}

// The walk-in fight at 40 enemies as it has always been measured; the big fights with throwers in
// range, under the same name so that their figures stay comparable over time.
const bool REGISTERED = [] {
    benchmark::RegisterBenchmark("BM_FrameUnderLoad", frame_under_load, FightMix{})
        ->Arg(40)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_FrameUnderLoad", frame_under_load, RANGED_FIGHT)
        ->Arg(400)
        ->Arg(2000)
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
