// The record itself and the recalculation of the statistics from everything the character holds.

#include "game/records/player_status.h"

#include <algorithm>
#include <tuple>

namespace eh::game {

namespace {

struct StatSums {
    double add_atk = 0, mul_atk = 0, add_hp = 0, mul_hp = 0, mul_spd = 0, mul_cd = 0, add_range = 0,
           add_pickup = 0;

    // "add" is a flat amount and every other op is a fraction, summed with its fellows. A
    // statistic not named under its op is passed over: an "add" to move speed changes nothing.
    void gather(std::string_view stat, std::string_view op, double value) {
        if (op == "add") {
            if (stat == STAT_ATTACK_DAMAGE)
                add_atk += value;
            else if (stat == STAT_MAX_HEALTH)
                add_hp += value;
            else if (stat == STAT_ATTACK_RANGE)
                add_range += value;
            else if (stat == STAT_PICKUP_RANGE)
                add_pickup += value;
        } else {
            if (stat == STAT_ATTACK_DAMAGE)
                mul_atk += value;
            else if (stat == STAT_MAX_HEALTH)
                mul_hp += value;
            else if (stat == STAT_MOVE_SPEED)
                mul_spd += value;
            else if (stat == STAT_ATTACK_COOLDOWN)
                mul_cd += value;
        }
    }
};

auto current_stats(const PlayerStatus::Fields& f) {
    return std::make_tuple(f.attack_damage, f.max_health, f.health, f.move_speed, f.attack_cooldown,
                           f.attack_range, f.pickup_range);
}

}  // namespace

// `_notices` is not copied and so starts null.
PlayerStatus::PlayerStatus(const PlayerStatus& other)
    : _f(other._f), _revision(other._revision), _roll_main_weapon(other._roll_main_weapon) {}

// The target keeps the sink it already had; only the values, the count and the roll are taken
// over.
PlayerStatus& PlayerStatus::operator=(const PlayerStatus& other) {
    if (this == &other) return *this;
    _f = other._f;
    _revision = other._revision;
    _roll_main_weapon = other._roll_main_weapon;
    return *this;
}

// Starts from the bases each time, so repeated calls do not pile modifiers up. Flat amounts go in
// before the summed fractions: base attack 10 with +5 and +0.5 gives 15 * 1.5 = 22.5, cut to 22.
void PlayerStatus::_recalculate_stats() {
    StatSums s;
    for (const auto& [slot, item] : _f.equipped)
        for (const Affix& a : item.affixes) s.gather(a.stat, a.op, a.value);
    for (const Buff& b : _f.owned_buffs) s.gather(b.stat, b.op, b.value);
    for (const auto& [id, lv] : _f.talent_levels)
        if (std::optional<Talent> t = find_talent(id)) s.gather(t->stat, t->op, t->value * double(lv));
    if (const std::optional<MainWeapon>& main = _f.equipped_main) {
        for (const WeaponBase& b : effective_bases(*main)) {
            s.add_range += b.range_bonus;
            // Attack speed shortens the interval, hence the minus: 0.2 turns a cooldown of 0.4
            // into 0.32.
            s.mul_cd -= b.aspd_pct;
        }
        for (const Affix& a : main->affixes) s.gather(a.stat, a.op, a.value);
    }

    const auto before = current_stats(_f);
    // Must be read before max_health is overwritten, as health moves by the difference: 6 of 10
    // becomes 11 of 15. A falling ceiling leaves at least 1: 2 of 15 becomes 1 of 10.
    int64_t old_max = _f.max_health;
    _f.attack_damage = int64_t((double(_f.base_attack_damage) + s.add_atk) * (1.0 + s.mul_atk));
    _f.max_health = int64_t((double(_f.base_max_health) + s.add_hp) * (1.0 + s.mul_hp));
    _f.move_speed = _f.base_move_speed * (1.0 + s.mul_spd);
    _f.attack_cooldown = std::clamp(_f.base_attack_cooldown * (1.0 + s.mul_cd), 0.1, 10.0);
    _f.attack_range = _f.base_attack_range + s.add_range;
    _f.pickup_range = _f.base_pickup_range + s.add_pickup;
    _f.health =
        std::clamp(_f.health + (_f.max_health - old_max), int64_t(1), std::max<int64_t>(1, _f.max_health));
    // Callers count their own change first, so one operation can move the revision twice.
    if (current_stats(_f) != before) _changed();
}

}  // namespace eh::game
