#pragma once
// How a projectile flies: in a straight line at a fixed speed until its time or its distance is
// used up. Fireballs, arrows, thrown clubs and tower bolts all take their physics step from it; what
// a hit does, and whether the projectile still moves once spent, stays with each kind.

#include <cstdint>

#include "engine/math.h"

namespace eh {
class Node2D;
}

namespace eh::game {

struct Flight {
    enum class End : uint8_t { Lifetime, Range };

    Vec2 direction;  // as the thrower gave it; every thrower passes a unit vector
    double speed = 0;
    End ends_by = End::Lifetime;
    double lifetime = 0;  // seconds left, when it ends by lifetime
    double range = 0;     // distance to cover, when it ends by range
    double travelled = 0;

    static Flight for_seconds(Vec2 direction, double speed, double seconds);
    static Flight for_distance(Vec2 direction, double speed, double range);

    // Moves `body` one physics step along the flight; true once the flight has ended.
    bool step(Node2D& body, double delta);
};

}  // namespace eh::game
