/*
 * Constructs the arrow as an Area named "MainArrow"; its other members have empty bodies and leave
 * the fields untouched.
 */
#include "game/main_arrow.h"

namespace eh::game {

MainArrow::MainArrow() : Area("MainArrow") {}
void MainArrow::setup(Vec2, Vec2, int64_t, double, int64_t, int64_t) {}
void MainArrow::_ready() {}
void MainArrow::_physics_process(double) {}
void MainArrow::_on_body_entered(CollisionObject*) {}
void MainArrow::_explode(Node*) {}
void MainArrow::_split() {}

}  // namespace eh::game
