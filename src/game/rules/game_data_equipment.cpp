// Armour tables and the roll of a whole piece.

#include <algorithm>

#include "engine/random.h"
#include "game/rules/game_data.h"

namespace eh::game {

// Built on the first call and kept until the program ends, so references to its rows stay valid.
// Each id should also stand in RARITY_ORDER, or rarity_rank() gives -1 for it.
const std::vector<Rarity>& RARITIES() {
    static const std::vector<Rarity> table = {
        {"normal", "普通", Color{0.75f, 0.75f, 0.75f}, 60, 2, 2},
        {"magic", "魔法", Color{0.3f, 0.55f, 1.0f}, 30, 4, 5},
        {"rare", "稀有", Color{1.0f, 0.85f, 0.2f}, 10, 6, 10},
    };
    return table;
}

const std::vector<std::string>& RARITY_ORDER() {
    static const std::vector<std::string> order = {"normal", "magic", "rare"};
    return order;
}

// The key is the short id that slot pools name; a rolled Affix keeps the statistic instead, so
// "atk" becomes "attack_damage". Tier ends run from the lower number to the higher, also for the
// negative cooldown rows, where -0.1 is the strongest.
const std::vector<std::pair<std::string, AffixDef>>& AFFIXES() {
    static const std::vector<std::pair<std::string, AffixDef>> table = {
        {"atk", {"攻击力", "attack_damage", "add", {{{1, 3}, {4, 6}, {7, 10}}}}},
        {"hp", {"生命值", "max_health", "add", {{{5, 10}, {11, 18}, {19, 30}}}}},
        {"spd", {"移动速度", "move_speed", "mul", {{{0.04, 0.06}, {0.07, 0.1}, {0.11, 0.15}}}}},
        {"aspd", {"攻击速度", "attack_cooldown", "mul", {{{-0.04, -0.03}, {-0.07, -0.05}, {-0.1, -0.08}}}}},
        {"range", {"攻击范围", "attack_range", "add", {{{6, 10}, {11, 18}, {19, 30}}}}},
    };
    return table;
}

// The last column is the slot's affix pool, which also caps the affix count: a chest piece can
// only carry "hp", however many its rarity asks for.
const std::vector<EquipSlot>& EQUIP_SLOTS() {
    static const std::vector<EquipSlot> table = {
        {"helmet", "头盔", {"hp", "range"}},          {"chest", "胸甲", {"hp"}},
        {"gloves", "手套", {"aspd", "range", "atk"}}, {"boots", "鞋子", {"spd", "hp"}},
        {"necklace", "项链", {"atk", "hp"}},          {"ring", "戒指", {"atk", "hp"}},
        {"offhand", "副手", {"atk", "hp"}},           {"belt", "腰带", {"hp", "atk"}},
    };
    return table;
}

// Walks the running sum of the weights until it reaches the draw. With weights 60, 30 and 10, a
// draw of 75 passes 60 and stops at 90, the second row.
Rarity roll_rarity() {
    const std::vector<Rarity>& table = RARITIES();
    int64_t total = 0;
    for (const Rarity& r : table) total += r.weight;
    double draw = rng().randf() * double(total);
    int64_t running = 0;
    for (const Rarity& r : table) {
        running += r.weight;
        if (double(running) >= draw) return r;
    }
    return table.front();
}

// Shuffling a copy and cutting it to length gives distinct ids in random order and leaves the
// caller's pool as it was. A count beyond the pool returns the whole pool.
std::vector<std::string> roll_affix_ids(const std::vector<std::string>& pool, int64_t n) {
    std::vector<std::string> ids = pool;
    rng().shuffle(ids);
    // Must come before the cast to size_t, where a negative count would turn huge and keep the
    // whole pool.
    if (n < 0) n = 0;
    if (size_t(n) < ids.size()) ids.resize(size_t(n));
    return ids;
}

std::optional<EquipSlot> find_slot(std::string_view id) {
    for (const EquipSlot& s : EQUIP_SLOTS())
        if (s.id == id) return s;
    return std::nullopt;
}

std::optional<Rarity> find_rarity(std::string_view id) {
    for (const Rarity& r : RARITIES())
        if (r.id == id) return r;
    return std::nullopt;
}

std::optional<AffixDef> find_affix(std::string_view id) {
    for (const auto& [key, def] : AFFIXES())
        if (key == id) return def;
    return std::nullopt;
}

// The rank is the position in RARITY_ORDER and picks the affix tiers in _roll_affix().
int64_t rarity_rank(std::string_view id) {
    const std::vector<std::string>& order = RARITY_ORDER();
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] == id) return int64_t(i);
    return -1;
}

EquipmentItem _roll_equipment() {
    Rarity rarity = roll_rarity();
    const std::vector<EquipSlot>& slots = EQUIP_SLOTS();
    const EquipSlot& slot = slots[size_t(rng().randi_range(0, int64_t(slots.size()) - 1))];
    return _roll_equipment_of(rarity, slot);
}

EquipmentItem _roll_equipment_of(const Rarity& rarity, const EquipSlot& slot) {
    int64_t rank = std::max<int64_t>(rarity_rank(rarity.id), 0);
    // At least half the maximum, and never below one: a maximum of 6 asks for 3 to 6 affixes, a
    // maximum of 1 for exactly one.
    int64_t least = std::max<int64_t>(1, rarity.max_affixes / 2);
    int64_t wanted = rng().randi_range(least, std::max(least, rarity.max_affixes));

    EquipmentItem item;
    item.slot = slot.id;
    item.rarity = rarity.id;
    item.name = rarity.name + slot.name;
    item.color = rarity.color;
    for (const std::string& id : roll_affix_ids(slot.affixes, wanted))
        item.affixes.push_back(_roll_affix(id, rank));
    return item;
}

Affix _roll_affix(std::string_view id, int64_t rank) {
    std::optional<AffixDef> def = find_affix(id);
    if (!def) return {};
    // The piece's own tier or the one below: rank 0 gives tier 0, rank 1 gives 0 or 1, rank 2
    // gives 1 or 2.
    int64_t lowest = std::clamp<int64_t>(rank - 1, 0, 2);
    int64_t highest = std::clamp<int64_t>(rank, 0, 2);
    // Drawn even when both ends agree, so every affix takes exactly two draws.
    const AffixTier& tier = def->tiers[size_t(rng().randi_range(lowest, highest))];
    double value = rng().randf_range(tier.low, tier.high);
    // Flat bonuses become whole numbers, so 7.4 health is stored as 7; "mul" fractions keep their
    // decimals.
    if (def->op == "add") value = double(round_half_away(value));
    return Affix{def->stat, def->op, def->name, value};
}

}  // namespace eh::game
