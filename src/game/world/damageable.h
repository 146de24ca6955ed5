#pragma once
// What can be struck: enemies, trees, the player and the camp.

#include "engine/math.h"

namespace eh::game {

class Damageable {
public:
    virtual ~Damageable() = default;
    // A hit of `amount`; melee passes the push direction, everything else a zero vector.
    virtual void take_damage(double amount, Vec2 knockback_dir) = 0;
};

}  // namespace eh::game
