#include "game/staged_fight.h"

#include <memory>

#include "game/camp.h"
#include "game/enemy.h"
#include "game/main.h"
#include "game/player.h"

namespace eh::game {

bool stage_fight(World& world, int enemy_count) {
    auto* main = dynamic_cast<Main*>(world.root());
    auto* player = world.first<Player>("player");
    auto* camp = world.first<Camp>("camp");
    if (!main || !player || !camp) return false;
    player->god_mode = true;
    // Neither side may end the fight: the camp holds and the character never falls.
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
    return true;
}

}  // namespace eh::game
