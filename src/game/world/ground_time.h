#pragma once
// What every drop on the ground shares: a grace before it can be collected, then the time it lies
// there, fading over its last second, and the player's reach that collects it.

#include <optional>

#include "engine/node.h"

namespace eh::game {

class Player;

class GroundTime {
public:
    constexpr GroundTime(double pickup_delay, double lifetime)
        : _pickup_delay(pickup_delay), _lifetime(lifetime) {}

    // One frame on the ground: the grace runs out first, then the time it lies (a drop that
    // does not `age` lies for good). True while it may be collected now; false in its grace, once
    // queued for removal, and when its time is up, which queues `drop` for removal.
    bool lying(Node& drop, double delta, bool ages = true);

    double pickup_delay() const { return _pickup_delay; }
    double lifetime() const { return _lifetime; }
    // Until it vanishes, the grace included.
    double seconds_left() const { return _pickup_delay + _lifetime; }
    // The drop's alpha over its last second; none before it.
    std::optional<float> fade() const {
        return _lifetime < 1.0 ? std::optional<float>(float(_lifetime)) : std::nullopt;
    }

private:
    double _pickup_delay;
    double _lifetime;
};

// The player, when it stands strictly within its pickup range of `drop`; else null.
Player* player_in_reach(const Node2D& drop);

}  // namespace eh::game
