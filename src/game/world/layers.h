#pragma once
// Collision layers of the playfield.

#include "engine/physics_nodes.h"

namespace eh::game {

inline constexpr uint32_t LAYER_PLAYER = CollisionObject::layer_bit(1);
inline constexpr uint32_t LAYER_ENEMIES_AND_TREES = CollisionObject::layer_bit(2);
inline constexpr uint32_t LAYER_CAMP = CollisionObject::layer_bit(3);
// Trees (and later towers) also sit here so that walkers go around them without enemies,
// which share layer 2 with trees, blocking each other or the player.
inline constexpr uint32_t LAYER_OBSTACLES = CollisionObject::layer_bit(4);
// What the player and enemies walk around.
inline constexpr uint32_t WALK_BLOCKERS = LAYER_CAMP | LAYER_OBSTACLES;

}  // namespace eh::game
