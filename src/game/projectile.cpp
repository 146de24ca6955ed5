/*
 * Constructs Projectile as an Area; setup, the frame hooks and the collision handler have empty
 * bodies.
 */
#include "game/projectile.h"

namespace eh::game {

Projectile::Projectile() : Area("Projectile") {}
void Projectile::setup(Vec2, Vec2, int64_t, bool) {}
void Projectile::_ready() {}
void Projectile::_physics_process(double) {}
void Projectile::_on_body_entered(CollisionObject*) {}

}  // namespace eh::game
