/*
 * An obstacle that joins the "trees" group and ignores damage.
 */
#include "game/tree.h"

namespace eh::game {

Tree::Tree() : StaticBody("Tree") {}
void Tree::take_damage(double, Vec2) {}
void Tree::_ready() { add_to_group("trees"); }
void Tree::_process(double) {}
void Tree::_die() {}

}  // namespace eh::game
