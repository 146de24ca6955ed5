/*
 * Supplies the boost, talent and weapon tables, and the formulas for levels, waves, camp, towers
 * and damage. Each table is a function-local static, built on the first call and shared by const
 * reference, while the find functions hand out copies. A weapon's effects are resolved in steps:
 * effective_effects gathers ids, and effective_bases looks each one up in the pool of the weapon's
 * kind. The rolls draw from the shared rng(), so their calls advance its sequence; the other
 * formulas depend on their arguments alone.
 */
#include "game/rules/game_data.h"

#include <algorithm>
#include <cmath>

#include "engine/random.h"

namespace eh::game {

MainWeapon starting_club() {
    MainWeapon w;
    w.kind = "club";
    w.name = std::string(MAIN_WEAPON_KIND_NAMES["club"]);
    return w;
}

const std::vector<Buff>& BUFFS() {
    static const std::vector<Buff> table = {
        {"atk", "锋锐", "攻击力 +3", "attack_damage", "add", 3},
        {"hp", "强健", "生命上限 +10", "max_health", "add", 10},
        {"spd", "疾风", "移动速度 +12%", "move_speed", "mul", 0.12},
        {"aspd", "狂攻", "攻击间隔 -10%", "attack_cooldown", "mul", -0.1},
        {"pickup", "广域", "拾取范围 +40", "pickup_range", "add", 40},
    };
    return table;
}

// The value applies per level, and the last number is the max_level at which spend_talent_point
// refuses. A negative "mul" on attack_cooldown shortens the interval, so it speeds attacks up.
const std::vector<Talent>& TALENTS() {
    static const std::vector<Talent> table = {
        {"atk", "力量", "每级攻击力 +2", "attack_damage", "add", 2, 10},
        {"hp", "体魄", "每级生命上限 +8", "max_health", "add", 8, 10},
        {"spd", "疾跑", "每级移速 +4%", "move_speed", "mul", 0.04, 5},
        {"aspd", "迅捷", "每级攻速 +5%", "attack_cooldown", "mul", -0.05, 5},
    };
    return table;
}

std::vector<Buff> roll_buffs(int64_t count) {
    std::vector<Buff> all = BUFFS();
    rng().shuffle(all);
    // A negative count must become 0 before the cast, or it would turn into a huge size_t and
    // return the whole table.
    if (count < 0) count = 0;
    if (size_t(count) < all.size()) all.resize(size_t(count));
    return all;
}

std::optional<Talent> find_talent(std::string_view id) {
    for (const Talent& t : TALENTS())
        if (t.id == id) return t;
    return std::nullopt;
}

namespace {
WeaponBase effect(std::string id, std::string name, std::string desc) {
    WeaponBase b;
    b.id = std::move(id);
    b.name = std::move(name);
    b.desc = std::move(desc);
    return b;
}
}  // namespace

// effect() fills in only the texts; the numbers are then set through back(), so they must follow
// their own push_back and precede the next.
const KindTable<std::vector<WeaponBase>, 2>& MAIN_WEAPON_POOLS() {
    static const std::vector<WeaponBase> club = [] {
        std::vector<WeaponBase> p;
        p.push_back(effect("range", "范围扩大", "攻击距离 +160"));
        p.back().range_bonus = 160.0;
        p.push_back(effect("double", "双重打击", "每次攻击额外命中 1 次"));
        p.back().extra_hits = 1;
        p.push_back(effect("sweep", "横扫", "攻击覆盖 360° 全方向"));
        p.back().sweep = p.back().no_repeat = true;
        p.push_back(effect("throw", "投掷", "木棍变为远程投掷"));
        p.back().throw_ = p.back().no_repeat = true;
        return p;
    }();
    static const std::vector<WeaponBase> bow = [] {
        std::vector<WeaponBase> p;
        p.push_back(effect("double_arrow", "双重箭矢", "每次射击额外射出 1 支箭"));
        p.back().arrows = 1;
        p.push_back(effect("explode", "爆炸箭矢", "箭矢命中时产生范围爆炸"));
        p.back().aoe = p.back().no_repeat = true;
        p.push_back(effect("fast", "快速射击", "攻击间隔 -50%（攻速翻倍）"));
        p.back().aspd_pct = 0.5;
        p.push_back(effect("split", "分裂箭矢", "命中后分裂出 4 支小箭"));
        p.back().split = 4;
        p.push_back(effect("pierce", "穿透箭矢", "箭命中不消失，直线穿透继续命中"));
        p.back().pierce_targets = 2;
        p.back().dark_only = true;
        return p;
    }();
    static const KindTable<std::vector<WeaponBase>, 2> table{{{{"club", club}, {"bow", bow}}}};
    return table;
}

const KindTable<std::vector<std::string>, 2>& MAIN_WEAPON_STAT_POOLS() {
    static const KindTable<std::vector<std::string>, 2> table{
        {{{"club", {"atk", "hp", "range", "aspd", "spd"}}, {"bow", {"atk", "hp", "aspd", "spd"}}}}};
    return table;
}

// Ids in the bases list must exist in the pool of the same kind: "pierce" is found in the bow
// pool, and without that entry effective_bases would drop it.
const std::vector<DarkWeaponDef>& DARK_MAIN_WEAPONS() {
    static const std::vector<DarkWeaponDef> table = {
        {"chuan_yun",
         "穿云",
         "bow",
         {"pierce"},
         {{"attack_damage", "add", "攻击力", 10},
          {"max_health", "add", "生命值", 30},
          {"attack_cooldown", "mul", "攻击速度", -0.1},
          {"move_speed", "mul", "移动速度", 0.15}}},
    };
    return table;
}

std::optional<WeaponBase> find_main_base(std::string_view kind, std::string_view id) {
    for (const WeaponBase& b : MAIN_WEAPON_POOLS()[kind])
        if (b.id == id) return b;
    return std::nullopt;
}

// Duplicates are kept: a club with base "range" and gems "double" and "range" yields range,
// double, range, so "range" is listed twice.
std::vector<std::string> effective_effects(const MainWeapon& weapon) {
    std::vector<std::string> ids = weapon.bases;
    for (const auto& socket : weapon.sockets)
        if (holds_gem(socket)) ids.push_back(socket->base_id);
    return ids;
}

std::string_view effect_kind(std::string_view kind) {
    return kind.empty() ? std::string_view("club") : kind;
}

std::vector<WeaponBase> effective_bases(const MainWeapon& weapon) {
    std::vector<WeaponBase> bases;
    for (const std::string& id : effective_effects(weapon))
        if (std::optional<WeaponBase> b = find_main_base(effect_kind(weapon.kind), id)) bases.push_back(*b);
    return bases;
}

// Level 2 needs 55 + 30 = 85 and level 3 needs 115. The result must stay above 0, because the loop
// in gain_exp ends only when xp falls below it.
int64_t exp_to_next_level(int64_t level) {
    if (level <= 1) return EXP_PER_KILL;
    return static_cast<int64_t>(EXP_BASE + double(level - 1) * EXP_GROWTH);
}

// Wave 1 has 5 enemies and wave 5 has 5 + 4 * 3 = 17; anything past WAVES_PER_LEVEL counts as the
// boss wave. Waves below 1 read as wave 1.
int64_t wave_enemy_count(int64_t wave) {
    if (wave > WAVES_PER_LEVEL) return 1;
    return ENEMIES_BASE + (std::max<int64_t>(wave, 1) - 1) * ENEMIES_GROWTH;
}

// The growth is the same but without a boss wave: with a cap of 20, wave 6 gives 20 and wave 7
// would give 23 but stays at 20.
int64_t free_wave_enemy_count(int64_t n, int64_t cap) {
    return std::min(ENEMIES_BASE + (std::max<int64_t>(n, 1) - 1) * ENEMIES_GROWTH, cap);
}

// Level 1 gives 1.0 and level 3 gives 1.55 * 1.55 = 2.4025.
double level_multiplier(int64_t level) {
    return std::pow(DIFFICULTY_GROWTH, double(level - 1));
}

int64_t roll_kill_gold() {
    return rng().randi_range(COIN_PER_KILL_MIN, COIN_PER_KILL_MAX);
}

bool roll_chance(double p) {
    return chance_met(rng().randf(), p);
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

// Health is stored from level 1 at index 0, hence level - 1. The upgrade costs are indexed by the
// level being left, with an unused-level 0 in front: level 1 has 100 health and costs 100 to
// raise. Towers follow the same scheme.
int64_t camp_max_health(int64_t level) {
    return at_or_zero(CAMP_LEVEL_MAX_HEALTH, level - 1);
}
int64_t camp_upgrade_cost(int64_t level) {
    return at_or_zero(CAMP_UPGRADE_COSTS, level);
}
int64_t tower_damage(int64_t level) {
    return at_or_zero(TOWER_LEVEL_DAMAGE, level - 1);
}
int64_t tower_upgrade_cost(int64_t level) {
    return at_or_zero(TOWER_UPGRADE_COSTS, level);
}

// The floor of 1 keeps weak arrows from splitting into harmless ones: 7 gives 3.5, rounded to 4,
// and 0 still gives 1.
int64_t split_damage(int64_t parent_damage) {
    return std::max<int64_t>(1, round_half_away(double(parent_damage) * SPLIT_DAMAGE_RATIO));
}

// Offsets are centred on the aim: three arrows leave at -9, 0 and 9 degrees, two at -4.5 and 4.5.
// Dividing by 2.0 keeps the half step that even counts need.
double volley_angle_deg(int64_t i, int64_t n) {
    return (double(i) - double(n - 1) / 2.0) * BOW_VOLLEY_SPREAD_DEG;
}

}  // namespace eh::game
