/*
 * Checks the rules by which the player's numbers move: experience into levels, talent points into
 * statistics, and the arithmetic of health, gold and wood. Tables cover the three operations with
 * edges worth listing, `gain_exp`, `spend_talent_point` and `spend_wood`; single tests follow a
 * sequence of calls on one record. Most tests use the fixture's record with its notice sink, and
 * one uses a bare record to show that a sink is optional. The change count is read after the scene
 * is set, so it reflects the operation alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "case_names.h"
#include "fixtures/records_fixture.h"

namespace eh::game::testing {
namespace {

using test_cases::PrintTo;

// A start, one gain and the state it must lead to.
struct ExpCase {
    const char* name;
    int64_t level, xp, gain;
    // `want_xp` is what remains after each level gained has been paid for, not the total ever
    // earned.
    int64_t want_level, want_xp;
    // Holds at most one entry however many levels are gained, and that entry is the number of
    // levels.
    std::vector<int64_t> offers;
};

// The sink also records the level the record showed when an offer arrived, in `level_seen`.
class GainExp : public StatusTest, public ::testing::WithParamInterface<ExpCase> {};

TEST_P(GainExp, LevelsWithEachLevelsOwnRequirementAndOffersOnce) {
    const ExpCase& c = GetParam();
    set_fields([&](PlayerStatus::Fields& f) {
        f.level = c.level;
        f.xp = c.xp;
    });
    const uint64_t before = status.revision();
    status.gain_exp(c.gain);
    EXPECT_EQ(status.level(), c.want_level);
    EXPECT_EQ(status.xp(), c.want_xp);
    // Points are expected per level gained. The scene sets the level by hand, and that alone
    // grants none, so a start at level 2 still begins with 0 points.
    const int64_t gained = c.want_level - c.level;
    EXPECT_EQ(status.talent_points(), gained * TALENT_POINTS_PER_LEVEL);
    EXPECT_EQ(notices.level_up_offers, c.offers);
    // The offer comes when the record already holds the level it offers for.
    EXPECT_EQ(notices.level_seen,
              c.offers.empty() ? std::vector<int64_t>{} : std::vector<int64_t>{c.want_level});
    EXPECT_NE(status.revision(), before);
}

// Level 1 asks for 5, level 2 for 85 and level 3 for 115. A gain of 100 from the start pays 5 and
// 85 and leaves 10 on level 3; 205 pays all three and leaves 0. Reaching the requirement exactly
// is enough, one short is not, and experience already held counts: 80 and 5 make the 85.
INSTANTIATE_TEST_SUITE_P(
    Table, GainExp,
    ::testing::Values(ExpCase{"first_kill", 1, 0, 5, 2, 0, {1}}, ExpCase{"two_levels", 1, 0, 100, 3, 10, {2}},
                      ExpCase{"one_short", 1, 0, 4, 1, 4, {}}, ExpCase{"exactly_85", 2, 0, 85, 3, 0, {1}},
                      ExpCase{"84_of_85", 2, 0, 84, 2, 84, {}}, ExpCase{"topping_up", 2, 80, 5, 3, 0, {1}},
                      ExpCase{"three_levels", 1, 0, 205, 4, 0, {3}}),
    test_cases::ByName());

TEST_F(StatusTest, LevelUpLineShowsTheNewLevelAndTalentPoints) {
    ::testing::internal::CaptureStdout();
    // Two levels at once print one line, which shows the final level 3 and both points. The 10
    // left over become 11 with the next call, far from the 115 needed.
    status.gain_exp(100);
    status.gain_exp(1);  // no level, no line
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "升级！等级 3，天赋点 2\n");
    // Levels alone change no statistic.
    EXPECT_EQ(status.attack_damage(), 1);
    EXPECT_EQ(status.max_health(), 10);
}

// A record built on its own, outside the fixture, has no sink; the operations that would send a
// notice must still do their work and report success.
TEST(PlayerStatusAlone, WithoutASinkEveryOperationStillWorks) {
    PlayerStatus s;
    ::testing::internal::CaptureStdout();
    s.gain_exp(5);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "升级！等级 2，天赋点 1\n");
    EXPECT_EQ(s.level(), 2);
    EXPECT_EQ(s.talent_points(), 1);
    EXPECT_TRUE(s.add_to_inventory(piece("ring", "rare")));
    EXPECT_TRUE(s.add_main_weapon(weapon("bow")));
    EXPECT_TRUE(s.add_gem(gem("club", "range")));
    // `edit` puts the club straight into the hand, so it takes no room in the bag. Its sockets are
    // not sized here, so `socket_gem` has to cope with that itself.
    s.edit([](PlayerStatus::Fields& f) { f.equipped_main = weapon("club", {}, true); });
    EXPECT_TRUE(s.socket_gem(0, 0));
    EXPECT_TRUE(s.unsocket_gem(0));
    // The ring and the bow, which share one bag.
    EXPECT_EQ(s.inventory().size(), 2u);
    // The gem left this list when it was socketed and came back when it was taken out.
    EXPECT_EQ(s.rune_inventory().size(), 1u);
}

struct TalentCase {
    const char* name;
    int64_t points;
    // A list of pairs and not a map: the order in which talents were first taken is part of what
    // is compared.
    std::vector<std::pair<std::string, int64_t>> levels;
    const char* id;
    bool spent;
    std::vector<std::pair<std::string, int64_t>> want_levels;
};

// Each row starts from hand-set points and levels, which allows states such as -1 points.
class SpendTalent : public StatusTest, public ::testing::WithParamInterface<TalentCase> {};

TEST_P(SpendTalent, RefusesWithoutPointsUnknownIdsOrAtTheCeiling) {
    const TalentCase& c = GetParam();
    set_fields([&](PlayerStatus::Fields& f) {
        f.talent_points = c.points;
        f.talent_levels = c.levels;
    });
    // The levels were written by hand, so the statistics do not include them yet. Without this
    // call the cooldown read next would be out of date, and a mere recalculation during a refusal
    // would look like an effect of the talent.
    status._recalculate_stats();
    const double cooldown = status.attack_cooldown();
    const uint64_t before = status.revision();
    EXPECT_EQ(status.spend_talent_point(c.id), c.spent);
    EXPECT_EQ(status.talent_points(), c.spent ? c.points - 1 : c.points);
    EXPECT_EQ(status.talent_levels(), c.want_levels);
    EXPECT_EQ(status.revision() != before, c.spent);
    if (!c.spent) {
        // A refusal must not only keep the point but also leave the statistics as they were.
        EXPECT_EQ(status.attack_cooldown(), cooldown);
    }
}

// The ceiling for `aspd` is 5: at 4 the point is taken, at 5 it is refused. A talent's first point
// adds its entry at the end, and a later one raises the entry where it stands.
INSTANTIATE_TEST_SUITE_P(
    Table, SpendTalent,
    ::testing::Values(
        TalentCase{"no_points", 0, {}, "atk", false, {}},
        TalentCase{"negative_points", -1, {}, "atk", false, {}},
        TalentCase{"buff_id_is_no_talent", 1, {}, "pickup", false, {}},
        TalentCase{"aspd_at_ceiling", 1, {{"aspd", 5}}, "aspd", false, {{"aspd", 5}}},
        TalentCase{"aspd_below_ceiling", 1, {{"aspd", 4}}, "aspd", true, {{"aspd", 5}}},
        TalentCase{"first_point_appends", 2, {{"hp", 1}}, "atk", true, {{"hp", 1}, {"atk", 1}}},
        TalentCase{
            "later_point_keeps_order", 2, {{"hp", 1}, {"atk", 1}}, "hp", true, {{"hp", 2}, {"atk", 1}}}),
    test_cases::ByName());

// Each `hp` point adds 8 to the maximum and to the current health, so 10 becomes 26 after two. One
// `atk` point raises the damage from 1 to 3.
TEST_F(StatusTest, SpentTalentsRaiseTheStatisticsAndAreReadBack) {
    set_fields([](PlayerStatus::Fields& f) { f.talent_points = 3; });
    EXPECT_EQ(status.talent_level("hp"), 0);
    EXPECT_TRUE(status.spend_talent_point("hp"));
    EXPECT_TRUE(status.spend_talent_point("hp"));
    EXPECT_TRUE(status.spend_talent_point("atk"));
    EXPECT_EQ(status.talent_level("hp"), 2);
    EXPECT_EQ(status.talent_level("atk"), 1);
    // An id with no entry reads as 0.
    EXPECT_EQ(status.talent_level("pickup"), 0);
    EXPECT_EQ(status.max_health(), 26);
    EXPECT_EQ(status.health(), 26);
    EXPECT_EQ(status.attack_damage(), 3);
    EXPECT_FALSE(status.spend_talent_point("spd"));  // out of points
}

TEST_F(StatusTest, ApplyBuffKeepsRepeatsAndRecalculates) {
    status.apply_buff(BUFFS()[0]);
    const uint64_t once = status.revision();
    status.apply_buff(BUFFS()[0]);
    EXPECT_EQ(status.owned_buffs().size(), 2u);
    // The same buff counts twice: 1 + 3 + 3.
    EXPECT_EQ(status.attack_damage(), 7);
    EXPECT_EQ(status.health(), 10);
    EXPECT_NE(status.revision(), once);
}

TEST_F(StatusTest, HealingCapsAtTheMaximum) {
    const uint64_t before = status.revision();
    status.heal(5);
    EXPECT_EQ(status.health(), 10);
    EXPECT_EQ(status.revision(), before);  // at full health nothing changes
    set_fields([](PlayerStatus::Fields& f) { f.health = 4; });
    status.heal(3);
    EXPECT_EQ(status.health(), 7);
    // 7 + 30 would be 37; the result stops at the maximum of 10.
    status.heal(30);
    EXPECT_EQ(status.health(), 10);
}

// `take_damage` returns whether the player is down. The steps build on each other: 10 - 9 = 1,
// held at 1, then 0, then -2, as there is no floor at zero. `respawn` goes to the maximum of the
// moment, 20 after the buff, and not to the 10 the player started with.
TEST_F(StatusTest, DamageFallsThroughZeroUnlessKeptAliveAndRespawnRestoresTheCurrentMaximum) {
    EXPECT_FALSE(status.take_damage(9));
    EXPECT_EQ(status.health(), 1);
    EXPECT_FALSE(status.take_damage(5, true));  // kept at 1
    EXPECT_EQ(status.health(), 1);
    EXPECT_TRUE(status.take_damage(1));  // exactly 0 is down
    EXPECT_TRUE(status.take_damage(2));  // a hit while down stays down
    EXPECT_EQ(status.health(), -2);
    status.apply_buff(BUFFS()[1]);  // +10 health while down
    EXPECT_EQ(status.max_health(), 20);
    status.respawn();
    EXPECT_EQ(status.health(), 20);
}

// Negative amounts are subtracted without a floor: 3 - 5 leaves -2.
TEST_F(StatusTest, GoldAndWoodTakeAnySign) {
    status.add_wood(50);
    status.add_wood(-50);
    EXPECT_EQ(status.wood(), 0);
    status.add_gold(3);
    status.add_gold(-5);  // spenders check first; nothing here stops a debt
    EXPECT_EQ(status.gold(), -2);
}

struct SpendCase {
    const char* name;
    // `cost` may be zero or negative; the table covers both.
    int64_t held, cost;
    bool spent;
    int64_t left;
};

class SpendWood : public StatusTest, public ::testing::WithParamInterface<SpendCase> {};

TEST_P(SpendWood, TakesTheCostOnlyWhenEnoughIsHeld) {
    const SpendCase& c = GetParam();
    // Stocked before the count is read, so that adding the wood is not taken for spending it.
    status.add_wood(c.held);
    const uint64_t before = status.revision();
    EXPECT_EQ(status.spend_wood(c.cost), c.spent);
    EXPECT_EQ(status.wood(), c.left);
    // A cost of 0 succeeds but changes nothing, so the count has to stay even though the call
    // returns true.
    EXPECT_EQ(status.revision() != before, c.spent && c.cost != 0);
}

// The negative cost must be refused: subtracting -10 from 3 would leave 13 and turn spending into
// income.
INSTANTIATE_TEST_SUITE_P(Table, SpendWood,
                         ::testing::Values(SpendCase{"exactly_the_cost", 50, 50, true, 0},
                                           SpendCase{"one_short", 49, 50, false, 49},
                                           SpendCase{"more_than_enough", 120, 50, true, 70},
                                           SpendCase{"nothing_held", 0, 1, false, 0},
                                           SpendCase{"free", 3, 0, true, 3},
                                           SpendCase{"a_negative_cost_is_no_income", 3, -10, false, 3}),
                         test_cases::ByName());

}  // namespace
}  // namespace eh::game::testing
