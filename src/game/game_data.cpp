/*
 * Holds the game's number rules as functions: weapon names and prices, experience, wave sizes,
 * level tables, damage and volley angles. Apart from the gold roll, which draws from the shared
 * random generator, each result depends only on the arguments and constants. Unknown weapon kinds
 * and levels outside a table yield an empty name or zero rather than an error.
 */
#include "game/game_data.h"

#include <algorithm>
#include <cmath>

#include "engine/random.h"

namespace eh::game {

std::string_view main_weapon_kind_name(std::string_view kind) {
    if (kind == "club") return "木棍";
    if (kind == "bow") return "弓箭";
    return "";
}

int64_t main_weapon_price(std::string_view kind) {
    if (kind == "club") return 80;
    if (kind == "bow") return 120;
    return 0;
}

int64_t main_weapon_sell_price(std::string_view kind) {
    if (kind == "club") return 40;
    if (kind == "bow") return 60;
    return 0;
}

MainWeapon starting_club() {
    MainWeapon w;
    w.kind = "club";
    w.name = std::string(main_weapon_kind_name("club"));
    return w;
}

int64_t exp_to_next_level(int64_t level) {
    // Level 1 and below use the flat per-kill value; level 2 starts the linear rule with EXP_BASE
    // plus one EXP_GROWTH, and any fraction is cut off.
    if (level <= 1) return EXP_PER_KILL;
    return static_cast<int64_t>(EXP_BASE + double(level - 1) * EXP_GROWTH);
}

int64_t wave_enemy_count(int64_t wave) {
    // Waves past WAVES_PER_LEVEL hold a single enemy; wave 0 or below counts as wave 1.
    if (wave > WAVES_PER_LEVEL) return 1;
    return ENEMIES_BASE + (std::max<int64_t>(wave, 1) - 1) * ENEMIES_GROWTH;
}

int64_t free_wave_enemy_count(int64_t n, int64_t cap) {
    // The cap is applied last, so it wins even over ENEMIES_BASE.
    return std::min(ENEMIES_BASE + (std::max<int64_t>(n, 1) - 1) * ENEMIES_GROWTH, cap);
}

double level_multiplier(int64_t level) {
    // Level 1 gives exponent 0, hence a multiplier of exactly 1.
    return std::pow(DIFFICULTY_GROWTH, double(level - 1));
}

int64_t roll_kill_gold() {
    return rng().randi_range(COIN_PER_KILL_MIN, COIN_PER_KILL_MAX);
}

int64_t heal_amount(int64_t max_health) {
    return round_half_away(double(max_health) * HEAL_PERCENT);
}

namespace {
template <size_t N>
int64_t at_or_zero(const std::array<int64_t, N>& table, int64_t index) {
    return index >= 0 && index < int64_t(N) ? table[size_t(index)] : 0;
}
}  // namespace

int64_t camp_max_health(int64_t level) {
    return at_or_zero(CAMP_LEVEL_MAX_HEALTH, level - 1);
}
// Indexed by the level itself, not level - 1 as for the maximum health: level 1 reads entry 1.
int64_t camp_upgrade_cost(int64_t level) {
    return at_or_zero(CAMP_UPGRADE_COSTS, level);
}
int64_t tower_damage(int64_t level) {
    return at_or_zero(TOWER_LEVEL_DAMAGE, level - 1);
}
int64_t tower_upgrade_cost(int64_t level) {
    return at_or_zero(TOWER_UPGRADE_COSTS, level);
}

int64_t split_damage(int64_t parent_damage) {
    // The floor of 1 keeps splits of weak hits from rounding down to no damage.
    return std::max<int64_t>(1, round_half_away(double(parent_damage) * SPLIT_DAMAGE_RATIO));
}

// Centres the fan on zero: three arrows get -1, 0 and 1 times the spread, two get -0.5 and 0.5.
double volley_angle_deg(int64_t i, int64_t n) {
    return (double(i) - double(n - 1) / 2.0) * BOW_VOLLEY_SPREAD_DEG;
}

}  // namespace eh::game
