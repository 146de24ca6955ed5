// A whole frame of the real playfield under a heavy fight.

#include <benchmark/benchmark.h>

#include "engine/world.h"
#include "fight.h"

namespace {

using namespace eh;
using bench::build_fight;
using bench::CYCLE_FRAMES;

// Each iteration is one frame. The fight is rebuilt every CYCLE_FRAMES frames, so however many
// iterations the library picks, it measures the same stretch of the same scene over and over.
void BM_FrameUnderLoad(benchmark::State& state) {
    const int enemy_count = int(state.range(0));
    World world;
    int in_cycle = CYCLE_FRAMES;
    double nodes = 0, enemies = 0;
    int sampled = 0;
    for (auto _ : state) {
        if (in_cycle == CYCLE_FRAMES) {
            state.PauseTiming();
            build_fight(world, enemy_count);
            in_cycle = 0;
            state.ResumeTiming();
        }
        world.step(World::PHYSICS_DT);
        ++in_cycle;
        if (sampled < CYCLE_FRAMES) {
            nodes += double(world.root()->children().size());
            enemies += double(world.group_count("enemies"));
            ++sampled;
        }
    }
    // Means over the first measured cycle: the same figures on every run.
    state.counters["nodes"] = sampled ? nodes / sampled : 0;
    state.counters["enemies"] = sampled ? enemies / sampled : 0;
    state.counters["paused"] = world.paused() ? 1 : 0;
}
BENCHMARK(BM_FrameUnderLoad)->Arg(40)->Arg(400)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
