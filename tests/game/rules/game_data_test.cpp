/*
 * Pins the rules' formulas, tables and kill rolls to literal numbers, so a changed balance value
 * fails here. The formula and table tests are plain calls, while the roll tests go through the one
 * generator that rng() hands out. One roll test seeds it and looks at the set of results; the
 * other queues scripted draws, and the number left in the queue tells how many a roll took.
 */
#include "game/rules/game_data.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/random.h"

namespace eh::game {
namespace {

TEST(GameDataFormulas, ExperienceToTheNextLevel) {
    struct Case {
        int64_t level, need;
    };
    // From level 2 on the needs rise by 30 a level: 85 + 8 * 30 = 325 at level 10. Level 1 is off
    // that line, which would give 55, so it has its own case.
    for (Case c :
         {Case{1, 5}, Case{2, 85}, Case{3, 115}, Case{4, 145}, Case{5, 175}, Case{6, 205}, Case{10, 325}})
        EXPECT_EQ(exp_to_next_level(c.level), c.need) << "level " << c.level;
}

TEST(GameDataFormulas, WaveSizesAndFreeWaveCap) {
    std::vector<int64_t> sizes;
    for (int w = 1; w <= 6; ++w) sizes.push_back(wave_enemy_count(w));
    // Sizes grow by 3 a wave up to wave 5; wave 6 breaks the pattern with a single enemy.
    EXPECT_EQ(sizes, (std::vector<int64_t>{5, 8, 11, 14, 17, 1}));
    EXPECT_EQ(free_wave_enemy_count(1, 50), 5);
    // 5 + 14 * 3 = 47 is still under the cap, wave 16 reaches 50 exactly, and wave 40 would be 122
    // without it.
    EXPECT_EQ(free_wave_enemy_count(15, 50), 47);
    EXPECT_EQ(free_wave_enemy_count(16, 50), 50);
    EXPECT_EQ(free_wave_enemy_count(40, 50), 50);
}

TEST(GameDataFormulas, LevelMultiplier) {
    EXPECT_EQ(level_multiplier(1), 1.0);
    // Each level multiplies by 1.55, so level 3 is 1.55 * 1.55 = 2.4025. The products are compared
    // with a few units of rounding slack.
    EXPECT_DOUBLE_EQ(level_multiplier(2), 1.55);
    EXPECT_DOUBLE_EQ(level_multiplier(3), 2.4025);
    EXPECT_DOUBLE_EQ(level_multiplier(4), 3.723875);
}

TEST(GameDataFormulas, HealingRoundsHalfAwayFromZero) {
    EXPECT_EQ(heal_amount(10), 3);
    EXPECT_EQ(heal_amount(15), 5);  // 4.5 rounds up
    EXPECT_EQ(heal_amount(1), 0);
}

TEST(GameDataFormulas, CampAndTowerTables) {
    EXPECT_EQ(camp_max_health(1), 100);
    EXPECT_EQ(camp_max_health(3), 200);
    EXPECT_EQ(camp_upgrade_cost(1), 100);
    EXPECT_EQ(camp_upgrade_cost(2), 200);
    EXPECT_EQ(camp_upgrade_cost(9), 0);  // outside the table
    EXPECT_EQ(tower_damage(1), 6);
    EXPECT_EQ(tower_damage(3), 20);
    EXPECT_EQ(tower_upgrade_cost(1), 30);
    EXPECT_EQ(tower_upgrade_cost(2), 60);
    EXPECT_EQ(tower_damage(0), 0);
}

TEST(GameDataFormulas, SplitArrowsAndVolleyAngles) {
    EXPECT_EQ(split_damage(1), 1);  // never below 1
    EXPECT_EQ(split_damage(3), 2);  // 1.5 rounds up
    EXPECT_EQ(split_damage(10), 5);
    EXPECT_DOUBLE_EQ(volley_angle_deg(0, 1), 0.0);
    // Arrows stand 9 degrees apart, centred on the aim: two sit at -4.5 and 4.5, three at -9, 0
    // and 9.
    EXPECT_DOUBLE_EQ(volley_angle_deg(0, 2), -4.5);
    EXPECT_DOUBLE_EQ(volley_angle_deg(1, 2), 4.5);
    EXPECT_DOUBLE_EQ(volley_angle_deg(0, 3), -9.0);
    EXPECT_DOUBLE_EQ(volley_angle_deg(2, 3), 9.0);
}

TEST(GameDataRolls, GoldPerKillCoversOneToThreeAndChancesAreStrict) {
    rng().seed(42);
    std::set<int64_t> seen;
    for (int i = 0; i < 300; ++i) seen.insert(roll_kill_gold());
    EXPECT_EQ(seen, (std::set<int64_t>{1, 2, 3}));
    EXPECT_TRUE(chance_met(0.1499, LOOT_DROP_CHANCE));
    EXPECT_FALSE(chance_met(0.15, LOOT_DROP_CHANCE));
    EXPECT_EQ(WOOD_PER_TREE_MIN, WOOD_PER_TREE_MAX);
}

// The rolls a kill makes, on scripted draws at the edges: each takes exactly one draw.
TEST(GameDataRolls, KillGoldAndChancesOnDrawsAtTheirEdges) {
    rng().clear_queue();
    struct GoldCase {
        double u;
        int64_t gold;
    };
    // The draw is split into equal thirds: 0.333 * 3 is just under 1 and gives 1 gold, 0.334 * 3
    // just over it and gives 2.
    for (GoldCase c : {GoldCase{0.0, 1}, GoldCase{0.333, 1}, GoldCase{0.334, 2}, GoldCase{0.666, 2},
                       GoldCase{0.667, 3}, GoldCase{0.9999, 3}}) {
        // The 0.5 is a spare: one value left afterwards proves the roll took exactly one draw.
        rng().queue_values({c.u, 0.5});
        EXPECT_EQ(roll_kill_gold(), c.gold) << "draw " << c.u;
        EXPECT_EQ(rng().queued(), 1u) << "draw " << c.u;
        rng().clear_queue();
    }
    struct ChanceCase {
        double u, p;
        bool met;
    };
    for (ChanceCase c :
         {ChanceCase{0.1499, LOOT_DROP_CHANCE, true}, ChanceCase{0.15, LOOT_DROP_CHANCE, false},
          ChanceCase{0.0999, HEAL_DROP_CHANCE, true}, ChanceCase{0.1, HEAL_DROP_CHANCE, false},
          ChanceCase{0.0, 0.0, false}}) {
        rng().queue_values({c.u, 0.5});
        EXPECT_EQ(roll_chance(c.p), c.met) << "draw " << c.u << " for " << c.p;
        EXPECT_EQ(rng().queued(), 1u) << "draw " << c.u;
        rng().clear_queue();
    }
}

TEST(GameDataTables, KindTablesAndStartingClub) {
    EXPECT_EQ(MAIN_WEAPON_KIND_NAMES["club"], "木棍");
    EXPECT_EQ(MAIN_WEAPON_KIND_NAMES["bow"], "弓箭");
    // A kind outside the tables reads as an empty name, a zero price or an empty pool.
    EXPECT_EQ(MAIN_WEAPON_KIND_NAMES["axe"], "");
    EXPECT_EQ(MAIN_WEAPON_PRICES["bow"], 120);
    EXPECT_EQ(MAIN_WEAPON_SELL_PRICES["club"], 40);
    EXPECT_EQ(MAIN_WEAPON_PRICES["axe"], 0);
    EXPECT_TRUE(MAIN_WEAPON_POOLS()["axe"].empty());
    // Five counts the dark-only "pierce" too, which ordinary rolls leave out.
    EXPECT_EQ(MAIN_WEAPON_POOLS()["bow"].size(), 5u);
    EXPECT_EQ(MAIN_WEAPON_STAT_POOLS()["bow"], (std::vector<std::string>{"atk", "hp", "aspd", "spd"}));
    MainWeapon club = starting_club();
    EXPECT_EQ(club.kind, "club");
    EXPECT_EQ(club.name, "木棍");
    EXPECT_TRUE(club.bases.empty() && club.affixes.empty() && !club.dark);
}

}  // namespace
}  // namespace eh::game
