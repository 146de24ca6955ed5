#pragma once
// Every balance number, record type and formula of the game. No state: constants and pure functions.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/math.h"

namespace eh::game {

// ---------------------------------------------------------------- records

// A change to one statistic: "add" adds to the base, anything else adds to a multiplying fraction.
struct Modifier {
    std::string stat;
    std::string op;
    double value = 0;
};

struct Buff {
    std::string id;
    std::string name;
    std::string desc;
    std::string stat;
    std::string op;
    double value = 0;
    bool operator==(const Buff&) const = default;
};

struct Talent {
    std::string id;
    std::string name;
    std::string desc;
    std::string stat;
    std::string op;
    double value = 0;
    int max_level = 0;
};

struct Affix {
    std::string stat;
    std::string op;
    std::string name;
    double value = 0;
    bool operator==(const Affix&) const = default;
};

struct EquipmentItem {
    std::string slot;
    std::string rarity;
    std::string name;
    Color color;
    std::vector<Affix> affixes;
    bool operator==(const EquipmentItem&) const = default;
};

struct Gem {
    std::string kind;
    std::string base_id;
    std::string name;
    Color color;
    bool operator==(const Gem&) const = default;
};

struct MainWeapon {
    std::string kind;
    std::string name;
    std::vector<std::string> bases;
    std::vector<Affix> affixes;
    bool dark = false;
    std::optional<Color> color;
    std::vector<std::optional<Gem>> sockets;  // a free socket is empty
    bool operator==(const MainWeapon&) const = default;
};

// A socket holds a gem only when its record names an effect; the empty record is a free socket.
inline bool holds_gem(const std::optional<Gem>& socket) {
    return socket && !socket->base_id.empty();
}

// One entry of the item bag: armour or a main weapon.
using InventoryEntry = std::variant<EquipmentItem, MainWeapon>;

// One special effect of a weapon kind's pool; absent numbers read as 0.
struct WeaponBase {
    std::string id;
    std::string name;
    std::string desc;
    double range_bonus = 0;
    int64_t extra_hits = 0;
    int64_t arrows = 0;
    double aspd_pct = 0;
    int64_t split = 0;
    int64_t pierce_targets = 0;
    bool sweep = false;
    bool throw_ = false;  // "throw"
    bool aoe = false;
    bool no_repeat = false;
    bool dark_only = false;
};

struct DarkWeaponDef {
    std::string id;
    std::string name;
    std::string kind;
    std::vector<std::string> bases;
    std::vector<Affix> affixes;
};

// ---------------------------------------------------------------- statistic vocabulary

inline constexpr std::string_view STAT_ATTACK_DAMAGE = "attack_damage";
inline constexpr std::string_view STAT_MAX_HEALTH = "max_health";
inline constexpr std::string_view STAT_MOVE_SPEED = "move_speed";
inline constexpr std::string_view STAT_ATTACK_COOLDOWN = "attack_cooldown";
inline constexpr std::string_view STAT_ATTACK_RANGE = "attack_range";
inline constexpr std::string_view STAT_PICKUP_RANGE = "pickup_range";

// ---------------------------------------------------------------- experience and level-up

inline constexpr int64_t EXP_PER_KILL = 5;
inline constexpr double EXP_BASE = 55.0;
inline constexpr double EXP_GROWTH = 30.0;
inline constexpr int64_t TALENT_POINTS_PER_LEVEL = 1;
inline constexpr int64_t BUFF_CHOICES = 3;

// ---------------------------------------------------------------- player and combat

inline constexpr double ATTACK_SECTOR_ANGLE = 90.0;
inline constexpr double THROW_RANGE = 400.0;
inline constexpr double BOW_VOLLEY_SPREAD_DEG = 9.0;
inline constexpr double EXPLOSION_RADIUS = 100.0;
inline constexpr double SPLIT_DAMAGE_RATIO = 0.5;
inline constexpr int64_t INVENTORY_SIZE = 30;

// ---------------------------------------------------------------- map

inline constexpr Vec2 MAP_SIZE{2400.0f, 1350.0f};
// Random places and confirmed decorations keep this far from every map edge.
inline constexpr float MAP_EDGE_MARGIN = 60.0f;

inline Vec2 clamp_to_map_margin(Vec2 pos) {
    return {std::clamp(pos.x, MAP_EDGE_MARGIN, MAP_SIZE.x - MAP_EDGE_MARGIN),
            std::clamp(pos.y, MAP_EDGE_MARGIN, MAP_SIZE.y - MAP_EDGE_MARGIN)};
}

// ---------------------------------------------------------------- waves and difficulty

inline constexpr int64_t WAVES_PER_LEVEL = 5;
inline constexpr int64_t ENEMIES_BASE = 5;
inline constexpr int64_t ENEMIES_GROWTH = 3;
inline constexpr double DIFFICULTY_GROWTH = 1.55;
inline constexpr double BOSS_MULT = 4.5;
inline constexpr double RANGED_CHANCE = 0.25;

// ---------------------------------------------------------------- camp

inline constexpr int64_t CAMP_MAX_HEALTH = 100;
inline constexpr int64_t CAMP_REPAIR_PER_WOOD = 10;
inline constexpr int64_t CAMP_MAX_LEVEL = 3;
inline constexpr std::array<int64_t, 5> CAMP_LEVEL_MAX_HEALTH{100, 150, 200, 250, 300};
inline constexpr std::array<int64_t, 5> CAMP_UPGRADE_COSTS{0, 100, 200, 300, 400};
inline constexpr int64_t BOSS_CHEST_WOOD = 100;

// ---------------------------------------------------------------- towers

inline constexpr int64_t TOWER_COST = 50;
inline constexpr int64_t TOWER_MAX_COUNT = 4;
inline constexpr double TOWER_RANGE = 320.0;
inline constexpr double TOWER_ATTACK_INTERVAL = 0.5;
inline constexpr int64_t TOWER_MAX_LEVEL = 3;
inline constexpr std::array<int64_t, 3> TOWER_UPGRADE_COSTS{0, 30, 60};
inline constexpr std::array<int64_t, 3> TOWER_LEVEL_DAMAGE{6, 12, 20};

// ---------------------------------------------------------------- trees and drops

inline constexpr int64_t TREE_HEALTH = 5;
inline constexpr int64_t WOOD_PER_TREE_MIN = 3;
inline constexpr int64_t WOOD_PER_TREE_MAX = 3;
inline constexpr int64_t COIN_PER_KILL_MIN = 1;
inline constexpr int64_t COIN_PER_KILL_MAX = 3;
inline constexpr double LOOT_DROP_CHANCE = 0.15;
inline constexpr double HEAL_DROP_CHANCE = 0.1;
inline constexpr double HEAL_PERCENT = 0.3;
inline constexpr double GEM_DROP_CHANCE = 0.3;
inline constexpr double DARK_DROP_CHANCE = 0.1;

// ---------------------------------------------------------------- equipment, weapons and gems

inline constexpr std::string_view AUTO_SELL_DEFAULT = "";
inline constexpr int64_t MAIN_WEAPON_SLOTS = 4;
inline constexpr double MAIN_STAT_WEIGHT = 8.0;
inline constexpr double MAIN_SPECIAL_WEIGHT = 1.0;
inline constexpr int64_t DARK_WEAPON_SELL_PRICE = 300;
inline constexpr Color DARK_WEAPON_COLOR{1.0f, 0.55f, 0.15f};
inline constexpr int64_t SOCKET_SLOTS = 4;
inline constexpr Color GEM_COLOR{0.4f, 0.9f, 1.0f};
// Notices of a refused purchase or place.
inline constexpr Color REFUSED_COLOR{1.0f, 0.4f, 0.4f};

// A small table keyed by weapon kind, in table order.
template <class V, size_t N>
struct KindTable {
    std::array<std::pair<std::string_view, V>, N> entries;

