/*
 * Swaps a freshly staged playfield into the world and steps it through the warm-up, and counts the
 * projectiles directly under the root that are not queued for deletion.
 */
#include "fight.h"

#include <filesystem>

#include "engine/random.h"
#include "game/playfield/main.h"
#include "game/playfield/staged_fight.h"
#include "game/world/projectile.h"

namespace bench {

using namespace eh;
using namespace eh::game;

void build_fight(World& world, int enemy_count, const FightMix& mix) {
    // Seeded before the playfield is built, so whatever draws from this generator during building,
    // staging and warm-up starts from the same state on each call.
    rng().seed(99);
    auto dir = std::filesystem::temp_directory_path() / "emberhold-bench-data";
    std::filesystem::create_directories(dir);
    // The enemies below are the whole load.
    world.set_root(make_playfield({.data_dir = dir, .waves = false}));
    stage_fight(world, enemy_count, mix);
    for (int i = 0; i < WARM_UP_FRAMES; ++i) world.step(World::PHYSICS_DT);
}

int count_fireballs(const World& world) {
    int n = 0;
    if (Node* root = world.root())
        for (const auto& c : root->children())
            if (dynamic_cast<const Projectile*>(c.get()) && !c->is_queued_for_deletion()) ++n;
    return n;
}

}  // namespace bench
