/*
 * Checks the equipment tables and the random rolls built on them, from a single rarity up to a
 * whole dropped piece. A drop draws from the shared rng() in a fixed order: rarity, slot, affix
 * count, the shuffle of the slot's pool, then a tier and a value for each affix. Scripted tests
 * queue values in that order and check how many are left, so an added or missing draw breaks them.
 * Seeded tests run many rolls instead and check frequencies, reachable values and the rules a
 * finished piece has to keep.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/random.h"
#include "game/rules/game_data.h"

namespace eh::game {
namespace {

// Scripted draws must not leak into the next test.
class EquipmentRoll : public ::testing::Test {
protected:
    // Runs even when a failed ASSERT has left the test early with values still queued.
    void TearDown() override { rng().clear_queue(); }
};

// Unit value that makes randi_range(0, n - 1) give `k`.
double pick(int k, int n) {
    // Aims at the middle of share k out of n equal ones, away from the edges where rounding could
    // tip it over: pick(2, 8) is 0.3125, and 0.3125 * 8 = 2.5 lies in share 2.
    return (k + 0.5) / n;
}

TEST(EquipmentTables, RanksLookupsAndSlotPools) {
    struct Case {
        const char* id;
        int64_t rank;
    };
    for (Case c : {Case{"normal", 0}, Case{"magic", 1}, Case{"rare", 2}, Case{"", -1}, Case{"epic", -1}})
        EXPECT_EQ(rarity_rank(c.id), c.rank) << c.id;

    std::vector<std::string> ids;
    for (const Rarity& r : RARITIES()) ids.push_back(r.id);
    EXPECT_EQ(ids, RARITY_ORDER());
    ASSERT_TRUE(find_rarity("magic"));
    EXPECT_EQ(find_rarity("magic")->sell_value, 5);
    EXPECT_FALSE(find_rarity("legendary"));

    std::vector<std::string> affix_ids;
    for (const auto& [id, def] : AFFIXES()) affix_ids.push_back(id);
    EXPECT_EQ(affix_ids, (std::vector<std::string>{"atk", "hp", "spd", "aspd", "range"}));
    ASSERT_TRUE(find_affix("aspd"));
    EXPECT_EQ(find_affix("aspd")->stat, "attack_cooldown");
    EXPECT_FALSE(find_affix("crit"));

    std::vector<std::string> slot_ids;
    // The order counts as well as the content: a slot is drawn by its index, so moving an entry
    // would make pick(2, 8) yield something other than gloves.
    for (const EquipSlot& s : EQUIP_SLOTS()) slot_ids.push_back(s.id);
    EXPECT_EQ(slot_ids, (std::vector<std::string>{"helmet", "chest", "gloves", "boots", "necklace", "ring",
                                                  "offhand", "belt"}));
    ASSERT_TRUE(find_slot("gloves"));
    EXPECT_EQ(find_slot("gloves")->name, "手套");
    EXPECT_EQ(find_slot("gloves")->affixes, (std::vector<std::string>{"aspd", "range", "atk"}));
    EXPECT_FALSE(find_slot("cape"));
    EXPECT_FALSE(find_slot(""));
}

TEST_F(EquipmentRoll, RarityWeightsAtTheirBoundaries) {
    struct Case {
        double draw;
        const char* rarity;
    };
    // The running sum has to be at least the draw, so a draw landing on a sum stays in the lower rarity.
    for (Case c : {Case{0.0, "normal"}, Case{0.5999, "normal"}, Case{0.6, "normal"}, Case{0.6001, "magic"},
                   Case{0.9, "magic"}, Case{0.9001, "rare"}, Case{0.99999, "rare"}}) {
        // The running sums are 0.6, 0.9 and 1, so 0.6001 passes the first, stops at the second and
        // gives "magic".
        rng().queue_values({c.draw});
        EXPECT_EQ(roll_rarity().id, c.rarity) << "draw " << c.draw;
    }
    EXPECT_EQ(rng().queued(), 0u);
}

TEST_F(EquipmentRoll, RarityFrequenciesFollowTheWeights) {
    rng().seed(7);
    std::map<std::string, int> seen;
    // With this many rolls the standard deviation of the largest share is about sqrt(0.6 * 0.4 /
    // 20000) = 0.0035, so the tolerance of 0.02 is over five times that.
    const int n = 20000;
    for (int i = 0; i < n; ++i) ++seen[roll_rarity().id];
    EXPECT_NEAR(seen["normal"] / double(n), 0.6, 0.02);
    EXPECT_NEAR(seen["magic"] / double(n), 0.3, 0.02);
    EXPECT_NEAR(seen["rare"] / double(n), 0.1, 0.02);
}

TEST_F(EquipmentRoll, AffixIdsNeverRepeatAndAreCappedByThePool) {
    const std::vector<std::string> pool = {"aspd", "range", "atk"};
    struct Case {
        int64_t n;
        size_t size;
    };
    rng().seed(3);
    // The size is the smaller of n and the pool's size, and a negative n counts as zero.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{6, 3}, Case{-1, 0}}) {
        for (int i = 0; i < 50; ++i) {
            std::vector<std::string> ids = roll_affix_ids(pool, c.n);
            ASSERT_EQ(ids.size(), c.size) << "n " << c.n;
            std::set<std::string> distinct(ids.begin(), ids.end());
            EXPECT_EQ(distinct.size(), ids.size());
            for (const std::string& id : ids) EXPECT_NE(std::find(pool.begin(), pool.end(), id), pool.end());
        }
    }
    EXPECT_TRUE(roll_affix_ids({}, 4).empty());
}

TEST_F(EquipmentRoll, TwoIdPoolWithSixWantedGivesBothInEitherOrder) {
    const std::vector<std::string> pool = {"spd", "hp"};
    rng().queue_values({0.0});  // the one swap of a two-entry shuffle
    // A draw of 0.0 swaps the last entry with the first, while 0.99 picks the last entry itself
    // and leaves the order alone.
    EXPECT_EQ(roll_affix_ids(pool, 6), (std::vector<std::string>{"hp", "spd"}));
    rng().queue_values({0.99});
    EXPECT_EQ(roll_affix_ids(pool, 6), pool);

    rng().seed(11);
    std::set<std::vector<std::string>> orders;
    for (int i = 0; i < 100; ++i) orders.insert(roll_affix_ids(pool, 6));
    EXPECT_EQ(orders.size(), 2u);
}

struct AffixCase {
    const char* id;
    int64_t rank;
    double tier_draw, value_draw;
    double value;
};

// The tier is chosen from rank - 1 to rank. Rank 7 asks for 6..7, which clamps to tier 2 alone, so
// the lowest atk value is 7; rank -3 clamps to tier 0 alone, where the highest is 3.
TEST_F(EquipmentRoll, AffixTierByRankAndValueWithinTheTier) {
    for (const AffixCase& c : {
             // normal: tier 0 whatever the tier draw
             AffixCase{"atk", 0, 0.99, 0.0, 1},
             AffixCase{"atk", 0, 0.0, 0.99999, 3},
             AffixCase{"atk", 0, 0.5, 0.25, 2},  // 1.5 rounds up
             AffixCase{"atk", 0, 0.5, 0.24, 1},
             // magic: tier 0 or 1
             AffixCase{"atk", 1, 0.0, 0.0, 1},
             AffixCase{"atk", 1, 0.99, 0.99999, 6},
             // rare: tier 1 or 2
             AffixCase{"atk", 2, 0.0, 0.0, 4},
             AffixCase{"atk", 2, 0.99, 0.99999, 10},
             AffixCase{"hp", 2, 0.0, 0.0, 11},
             AffixCase{"hp", 2, 0.99, 0.99999, 30},
             // both ends of the tier range are clamped into 0..2
             AffixCase{"atk", 7, 0.0, 0.0, 7},
             AffixCase{"atk", -3, 0.99, 0.99999, 3},
             // "mul" keeps the real; "aspd" is stored low end first
             AffixCase{"aspd", 0, 0.0, 0.5, -0.035},
             AffixCase{"aspd", 2, 0.0, 0.0, -0.07},
             AffixCase{"aspd", 2, 0.99, 0.99999, -0.08},
             AffixCase{"spd", 2, 0.99, 0.5, 0.13},
         }) {
        rng().queue_values({c.tier_draw, c.value_draw});
        Affix a = _roll_affix(c.id, c.rank);
        const AffixDef def = *find_affix(c.id);
        EXPECT_EQ(a.stat, def.stat);
        EXPECT_EQ(a.op, def.op);
        EXPECT_EQ(a.name, def.name);
        // A value draw of 0.99999 stops just short of the tier's high end, at -0.0800002 for the
        // last "aspd" row, so the tolerance must be wider than that gap.
        EXPECT_NEAR(a.value, c.value, 1e-4)
            << c.id << " rank " << c.rank << " draws " << c.tier_draw << ", " << c.value_draw;
        // Both draws are spent even when the rank leaves a single tier, and the scripts for whole
        // pieces count on that.
        EXPECT_EQ(rng().queued(), 0u);
    }
}

TEST_F(EquipmentRoll, UnknownAffixIdGivesTheEmptyAffixWithoutDrawing) {
    rng().queue_values({0.5, 0.5});
    Affix a = _roll_affix("crit", 1);
    EXPECT_TRUE(a.stat.empty() && a.op.empty() && a.name.empty());
    EXPECT_EQ(a.value, 0);
    // Both values must still be waiting; TearDown then drops them.
    EXPECT_EQ(rng().queued(), 2u);
}

struct RangeCase {
    const char* id;
    int64_t rank;
    std::set<double> values;  // every whole value an "add" affix can take
};

// Rounding gives the end values of a tier a smaller share than the inner ones: atk tier 0 spans 1
// to 3, so 1 comes from value draws below 0.25 and 2 from 0.25 up to 0.75. The roll count has to
// be large enough to meet the ends too.
TEST_F(EquipmentRoll, AddAffixesReachEveryWholeValueOfTheirTiersAndNoOther) {
    rng().seed(5);
    for (const RangeCase& c : {
             RangeCase{"atk", 0, {1, 2, 3}},
             RangeCase{"atk", 1, {1, 2, 3, 4, 5, 6}},
             RangeCase{"atk", 2, {4, 5, 6, 7, 8, 9, 10}},
             RangeCase{"range", 0, {6, 7, 8, 9, 10}},
         }) {
        std::set<double> seen;
        for (int i = 0; i < 2000; ++i) seen.insert(_roll_affix(c.id, c.rank).value);
        EXPECT_EQ(seen, c.values) << c.id << " rank " << c.rank;
    }
}

TEST_F(EquipmentRoll, RareAttackSpeedSkipsTheGapBetweenItsTiers) {
    rng().seed(9);
    bool tier1 = false, tier2 = false;
    for (int i = 0; i < 4000; ++i) {
        double v = _roll_affix("aspd", 2).value;
        // Tier 1 runs from -0.07 to -0.05 and tier 2 from -0.1 to -0.08. A value such as -0.075
        // would mean the two had been merged into one range.
        bool in1 = v >= -0.07 && v <= -0.05, in2 = v >= -0.1 && v <= -0.08;
        ASSERT_TRUE(in1 || in2) << v;
        tier1 |= in1;
        tier2 |= in2;
    }
    EXPECT_TRUE(tier1 && tier2);
}

// The shuffle works from the back: the first 0.0 swaps index 2 with 0, giving [atk, range, aspd],
// and the second swaps index 1 with 0, giving [range, atk, aspd]. Tier and value draws follow in
// that order, so the swaps decide which pair goes to which affix.
TEST_F(EquipmentRoll, ScriptedRareGlovesTakeThreeAffixesInShuffledOrder) {
    rng().queue_values({
        0.95,           // rarity: rare
        pick(2, 8),     // slot: gloves
        0.0,            // count 3 of 3..6
        0.0, 0.0,       // shuffle: [aspd, range, atk] -> [range, atk, aspd]
        0.0, 0.0,       // range: tier 1, 11
        0.99, 0.99999,  // atk: tier 2, 10
        0.99, 0.0,      // aspd: tier 2, -0.1
    });
    EquipmentItem item = _roll_equipment();
    EXPECT_EQ(rng().queued(), 0u);
    EXPECT_EQ(item.slot, "gloves");
    EXPECT_EQ(item.rarity, "rare");
    EXPECT_EQ(item.name, "稀有手套");
    EXPECT_EQ(item.color, (Color{1.0f, 0.85f, 0.2f}));
    ASSERT_EQ(item.affixes.size(), 3u);
    EXPECT_EQ(item.affixes[0].stat, "attack_range");
    EXPECT_EQ(item.affixes[0].value, 11);
    EXPECT_EQ(item.affixes[1].stat, "attack_damage");
    EXPECT_EQ(item.affixes[1].value, 10);
    EXPECT_EQ(item.affixes[2].stat, "attack_cooldown");
    EXPECT_NEAR(item.affixes[2].value, -0.1, 1e-9);
}

TEST_F(EquipmentRoll, ScriptedRareChestHasOnlyItsHealthAffix) {
    // Six affixes wanted, but the chest's pool holds one id, so the shuffle draws nothing.
    rng().queue_values({0.95, pick(1, 8), 0.99, 0.99, 0.99999});
    // The last two queued values are the affix's tier and value: tier 2 at its top end, 30.
    EquipmentItem item = _roll_equipment();
    EXPECT_EQ(rng().queued(), 0u);
    EXPECT_EQ(item.name, "稀有胸甲");
    ASSERT_EQ(item.affixes.size(), 1u);
    EXPECT_EQ(item.affixes[0].name, "生命值");
    EXPECT_EQ(item.affixes[0].value, 30);
}

// The six values are rarity, slot, a count of 1, one swap, tier and value. The whole pool is
// shuffled before it is cut to the count, so the swap is drawn although a single affix is wanted.
TEST_F(EquipmentRoll, ScriptedNormalHelmetIsGreyWithOneTierZeroAffix) {
    rng().queue_values({0.1, pick(0, 8), 0.0, 0.0, 0.0, 0.0});
    EquipmentItem item = _roll_equipment();
    EXPECT_EQ(rng().queued(), 0u);
    EXPECT_EQ(item.name, "普通头盔");
    EXPECT_EQ(item.color, (Color{0.75f, 0.75f, 0.75f}));
    ASSERT_EQ(item.affixes.size(), 1u);
    EXPECT_EQ(item.affixes[0].stat, "attack_range");  // the swap put "range" first
    EXPECT_EQ(item.affixes[0].value, 6);
}

TEST_F(EquipmentRoll, AChosenRarityAndSlotRollTheRestAsTheDropDoes) {
    // The drop's first two draws pick the rarity and the slot; the rest must be the same roll.
    const std::pair<const char*, double> rarities[] = {{"normal", 0.1}, {"magic", 0.7}, {"rare", 0.95}};
    const std::vector<EquipSlot>& slots = EQUIP_SLOTS();
    uint64_t seed = 40;
    for (const auto& [rarity, draw] : rarities) {
        for (size_t s = 0; s < slots.size(); ++s, ++seed) {
            rng().seed(seed);
            // Queued values are used first and must leave the seeded stream where it was. From its
            // third draw on, the drop then reads the same numbers that the chosen roll reads from
            // its first.
            rng().queue_values({draw, pick(int(s), int(slots.size()))});
            EquipmentItem dropped = _roll_equipment();
            rng().seed(seed);
            EquipmentItem chosen = _roll_equipment_of(*find_rarity(rarity), slots[s]);
            SCOPED_TRACE(std::string(rarity) + " " + slots[s].id);
            EXPECT_EQ(chosen.rarity, rarity);
            EXPECT_EQ(chosen.slot, slots[s].id);
            EXPECT_EQ(chosen.name, dropped.name);
            EXPECT_EQ(chosen.color, dropped.color);
            ASSERT_EQ(chosen.affixes.size(), dropped.affixes.size());
            for (size_t i = 0; i < chosen.affixes.size(); ++i) {
                EXPECT_EQ(chosen.affixes[i].stat, dropped.affixes[i].stat);
                EXPECT_EQ(chosen.affixes[i].value, dropped.affixes[i].value);
            }
        }
    }
}

// Accepts a value from the rank's own tier or the one below: for a rare atk that is 4 to 6 or 7 to
// 10. Bounds are rounded for "add" because the rolled value is. The rank must be a valid tier
// index, as nothing clamps its upper end here; a rank of -1 gives false.
bool within_tiers(const Affix& a, const AffixDef& def, int64_t rank) {
    for (int64_t t = std::max<int64_t>(rank - 1, 0); t <= rank; ++t) {
        double low = def.tiers[size_t(t)].low, high = def.tiers[size_t(t)].high;
        if (a.op == "add") {
            low = std::round(low);
            high = std::round(high);
        }
        if (a.value >= low - 1e-12 && a.value <= high + 1e-12) return true;
    }
    return false;
}

TEST_F(EquipmentRoll, EveryRolledPieceKeepsTheRulesOfItsRarityAndSlot) {
    rng().seed(21);
    std::map<std::pair<std::string, std::string>, std::set<size_t>> counts;  // (rarity, slot) -> sizes
    // The least common pairs, a rare piece in one given slot, come up in about 0.1 / 8 of the
    // rolls, or 75 of 6000, which leaves room for each size to appear.
    for (int i = 0; i < 6000; ++i) {
        EquipmentItem item = _roll_equipment();
        std::optional<Rarity> rarity = find_rarity(item.rarity);
        std::optional<EquipSlot> slot = find_slot(item.slot);
        ASSERT_TRUE(rarity && slot);
        EXPECT_EQ(item.name, rarity->name + slot->name);
        EXPECT_EQ(item.color, rarity->color);
        counts[{item.rarity, item.slot}].insert(item.affixes.size());
        std::set<std::string> names;
        for (const Affix& a : item.affixes) {
            EXPECT_TRUE(names.insert(a.name).second) << item.name << " repeats " << a.name;
            auto def = std::find_if(AFFIXES().begin(), AFFIXES().end(),
                                    [&](const auto& entry) { return entry.second.name == a.name; });
            ASSERT_NE(def, AFFIXES().end());
            EXPECT_NE(std::find(slot->affixes.begin(), slot->affixes.end(), def->first), slot->affixes.end());
            EXPECT_TRUE(within_tiers(a, def->second, rarity_rank(item.rarity)))
                << item.name << " " << a.name << " " << a.value;
        }
    }
    using Sizes = std::set<size_t>;
    // Looking up a pair that was never rolled adds an empty set to counts, which then fails the
    // comparison with the expected sizes.
    auto sizes = [&](const char* rarity, const char* slot) { return counts[{rarity, slot}]; };
    EXPECT_EQ(sizes("normal", "gloves"), (Sizes{1, 2}));
    EXPECT_EQ(sizes("magic", "gloves"), (Sizes{2, 3}));
    // A rare piece wants 3 to 6 affixes, but the gloves' pool holds three ids, so the size is 3
    // each time. Boots stop at two in the same way.
    EXPECT_EQ(sizes("rare", "gloves"), (Sizes{3}));
    EXPECT_EQ(sizes("normal", "helmet"), (Sizes{1, 2}));
    EXPECT_EQ(sizes("rare", "boots"), (Sizes{2}));
    for (const char* r : {"normal", "magic", "rare"}) EXPECT_EQ(sizes(r, "chest"), (Sizes{1})) << r;
    EXPECT_EQ(counts.size(), 24u);  // every rarity with every slot
}

}  // namespace
}  // namespace eh::game
