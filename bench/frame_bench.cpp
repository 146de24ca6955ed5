// A whole frame of the real playfield under a heavy fight.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/random.h"
#include "engine/world.h"
#include "game/camp.h"
#include "game/enemy.h"
#include "game/main.h"
#include "game/player.h"

namespace {

using namespace eh;
using namespace eh::game;

// Frames the fight runs before it is measured (arrows in the air, enemies closing in), and frames
// measured before it is built afresh.
constexpr int WARM_UP_FRAMES = 120;
constexpr int CYCLE_FRAMES = 120;

// The same fight every time: a fixed seed, a bow that fills the air, and enemies that never fall.
void build_fight(World& world, int enemy_count) {
    rng().seed(99);
    auto dir = std::filesystem::temp_directory_path() / "emberhold-bench-data";
    std::filesystem::create_directories(dir);
    // The enemies below are the whole load.
    auto* main = static_cast<Main*>(world.set_root(make_playfield({.data_dir = dir, .waves = false})));
    auto* player = world.first<Player>("player");
    player->god_mode = true;
    // Neither side may end the fight: the camp holds and the character never falls.
    auto* camp = world.first<Camp>("camp");
    camp->max_health = camp->health = int64_t(1) << 40;
    MainWeapon bow;
    bow.kind = "bow";
    bow.name = "弓箭";
    bow.bases = {"double_arrow", "double_arrow", "double_arrow", "split", "split"};
    player->equipped_main = bow;
    player->_recalculate_stats();
    for (int i = 0; i < enemy_count; ++i) {
        auto enemy = std::make_unique<Enemy>();
        enemy->setup(1.0, false, i % 4 == 0);
        // Tough enough to keep the fight going for the whole run.
        enemy->max_health = enemy->health = 1e12;
        enemy->set_position(main->_random_spawn_pos());
        main->add(std::move(enemy));
    }
    for (int i = 0; i < WARM_UP_FRAMES; ++i) world.step(World::PHYSICS_DT);
}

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
BENCHMARK(BM_FrameUnderLoad)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
