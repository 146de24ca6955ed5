// The rolls of main weapons: ordinary ones from the kind's pools, the fixed dark ones, and what an
// other-world boss leaves; and the skill gems made from the same pools.

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/random.h"
#include "game/rules/game_data.h"

namespace eh::game {

// An unknown id gives an empty Affix before anything is drawn. A known one takes two draws, the
// tier and then the value inside it.
Affix roll_stat_affix(std::string_view id) {
    std::optional<AffixDef> def = find_affix(id);
    if (!def) return {};
    // Any tier: unlike armour, a weapon's affix is not held to a rarity.
    const AffixTier& tier = def->tiers[size_t(rng().randi_range(0, 2))];
    double value = rng().randf_range(tier.low, tier.high);
    if (def->op == "add") value = double(round_half_away(value));
    return Affix{def->stat, def->op, def->name, value};
}

// Fills the slots one by one, each with either a stat affix or a special effect. Both kinds
// compete in one weighted draw, so the mix differs from weapon to weapon, and stat affixes may
// repeat.
MainWeapon roll_main_weapon(std::string_view kind) {
    MainWeapon w;
    w.kind = std::string(kind);
    w.name = std::string(MAIN_WEAPON_KIND_NAMES[kind]);
    const std::vector<std::string>& stats = MAIN_WEAPON_STAT_POOLS()[kind];
    const std::vector<WeaponBase>& effects = MAIN_WEAPON_POOLS()[kind];
    // One possible outcome for a slot. Exactly one of the two pointers is set, and the pick below
    // tells the kinds apart by testing `effect`.
    struct Candidate {
        const std::string* affix;
        const WeaponBase* effect;
        double weight;
    };
    std::vector<Candidate> candidates;
    for (int64_t roll = 0; roll < MAIN_WEAPON_SLOTS; ++roll) {
        // Rebuilt for each slot, because a no_repeat effect drops out once the weapon has it,
        // which also lowers the total.
        candidates.clear();
        double total = 0;
        for (const std::string& id : stats) {
            candidates.push_back({&id, nullptr, MAIN_STAT_WEIGHT});
            total += MAIN_STAT_WEIGHT;
        }
        for (const WeaponBase& b : effects) {
            if (b.dark_only) continue;
            if (b.no_repeat && std::find(w.bases.begin(), w.bases.end(), b.id) != w.bases.end()) continue;
            candidates.push_back({nullptr, &b, MAIN_SPECIAL_WEIGHT});
            total += MAIN_SPECIAL_WEIGHT;
        }
        if (candidates.empty()) break;
        double draw = rng().randf() * total;
        // Starts on the first candidate so that it is never null, even if no sum reaches the draw.
        // Example: weights 3, 3 and 2 total 8; a draw of 6.4 passes 3 and 6 and stops at the
        // third.
        const Candidate* pick = &candidates.front();
        double sum = 0;
        for (const Candidate& c : candidates) {
            sum += c.weight;
            if (sum >= draw) {
                pick = &c;
                break;
            }
        }
        if (pick->effect)
            w.bases.push_back(pick->effect->id);
        else
            w.affixes.push_back(roll_stat_affix(*pick->affix));
    }
    return w;
}

// The first row with this id wins; an unknown id gives nullopt. Nothing is drawn at random, so two
// weapons of one id start out equal.
std::optional<MainWeapon> make_dark_weapon(std::string_view id) {
    for (const DarkWeaponDef& def : DARK_MAIN_WEAPONS()) {
        if (def.id != id) continue;
        // Copies: a weapon changed later never changes the table.
        MainWeapon w;
        w.kind = def.kind;
        w.name = def.name;
        w.bases = def.bases;
        w.affixes = def.affixes;
        w.dark = true;
        w.color = DARK_WEAPON_COLOR;
        return w;
    }
    return std::nullopt;
}

// The dark drop is decided first and takes the table's first row, so reordering DARK_MAIN_WEAPONS
// changes what bosses leave. Otherwise a coin toss picks the kind of an ordinary weapon.
MainWeapon roll_boss_main_weapon() {
    if (roll_chance(DARK_DROP_CHANCE))
        if (std::optional<MainWeapon> dark = make_dark_weapon(DARK_MAIN_WEAPONS().front().id)) return *dark;
    return roll_main_weapon(roll_chance(0.5) ? "club" : "bow");
}

// An id missing from the kind's pool still makes a gem, named by the id itself, while a dark-only
// effect gives an empty Gem.
Gem make_gem(std::string_view kind, std::string_view id) {
    std::optional<WeaponBase> base = find_main_base(kind, id);
    if (base && base->dark_only) return {};
    return Gem{std::string(kind), std::string(id), base ? base->name : std::string(id), GEM_COLOR};
}

// Each effect that is not dark-only has the same chance, unlike the weighted draw for weapons.
// Without such effects the result is an empty Gem.
Gem roll_gem(std::string_view kind) {
    std::vector<const WeaponBase*> rollable;
    for (const WeaponBase& b : MAIN_WEAPON_POOLS()[kind])
        if (!b.dark_only) rollable.push_back(&b);
    if (rollable.empty()) return {};
    const WeaponBase& pick = *rollable[size_t(rng().randi_range(0, int64_t(rollable.size()) - 1))];
    return make_gem(kind, pick.id);
}

// Only a kind without a pool is replaced by a coin toss; a known kind is kept even if roll_gem()
// then finds nothing to roll.
Gem roll_any_gem(std::string_view kind) {
    if (!MAIN_WEAPON_POOLS().find(kind)) kind = roll_chance(0.5) ? "club" : "bow";
    return roll_gem(kind);
}

}  // namespace eh::game
