#include "game/playfield/staged_fight.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/random.h"
#include "game/playfield/main.h"
#include "game/world/camp.h"
#include "game/world/enemy.h"
#include "game/world/player.h"

namespace eh::game {

namespace {
// Throwers stand this far from the character's centre: inside their range of it (and of the camp,
// should that be the nearer), outside its body.
constexpr double THROWER_MIN_DISTANCE = 60.0;
constexpr double THROWER_MAX_DISTANCE = 190.0;
}  // namespace

bool stage_fight(World& world, int enemy_count, const FightMix& mix) {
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
    player->status().edit([&](PlayerStatus::Fields& f) { f.equipped_main = bow; });
    player->status()._recalculate_stats();
    const double share = std::clamp(mix.ranged_share, 0.0, 1.0);
    for (int i = 0; i < enemy_count; ++i) {
        // A thrower wherever the running count of throwers steps up.
        const bool ranged = std::ceil(double(i + 1) * share) > std::ceil(double(i) * share);
        auto enemy = std::make_unique<Enemy>();
        enemy->setup(1.0, false, ranged);
        // Tough enough to keep the fight going for the whole run.
        enemy->max_health = enemy->health = 1e12;
        if (ranged && mix.ranged_in_range) {
            const double angle = rng().randf_range(0.0, 2.0 * PI);
            const double distance = rng().randf_range(THROWER_MIN_DISTANCE, THROWER_MAX_DISTANCE);
            const Vec2 offset{float(std::cos(angle) * distance), float(std::sin(angle) * distance)};
            enemy->set_position(player->global_position() + offset);
            enemy->_attack_timer = rng().randf_range(0.0, Enemy::RANGED_ATTACK_INTERVAL);
        } else {
            enemy->set_position(main->_random_spawn_pos());
        }
        main->add(std::move(enemy));
    }
    return true;
}

}  // namespace eh::game
