#include <string>

#include "case_names.h"
#include "fixtures/playfield_fixture.h"
#include "game/world/player.h"

namespace eh::game::testing {
namespace {

// Also records the level-up offers and death-panel requests, and the order of all calls.
class ProgressHud : public RecordingHud {
public:
    void update_stats(int64_t hp, int64_t max_hp, int64_t attack) override {
        RecordingHud::update_stats(hp, max_hp, attack);
        log.push_back("stats");
    }
    void update_progression(int64_t lv, int64_t xp, int64_t next, int64_t tp) override {
        RecordingHud::update_progression(lv, xp, next, tp);
        log.push_back("progression");
    }
    void update_resources(int64_t gold, int64_t wood) override {
        RecordingHud::update_resources(gold, wood);
        log.push_back("resources");
    }
    void show_level_up_choice(int64_t levels) override {
        level_up_offers.push_back(levels);
        log.push_back("level_up");
    }
    bool show_death_options() override {
        ++death_panel_requests;
        return offers_death_panel;
    }
    void forget() {
        stats.clear();
        progression.clear();
        resources.clear();
        level_up_offers.clear();
        log.clear();
        death_panel_requests = 0;
    }

    std::vector<int64_t> level_up_offers;
    std::vector<std::string> log;
    bool offers_death_panel = false;
    int death_panel_requests = 0;
};

const std::vector<std::string> REFRESH{"stats", "progression", "resources"};

class ProgressTest : public PlayfieldTest {
protected:
    // The playfield with no waves, linked to the HUD, and the start-up reports forgotten.
    void start_quiet(bool with_hud = true) {
        if (with_hud)
            phud = start_with<ProgressHud>({.waves = false, .frames = 1});
        else
            start_playfield(options({.waves = false}), 1);
        if (phud) phud->forget();
    }
    ProgressHud* phud = nullptr;
};

using test_cases::PrintTo;

struct ExpCase {
    const char* name;
    int64_t level, xp, gain;
    int64_t want_level, want_xp;
    std::vector<int64_t> offers;
};

class GainExp : public ProgressTest, public ::testing::WithParamInterface<ExpCase> {};

TEST_P(GainExp, LevelsWithEachLevelsOwnRequirementAndOffersOnce) {
    const ExpCase& c = GetParam();
    start_quiet();
    Player* p = player();
    p->level = c.level;
    p->xp = c.xp;
    p->gain_exp(c.gain);
    EXPECT_EQ(p->level, c.want_level);
    EXPECT_EQ(p->xp, c.want_xp);
    const int64_t gained = c.want_level - c.level;
    EXPECT_EQ(p->talent_points, gained * TALENT_POINTS_PER_LEVEL);
    EXPECT_EQ(phud->level_up_offers, c.offers);
    // The offer comes first, then one refresh with the new values.
    std::vector<std::string> calls =
        c.offers.empty() ? std::vector<std::string>{} : std::vector<std::string>{"level_up"};
    calls.insert(calls.end(), REFRESH.begin(), REFRESH.end());
    EXPECT_EQ(phud->log, calls);
    ASSERT_EQ(phud->progression.size(), 1u);
    EXPECT_EQ(
        phud->progression[0],
        (std::vector<int64_t>{c.want_level, c.want_xp, exp_to_next_level(c.want_level), p->talent_points}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, GainExp,
    ::testing::Values(ExpCase{"first_kill", 1, 0, 5, 2, 0, {1}}, ExpCase{"two_levels", 1, 0, 100, 3, 10, {2}},
                      ExpCase{"one_short", 1, 0, 4, 1, 4, {}}, ExpCase{"exactly_85", 2, 0, 85, 3, 0, {1}},
                      ExpCase{"84_of_85", 2, 0, 84, 2, 84, {}}, ExpCase{"topping_up", 2, 80, 5, 3, 0, {1}},
                      ExpCase{"three_levels", 1, 0, 205, 4, 0, {3}}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(ProgressTest, LevelUpLineShowsTheNewLevelAndTalentPoints) {
    start_quiet();
    ::testing::internal::CaptureStdout();
    player()->gain_exp(100);
    player()->gain_exp(1);  // no level, no line
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "升级！等级 3，天赋点 2\n");
    // Levels alone change no statistic.
    EXPECT_EQ(player()->attack_damage, 1);
    EXPECT_EQ(player()->max_health, 10);
}

TEST_F(ProgressTest, WithoutAHudExperienceStillLevels) {
    start_quiet(false);
    player()->gain_exp(5);
    EXPECT_EQ(player()->level, 2);
    EXPECT_EQ(player()->talent_points, 1);
}

struct TalentCase {
    const char* name;
    int64_t points;
    std::vector<std::pair<std::string, int64_t>> levels;
    const char* id;
    bool spent;
    std::vector<std::pair<std::string, int64_t>> want_levels;
};

class SpendTalent : public ProgressTest, public ::testing::WithParamInterface<TalentCase> {};

TEST_P(SpendTalent, RefusesWithoutPointsUnknownIdsOrAtTheCeiling) {
    const TalentCase& c = GetParam();
    start_quiet();
    Player* p = player();
    p->talent_points = c.points;
    p->talent_levels = c.levels;
    p->_recalculate_stats();
    const double cooldown = p->attack_cooldown;
    EXPECT_EQ(p->spend_talent_point(c.id), c.spent);
    EXPECT_EQ(p->talent_points, c.spent ? c.points - 1 : c.points);
    EXPECT_EQ(p->talent_levels, c.want_levels);
    if (c.spent) {
        EXPECT_EQ(phud->log, REFRESH);
    } else {
        EXPECT_TRUE(phud->log.empty());
        EXPECT_EQ(p->attack_cooldown, cooldown);
    }
}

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
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(ProgressTest, SpentTalentsRaiseTheStatisticsAndAreReadBack) {
    start_quiet();
    Player* p = player();
    p->talent_points = 3;
    EXPECT_EQ(p->talent_level("hp"), 0);
    EXPECT_TRUE(p->spend_talent_point("hp"));
    EXPECT_TRUE(p->spend_talent_point("hp"));
    EXPECT_TRUE(p->spend_talent_point("atk"));
    EXPECT_EQ(p->talent_level("hp"), 2);
    EXPECT_EQ(p->talent_level("atk"), 1);
    EXPECT_EQ(p->talent_level("pickup"), 0);
    EXPECT_EQ(p->max_health, 26);
    EXPECT_EQ(p->health, 26);
    EXPECT_EQ(p->attack_damage, 3);
    EXPECT_EQ(phud->stats.back(), (std::vector<int64_t>{26, 26, 3}));
    EXPECT_FALSE(p->spend_talent_point("spd"));  // out of points
}

TEST_F(ProgressTest, ApplyBuffKeepsRepeatsAndRefreshes) {
    start_quiet();
    Player* p = player();
    p->apply_buff(BUFFS()[0]);
    p->apply_buff(BUFFS()[0]);
    EXPECT_EQ(p->owned_buffs.size(), 2u);
    EXPECT_EQ(p->attack_damage, 7);
    EXPECT_EQ(phud->stats.back(), (std::vector<int64_t>{10, 10, 7}));
    EXPECT_EQ(phud->log.size(), 2 * REFRESH.size());
}

TEST_F(ProgressTest, DamageFlashesRefreshesAndLeavesTheLivingAlone) {
    start_quiet();
    Player* p = player();
    ::testing::internal::CaptureStdout();
    p->take_damage(int64_t{3});
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(p->health, 7);
    EXPECT_DOUBLE_EQ(p->_hurt_flash, Player::HURT_FLASH_TIME);
    EXPECT_EQ(phud->stats.back(), (std::vector<int64_t>{7, 10, 1}));
    EXPECT_EQ(phud->death_panel_requests, 0);
}

TEST_F(ProgressTest, RealHitsAreTruncatedTowardZero) {
    start_quiet();
    Damageable* d = player();
    d->take_damage(2.9, {1, 0});
    EXPECT_EQ(player()->health, 8);
    d->take_damage(0.99, {});
    EXPECT_EQ(player()->health, 8);
}

TEST_F(ProgressTest, ExactlyZeroKillsAndWithoutADeathPanelRevivesWithTheCurrentMaximum) {
    start_quiet();
    Player* p = player();
    p->apply_buff(BUFFS()[1]);  // +10 health: 20 of 20
    p->gold = 4;
    p->gain_exp(5);
    const Vec2 where = p->position();
    phud->forget();
    ::testing::internal::CaptureStdout();
    p->take_damage(int64_t{20});
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "玩家死亡！\n");
    EXPECT_EQ(phud->death_panel_requests, 1);
    EXPECT_EQ(p->health, 20);
    EXPECT_EQ(p->position(), where);
    EXPECT_EQ(p->level, 2);
    EXPECT_EQ(p->gold, 4);
    EXPECT_EQ(p->owned_buffs.size(), 1u);
    // The hit's refresh shows 0, the revival's the full health.
    ASSERT_EQ(phud->stats.size(), 2u);
    EXPECT_EQ(phud->stats[0], (std::vector<int64_t>{0, 20, 1}));
    EXPECT_EQ(phud->stats[1], (std::vector<int64_t>{20, 20, 1}));
}

TEST_F(ProgressTest, WithTheDeathPanelTheCharacterStaysDownUntilRespawn) {
    start_quiet();
    phud->offers_death_panel = true;
    Player* p = player();
    ::testing::internal::CaptureStdout();
    p->take_damage(int64_t{10});
    p->take_damage(int64_t{2});  // within the frame of death
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "玩家死亡！\n玩家死亡！\n");
    EXPECT_EQ(p->health, -2);
    EXPECT_EQ(phud->death_panel_requests, 2);
    phud->forget();
    p->respawn();
    EXPECT_EQ(p->health, 10);
    EXPECT_EQ(phud->log, REFRESH);
}

TEST_F(ProgressTest, WithNoHudDeathRevivesAtOnce) {
    start_quiet(false);
    ::testing::internal::CaptureStdout();
    player()->take_damage(int64_t{25});
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "玩家死亡！\n");
    EXPECT_EQ(player()->health, 10);
}

TEST_F(ProgressTest, HealingCapsAtTheMaximumAndAlwaysRefreshes) {
    start_quiet();
    Player* p = player();
    p->heal(5);
    EXPECT_EQ(p->health, 10);
    EXPECT_EQ(phud->log, REFRESH);
    p->health = 4;
    p->heal(3);
    EXPECT_EQ(p->health, 7);
    p->heal(30);
    EXPECT_EQ(p->health, 10);
}

TEST_F(ProgressTest, GoldAndWoodTakeAnySignAndRefresh) {
    start_quiet();
    Player* p = player();
    p->add_wood(50);
    p->add_wood(-50);
    p->add_gold(3);
    p->add_gold(-5);  // spenders check first; nothing here stops a debt
    EXPECT_EQ(p->wood, 0);
    EXPECT_EQ(p->gold, -2);
    EXPECT_EQ(phud->resources, (std::vector<std::vector<int64_t>>{{0, 50}, {0, 0}, {3, 0}, {-2, 0}}));
}

TEST_F(ProgressTest, RepairingTheCampSpendsOneWoodWhateverItsHealth) {
    start_quiet();
    Player* p = player();
    Camp* c = camp();
    p->wood = 1;
    c->health = 95;
    EXPECT_TRUE(p->repair_camp());
    EXPECT_EQ(p->wood, 0);
    EXPECT_EQ(c->health, 100);
    EXPECT_EQ(c->max_health, 100);
    EXPECT_EQ(phud->resources.back(), (std::vector<int64_t>{0, 0}));
    EXPECT_FALSE(p->repair_camp());
    EXPECT_EQ(p->wood, 0);

    p->wood = 2;
    EXPECT_TRUE(p->repair_camp());  // at full health it still costs
    EXPECT_EQ(p->wood, 1);
    EXPECT_EQ(c->health, 100);
}

TEST_F(ProgressTest, RepairingWithoutACampSpendsNothing) {
    start_quiet();
    camp()->queue_free();
    frames(1);
    player()->wood = 5;
    phud->forget();
    EXPECT_FALSE(player()->repair_camp());
    EXPECT_EQ(player()->wood, 5);
    EXPECT_TRUE(phud->log.empty());
}

}  // namespace
}  // namespace eh::game::testing
