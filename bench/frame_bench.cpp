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

void BM_FrameUnderLoad(benchmark::State& state) {
    rng().seed(99);
    World world;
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
    for (int i = 0; i < 40; ++i) {
        auto enemy = std::make_unique<Enemy>();
        enemy->setup(1.0, false, i % 4 == 0);
        // Tough enough to keep the fight going for the whole run.
        enemy->max_health = enemy->health = 1e12;
        enemy->set_position(main->_random_spawn_pos());
        main->add(std::move(enemy));
    }
    for (int i = 0; i < 120; ++i) world.step(World::PHYSICS_DT);  // arrows in the air, enemies closing in
    for (auto _ : state) world.step(World::PHYSICS_DT);
    state.counters["enemies"] = double(world.group_count("enemies"));
    state.counters["trees"] = double(world.group_count("trees"));
    state.counters["nodes"] = double(main->children().size());
    state.counters["paused"] = world.paused() ? 1 : 0;
}
BENCHMARK(BM_FrameUnderLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
