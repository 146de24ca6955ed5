/*
 * Runs the clock of a drop on the ground and tests whether the player is close enough to collect
 * it. Drops call lying() once a frame and go on to player_in_reach() only when it returns true.
 */
#include "game/world/ground_time.h"

#include <cmath>

#include "engine/timer.h"
#include "engine/world.h"
#include "game/world/player.h"

namespace eh::game {

bool GroundTime::lying(Node& drop, double delta, bool ages) {
    if (drop.is_queued_for_deletion()) return false;
    // The call that ends the grace still returns false, so no lifetime is spent until the next
    // one.
    if (_pickup_delay > 0) {
        _pickup_delay = count_down(_pickup_delay, delta);
        return false;
    }
    if (!ages) return true;
    _lifetime = count_down(_lifetime, delta);
    if (_lifetime > 0) return true;
    drop.queue_free();
    return false;
}

Player* player_in_reach(const Node2D& drop) {
    Player* player = drop.world()->first<Player>("player");
    if (!player) return nullptr;
    Vec2 d = player->global_position() - drop.global_position();
    return std::hypot(double(d.x), double(d.y)) < player->status().pickup_range() ? player : nullptr;
}

}  // namespace eh::game
