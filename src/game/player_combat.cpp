/*
 * Gives the player's combat members neutral results: no effects, sums of 0, a null target, and
 * attack and drawing steps that change nothing.
 */
#include "game/player.h"

namespace eh::game {

std::vector<std::string> Player::_effective_effects() { return {}; }
int64_t Player::_sum_effect(int64_t WeaponBase::*) { return 0; }
bool Player::_has_effect(std::string_view) { return false; }
Node2D* Player::_ordered_nearest_target(std::initializer_list<const char*>, double) const { return nullptr; }
void Player::_try_attack() {}
void Player::_melee_strike() {}
void Player::_shoot_volley(Node2D*) {}
void Player::_throw_club(Node2D*) {}
void Player::_draw(Canvas&) {}
void Player::_draw_swing(Canvas&) {}

}  // namespace eh::game
