/*
 * Defines Main's tree steps with empty bodies; the spawn and lookup calls return null.
 */
#include "game/main.h"

namespace eh::game {

void Main::_spawn_trees() {}
void Main::_respawn_trees() {}
Tree* Main::_spawn_random_tree() { return nullptr; }
Tree* Main::_spawn_fixed_tree(int64_t, Vec2) { return nullptr; }
Tree* Main::_find_tree_by_id(int64_t) const { return nullptr; }

}  // namespace eh::game
