#pragma once
// Collision layers of the playfield.

#include "engine/physics_nodes.h"

namespace eh::game {

inline constexpr uint32_t LAYER_PLAYER = CollisionObject::layer_bit(1);
inline constexpr uint32_t LAYER_ENEMIES_AND_TREES = CollisionObject::layer_bit(2);
inline constexpr uint32_t LAYER_CAMP = CollisionObject::layer_bit(3);

}  // namespace eh::game