    constexpr const V* find(std::string_view kind) const {
        for (const auto& e : entries)
            if (e.first == kind) return &e.second;
        return nullptr;
    }
    // An unknown kind reads as the empty value: no text, 0 gold, no entries.
    const V& operator[](std::string_view kind) const {
        static const V empty{};
        const V* v = find(kind);
        return v ? *v : empty;
    }
};

inline constexpr KindTable<std::string_view, 2> MAIN_WEAPON_KIND_NAMES{{{{"club", "木棍"}, {"bow", "弓箭"}}}};
inline constexpr KindTable<int64_t, 2> MAIN_WEAPON_PRICES{{{{"club", 80}, {"bow", 120}}}};
inline constexpr KindTable<int64_t, 2> MAIN_WEAPON_SELL_PRICES{{{{"club", 40}, {"bow", 60}}}};

// The weapon the character starts with.
MainWeapon starting_club();

// ---------------------------------------------------------------- equipment

struct Rarity {
    std::string id;
    std::string name;  // first half of an item's name
    Color color;
    int64_t weight = 0;
    int64_t max_affixes = 0;
    int64_t sell_value = 0;
};

struct EquipSlot {
    std::string id;
    std::string name;  // second half of an item's name
    std::vector<std::string> affixes;
};

// Both ends can be rolled; stored low end first, so a negative range starts at its larger magnitude.
struct AffixTier {
    double low = 0;
    double high = 0;
};

struct AffixDef {
    std::string name;
    std::string stat;
    std::string op;
    std::array<AffixTier, 3> tiers;  // weakest first
};

const std::vector<Rarity>& RARITIES();
// Rarity ids by rank: normal 0, magic 1, rare 2.
const std::vector<std::string>& RARITY_ORDER();
// Keyed by affix id, in table order.
const std::vector<std::pair<std::string, AffixDef>>& AFFIXES();
const std::vector<EquipSlot>& EQUIP_SLOTS();

// Weighted by `weight`: normal 0.6, magic 0.3, rare 0.1.
Rarity roll_rarity();
// Up to `n` different ids of `pool` in random order.
std::vector<std::string> roll_affix_ids(const std::vector<std::string>& pool, int64_t n);
std::optional<EquipSlot> find_slot(std::string_view id);
std::optional<Rarity> find_rarity(std::string_view id);
std::optional<AffixDef> find_affix(std::string_view id);
// Position in RARITY_ORDER, -1 for an unknown id.
int64_t rarity_rank(std::string_view id);

// A whole armour piece as an equipment drop rolls it: rarity, slot, then _roll_equipment_of.
EquipmentItem _roll_equipment();
// The rest of that roll for a rarity and slot already chosen: how many affixes, which, and each one.
EquipmentItem _roll_equipment_of(const Rarity& rarity, const EquipSlot& slot);
// One affix of a piece of rarity `rank`, from tier rank - 1 or rank (each clamped to 0..2); the empty
// record for an unknown id.
Affix _roll_affix(std::string_view id, int64_t rank);

// ---------------------------------------------------------------- boosts and talents

const std::vector<Buff>& BUFFS();
const std::vector<Talent>& TALENTS();
// `count` different boosts in random order (all of them when count exceeds the table).
std::vector<Buff> roll_buffs(int64_t count);
// The first talent with that id, or none.
std::optional<Talent> find_talent(std::string_view id);

// ---------------------------------------------------------------- weapon effects

// The effect pool of each kind, and the affix ids a rolled weapon of the kind may carry.
const KindTable<std::vector<WeaponBase>, 2>& MAIN_WEAPON_POOLS();
const KindTable<std::vector<std::string>, 2>& MAIN_WEAPON_STAT_POOLS();
const std::vector<DarkWeaponDef>& DARK_MAIN_WEAPONS();
// The effect with that id in the kind's pool, or none.
std::optional<WeaponBase> find_main_base(std::string_view kind, std::string_view id);
// A weapon's effect ids as they act: its bases, then the effect of every socketed gem.
std::vector<std::string> effective_effects(const MainWeapon& weapon);
// The pool a weapon's or gem's effects are looked up in: its kind's, or the club's for none.
std::string_view effect_kind(std::string_view kind);
// The effects a weapon acts with, in the order of effective_effects; ids its pool lacks are left out.
std::vector<WeaponBase> effective_bases(const MainWeapon& weapon);
// A weapon's statistic affix, from any of its three tiers; the empty record for an unknown id.
Affix roll_stat_affix(std::string_view id);
// An ordinary weapon of the kind ("club" or "bow"): four rolls, each an affix of the kind's stat pool
// (weight 8 each) or an effect of its pool (weight 1 each, never a dark-only one, a no-repeat one at
// most once).
MainWeapon roll_main_weapon(std::string_view kind);
// A new dark weapon of the table, or none for an id no entry has.
std::optional<MainWeapon> make_dark_weapon(std::string_view id);
// What an other-world boss leaves: one time in ten the first dark weapon, else an ordinary weapon
// of either kind.
MainWeapon roll_boss_main_weapon();

// ---------------------------------------------------------------- skill gems

// A gem of the kind's effect, named by the effect (by the id itself when the pool lacks it); the
// empty record for a dark-only effect, which no gem may carry.
Gem make_gem(std::string_view kind, std::string_view id);
// A gem of one of the kind's effects that are not dark-only, each equally likely; the empty record
// for a kind without any.
Gem roll_gem(std::string_view kind);
// A gem for a player holding a weapon of `kind`; with "" or an unknown kind, club or bow at even odds.
Gem roll_any_gem(std::string_view kind = "");

// ---------------------------------------------------------------- formulas

// Experience needed to go from `level` to the next.
int64_t exp_to_next_level(int64_t level);
// Enemies in ordinary wave `wave` (from 1) of a level; the boss wave holds one.
int64_t wave_enemy_count(int64_t wave);
// Enemies in free wave `n` (from 1), capped.
int64_t free_wave_enemy_count(int64_t n, int64_t cap);
// Strength multiplier of wave enemies in `level`.
double level_multiplier(int64_t level);
// Gold for one kill, drawn from the shared random source.
int64_t roll_kill_gold();
// Health a healing orb restores.
int64_t heal_amount(int64_t max_health);
// Camp health at `level` and the wood to raise it from `level`; 0 outside the tables.
int64_t camp_max_health(int64_t level);
int64_t camp_upgrade_cost(int64_t level);
int64_t tower_damage(int64_t level);
int64_t tower_upgrade_cost(int64_t level);
// Damage of one child arrow of a split.
int64_t split_damage(int64_t parent_damage);
// Launch angle offset, in degrees, of arrow `i` of an `n`-arrow volley.
double volley_angle_deg(int64_t i, int64_t n);
// Whether a chance draw `draw` in [0, 1) meets chance `p`.
constexpr bool chance_met(double draw, double p) {
    return draw < p;
}
// Whether an event of chance `p` happens: one draw of the shared random source.
bool roll_chance(double p);

}  // namespace eh::game
