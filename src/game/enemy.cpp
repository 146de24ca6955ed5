/*
 * Defines a moving body that joins the group "enemies" when ready, so group lookups count it; it
 * reports no target.
 */
#include "game/enemy.h"

namespace eh::game {

Enemy::Enemy() : MovingBody("Enemy") {}
void Enemy::setup(double, bool, bool, bool) {}
void Enemy::take_damage(double, Vec2) {}
Node2D* Enemy::_get_target() const { return nullptr; }
void Enemy::_ready() { add_to_group("enemies"); }
void Enemy::_process(double) {}
void Enemy::_physics_process(double) {}
void Enemy::_build_animations() {}
void Enemy::_shoot(Node2D*) {}
void Enemy::_die() {}
void Enemy::_update_animation() {}

}  // namespace eh::game
