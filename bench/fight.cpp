#include "fight.h"

#include <filesystem>
#include <memory>

#include "engine/random.h"
#include "game/camp.h"
#include "game/enemy.h"
#include "game/main.h"
#include "game/player.h"

namespace bench {

using namespace eh;
using namespace eh::game;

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

}  // namespace bench
