/*
 * Checks how a player's six statistics follow from boosts, talent levels, worn pieces and the main
 * weapon, and how current health moves with its maximum. The table tests change a PlayerStatus
 * through edit, call _recalculate_stats themselves and only then read the getters. Expected values
 * start from the numbers of a player with no modifiers. The plain tests at the end cover a
 * repeated recalculation, the random offer of boosts and the talent lookup.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>

#include "case_names.h"
#include "engine/random.h"
#include "game/records/player_status.h"

namespace eh::game::testing {
namespace {

const Buff& buff(std::string_view id) {
    // Throwing on an unknown id makes a mistyped one fail its test instead of quietly leaving a
    // boost out.
    for (const Buff& b : BUFFS())
        if (b.id == id) return b;
    throw std::runtime_error("no such buff");
}

EquipmentItem piece(std::string slot, std::vector<Affix> affixes) {
    EquipmentItem item;
    item.slot = std::move(slot);
    item.rarity = "magic";
    item.affixes = std::move(affixes);
    return item;
}

MainWeapon weapon(std::string kind, std::vector<std::string> bases, std::vector<Affix> affixes = {}) {
    MainWeapon w;
    w.kind = std::move(kind);
    w.bases = std::move(bases);
    w.affixes = std::move(affixes);
    return w;
}

struct Stats {
    int64_t attack = 1;
    int64_t max_health = 10;
    double move_speed = 300;
    double cooldown = 0.4;
    double range = 70;
    double pickup = 80;
};

using test_cases::PrintTo;

using Fields = PlayerStatus::Fields;

struct StatCase {
    const char* name;
    std::function<void(Fields&)> hold;
    Stats want;
};

class Recalculation : public ::testing::TestWithParam<StatCase> {};

// Percentages for one statistic are summed before they are applied: two speed boosts of 0.12 give
// 300 * 1.24 = 372, where compounding would give 376.32.
TEST_P(Recalculation, SumsEveryModifierIntoTheSixStatistics) {
    const StatCase& c = GetParam();
    PlayerStatus p;
    p.edit(c.hold);
    p._recalculate_stats();
    EXPECT_EQ(p.attack_damage(), c.want.attack);
    EXPECT_EQ(p.max_health(), c.want.max_health);
    EXPECT_DOUBLE_EQ(p.move_speed(), c.want.move_speed);
    EXPECT_NEAR(p.attack_cooldown(), c.want.cooldown, 1e-12);
    EXPECT_DOUBLE_EQ(p.attack_range(), c.want.range);
    EXPECT_DOUBLE_EQ(p.pickup_range(), c.want.pickup);
}

const Stats BASE;
// Works on a copy of the base values, so a row names only what should move and the rest is still
// checked.
Stats with(std::function<void(Stats&)> f) {
    Stats s = BASE;
    f(s);
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Recalculation,
    ::testing::Values(
        StatCase{"bases_alone", [](Fields&) {}, BASE},
        StatCase{"boost_and_three_talent_levels",
                 [](Fields& p) {
                     p.owned_buffs.push_back(buff("atk"));
                     p.talent_levels = {{"atk", 3}};
                 },
                 with([](Stats& s) { s.attack = 10; })},
        StatCase{"two_aspd_boosts",
                 [](Fields& p) { p.owned_buffs = {buff("aspd"), buff("aspd")}; },
                 with([](Stats& s) { s.cooldown = 0.32; })},
        StatCase{"fast_bow_on_two_aspd_boosts",
                 [](Fields& p) {
                     // The reductions add up before they touch the base: 0.1 for each boost and
                     // 0.5 for "fast" make 0.7, and 0.4 * 0.3 = 0.12. Applied one after another
                     // they would give 0.162.
                     p.owned_buffs = {buff("aspd"), buff("aspd")};
                     p.equipped_main = weapon("bow", {"fast"});
                 },
                 with([](Stats& s) { s.cooldown = 0.12; })},
        StatCase{"exactly_minus_three_quarters_is_the_floor",
                 [](Fields& p) {
                     // Five talent levels take 0.25 and "fast" takes 0.5, so the sum is exactly
                     // 0.75 and the cooldown 0.4 * 0.25 = 0.1.
                     p.talent_levels = {{"aspd", 5}};
                     p.equipped_main = weapon("bow", {"fast"});
                 },
                 with([](Stats& s) { s.cooldown = 0.1; })},
        StatCase{"below_the_floor",
                 [](Fields& p) {
                     // The sum is now 0.95, which would leave 0.02, but the reduction stops at
                     // 0.75 and the cooldown at 0.1.
                     p.talent_levels = {{"aspd", 5}};
                     p.owned_buffs = {buff("aspd"), buff("aspd")};
                     p.equipped_main = weapon("bow", {"fast"});
                 },
                 with([](Stats& s) { s.cooldown = 0.1; })},
        StatCase{"two_spd_boosts_sum",
                 [](Fields& p) { p.owned_buffs = {buff("spd"), buff("spd")}; },
                 with([](Stats& s) { s.move_speed = 372; })},
        StatCase{"three_hp_boosts",
                 [](Fields& p) { p.owned_buffs = {buff("hp"), buff("hp"), buff("hp")}; },
                 with([](Stats& s) { s.max_health = 40; })},
        StatCase{"pickup_boost", [](Fields& p) { p.owned_buffs = {buff("pickup")}; },
                 with([](Stats& s) { s.pickup = 120; })},
        StatCase{"club_range_effect", [](Fields& p) { p.equipped_main = weapon("club", {"range"}); },
                 with([](Stats& s) { s.range = 230; })},
        StatCase{"kindless_record_reads_as_club",
                 [](Fields& p) { p.equipped_main = weapon("", {"range"}); },
                 with([](Stats& s) { s.range = 230; })},
        StatCase{"effect_from_a_socketed_gem",
                 [](Fields& p) {
                     // The range equals that of a club with "range" among its own bases, so a
                     // gem's effect counts the same. The empty first socket must be passed over.
                     MainWeapon w = weapon("club", {"double"});
                     w.sockets = {std::nullopt, Gem{"club", "range", "范围宝石", colors::WHITE}};
                     p.equipped_main = w;
                 },
                 with([](Stats& s) { s.range = 230; })},
        StatCase{"effect_outside_the_kinds_pool_is_skipped",
                 [](Fields& p) { p.equipped_main = weapon("bow", {"range", "no_such"}); }, BASE},
        StatCase{"bare_hands", [](Fields& p) { p.equipped_main.reset(); }, BASE},
        StatCase{"weapon_affixes",
                 [](Fields& p) {
                     // A "mul" value is the fraction gained, not the factor: 10 * (1 + 0.5) = 15.
                     p.equipped_main = weapon("club", {}, {{"attack_damage", "add", "攻击力", 5},
                                                          {"max_health", "mul", "生命值", 0.5}});
                 },
                 with([](Stats& s) {
                     s.attack = 6;
                     s.max_health = 15;
                 })},
        StatCase{"armour_truncates_toward_zero",
                 [](Fields& p) {
                     // Additions come before the multiplier: (1 + 4) * 1.5 = 7.5, cut to 7.
                     // Rounding to the nearest whole number would give 8.
                     p.equipped = {{"weapon", piece("weapon", {{"attack_damage", "add", "攻击力", 4},
                                                              {"attack_damage", "mul", "攻击力", 0.5}})}};
                 },
                 with([](Stats& s) { s.attack = 7; })},
        StatCase{"ops_on_stats_they_cannot_change_are_ignored",
                 [](Fields& p) {
                     // The four known statistics are paired here with an op they do not accept,
                     // and "luck" is none of the six, so even large values must change nothing.
                     p.equipped = {{"ring", piece("ring", {{"move_speed", "add", "", 50},
                                                          {"attack_range", "mul", "", 2.0},
                                                          {"pickup_range", "mul", "", 1.0},
                                                          {"attack_cooldown", "add", "", 3.0},
                                                          {"luck", "add", "", 9}})}};
                 },
                 BASE}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

struct HealthCase {
    const char* name;
    int64_t health_before;
    std::vector<Affix> worn_before;  // on the helmet
    std::vector<Affix> worn_after;
    int64_t boosts_after;  // "hp" boosts added with the change
    int64_t want_health, want_max;
};

class HealthFollowsTheCeiling : public ::testing::TestWithParam<HealthCase> {};

// Health moves by the new maximum minus the old one and is then held between 1 and the new
// maximum. Taking off twenty lowers the maximum from 30 to 10, so 5 - 20 = -15 becomes 1.
TEST_P(HealthFollowsTheCeiling, ByTheChangeClampedToOneAndTheMaximum) {
    const HealthCase& c = GetParam();
    PlayerStatus p;
    p.edit([&](Fields& f) {
        if (!c.worn_before.empty()) f.equipped = {{"helmet", piece("helmet", c.worn_before)}};
    });
    // Settles the maximum that goes with worn_before; the second pass measures its change from
    // there.
    p._recalculate_stats();
    p.edit([&](Fields& f) {
        // Health is set only now, because the pass above would have moved it along with the first
        // change of maximum.
        f.health = c.health_before;
        f.equipped.clear();
        if (!c.worn_after.empty()) f.equipped = {{"helmet", piece("helmet", c.worn_after)}};
        for (int64_t i = 0; i < c.boosts_after; ++i) f.owned_buffs.push_back(buff("hp"));
    });
    p._recalculate_stats();
    EXPECT_EQ(p.health(), c.want_health);
    EXPECT_EQ(p.max_health(), c.want_max);
}

const Affix HP10{"max_health", "add", "生命值", 10};
const Affix HP20{"max_health", "add", "生命值", 20};

INSTANTIATE_TEST_SUITE_P(Table, HealthFollowsTheCeiling,
                         ::testing::Values(HealthCase{"put_on_ten", 7, {}, {HP10}, 0, 17, 20},
                                           HealthCase{"take_off_ten", 17, {HP10}, {}, 0, 7, 10},
                                           HealthCase{"take_off_twenty_never_kills", 5, {HP20}, {}, 0, 1, 10},
                                           HealthCase{"boost_at_full", 10, {}, {}, 1, 20, 20},
                                           HealthCase{"unchanged_ceiling", 3, {HP10}, {HP10}, 0, 3, 20}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

// A pass has to start from the base values and not from its last results, or the boosts would be
// added again each time. With the same outcome the revision must stay put too.
TEST(StatRecalculation, RunningTwiceChangesNothingAndCountsNoChange) {
    PlayerStatus p;
    p.edit([](Fields& f) {
        f.owned_buffs = {buff("hp"), buff("spd"), buff("aspd"), buff("pickup")};
        f.talent_levels = {{"hp", 2}, {"atk", 4}};
        f.equipped = {{"armor", piece("armor", {HP20, {"attack_damage", "mul", "", 0.3}})}};
        f.equipped_main = weapon("club", {"range"}, {{"move_speed", "mul", "", 0.1}});
    });
    p._recalculate_stats();
    p.take_damage(7);
    auto snapshot = [&p] {
        return std::make_tuple(p.attack_damage(), p.max_health(), p.health(), p.move_speed(),
                               p.attack_cooldown(), p.attack_range(), p.pickup_range());
    };
    auto first = snapshot();
    // Read after the edits and the damage, so that only the second pass could move it.
    const uint64_t revision = p.revision();
    p._recalculate_stats();
    EXPECT_EQ(snapshot(), first);
    EXPECT_EQ(p.revision(), revision);
}

TEST(Boosts, RollsOfferDifferentBoostsAndNeverMoreThanTheTable) {
    rng().seed(77);
    for (int i = 0; i < 50; ++i) {
        std::set<std::string> ids;
        // The set folds equal ids together, so a boost offered twice would leave it short of
        // BUFF_CHOICES.
        for (const Buff& b : roll_buffs(BUFF_CHOICES)) ids.insert(b.id);
        EXPECT_EQ(ids.size(), size_t(BUFF_CHOICES));
    }
    EXPECT_TRUE(roll_buffs(0).empty());
    std::set<std::string> all;
    // Nine are asked for but the table holds five, so the roll gives those five.
    for (const Buff& b : roll_buffs(9)) all.insert(b.id);
    EXPECT_EQ(all, (std::set<std::string>{"atk", "hp", "spd", "aspd", "pickup"}));
}

// "pickup" is the id of a boost with no talent behind it, so the lookup must come back empty.
TEST(Talents, LookupIsByTalentIdOnly) {
    EXPECT_FALSE(find_talent("pickup").has_value());
    ASSERT_TRUE(find_talent("aspd").has_value());
    EXPECT_EQ(find_talent("aspd")->max_level, 5);
    EXPECT_EQ(find_talent("atk")->name, "力量");  // not the boost of the same id
}

}  // namespace
}  // namespace eh::game::testing
