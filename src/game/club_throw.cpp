/*
 * Defines an Area named "ClubThrow" whose setup and callbacks do nothing when called.
 */
#include "game/club_throw.h"

namespace eh::game {

ClubThrow::ClubThrow() : Area("ClubThrow") {}
void ClubThrow::setup(Vec2, Vec2, int64_t, double) {}
void ClubThrow::_ready() {}
void ClubThrow::_physics_process(double) {}
void ClubThrow::_draw(Canvas&) {}
void ClubThrow::_on_body_entered(CollisionObject*) {}

}  // namespace eh::game
