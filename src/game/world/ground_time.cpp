#include "game/world/ground_time.h"

#include <cmath>

#include "engine/timer.h"
#include "engine/world.h"
#include "game/world/player.h"

namespace eh::game {

GroundTime::Step GroundTime::step(double delta, bool ages) {
    if (_pickup_delay > 0) {
        _pickup_delay = count_down(_pickup_delay, delta);
        return Step::Grace;
    }
    if (!ages) return Step::Lying;
    _lifetime = count_down(_lifetime, delta);
    return _lifetime <= 0 ? Step::Expired : Step::Lying;
}

Player* player_in_reach(const Node2D& drop) {
    Player* player = drop.world()->first<Player>("player");
    if (!player) return nullptr;
    Vec2 d = player->global_position() - drop.global_position();
    return std::hypot(double(d.x), double(d.y)) < player->status().pickup_range() ? player : nullptr;
}

}  // namespace eh::game
