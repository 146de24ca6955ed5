/*
 * Gives the player's progress members neutral results: gains, damage and buffs change nothing,
 * talent levels read 0, and spending a point or repairing the camp returns false.
 */
#include "game/player.h"

namespace eh::game {

void Player::gain_exp(int64_t) {}
void Player::add_gold(int64_t) {}
void Player::add_wood(int64_t) {}
void Player::heal(int64_t) {}
void Player::take_damage(int64_t) {}
void Player::take_damage(double, Vec2) {}
void Player::apply_buff(const Buff&) {}
bool Player::spend_talent_point(std::string_view) { return false; }
void Player::respawn() {}
bool Player::repair_camp() { return false; }
int64_t Player::talent_level(std::string_view) const { return 0; }
void Player::_die() {}

}  // namespace eh::game
