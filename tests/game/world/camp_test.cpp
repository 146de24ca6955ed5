/*
 * Runs a camp inside the composed playfield and checks its health, level, image and hit flash
 * together with what it reports to the HUD. A recording HUD keeps the reports in call order, so
 * comparing whole lists also catches a report that is missing or sent twice. Each test calls
 * start_quiet before it touches the camp, the player or the HUD, and waves are switched off there.
 * Costs are paid from the player's wood, so an upgrade involves the player's status as well as the
 * camp.
 */
#include <string>

#include "case_names.h"
#include "fixtures/playfield_fixture.h"
#include "game/world/camp.h"

namespace eh::game::testing {
namespace {

class CampHud : public RecordingHud {
public:
    void update_camp_health(int64_t health, int64_t max_health) override {
        camp_health.push_back({health, max_health});
    }
    void on_camp_upgraded(int64_t level) override { upgrades.push_back(level); }
    void show_game_over() override { ++game_overs; }

    // One {health, max_health} pair for each report. Starting the playfield leaves the list empty,
    // so tests need to clear it only after hits or repairs of their own.
    std::vector<std::vector<int64_t>> camp_health;
    std::vector<int64_t> upgrades;
    int game_overs = 0;
};

class CampTest : public PlayfieldTest {
protected:
    void start_quiet(bool with_hud = true) {
        if (with_hud)
            chud = start_with<CampHud>({.waves = false, .frames = 1});
        else
            start_playfield(options({.waves = false}), 1);
    }
    // Stays null when the playfield is started without a HUD.
    CampHud* chud = nullptr;
};

using test_cases::PrintTo;

TEST_F(CampTest, ItsBarKeepsOutOfTheScreensTopBand) {
    start_quiet();
    // At the start the camp stands high on the screen: above it the bar would sit under the
    // wave text and a boss's bar, so it goes below the campfire.
    ASSERT_LT(world.world_to_screen(camp()->position()).y - 90, Camp::SCREEN_TOP_BAND);
    EXPECT_EQ(camp()->health_bar_y(), Camp::HP_BAR_BELOW_Y);
    // With the player 150 above the camp, the camp has to appear lower on the screen, which leaves
    // room for the bar above it. The bar's place is checked after one frame.
    player()->set_position(camp()->position() + Vec2{0, -150});
    frames(1);
    EXPECT_EQ(camp()->health_bar_y(), Camp::HP_BAR_ABOVE_Y);
}

struct CampHitCase {
    double amount;
    int64_t removed;
};

// GoogleTest finds this through the argument's namespace, so it has to stay in the same namespace
// as the struct.
void PrintTo(const CampHitCase& c, std::ostream* os) {
    *os << "hit " << c.amount << " removes " << c.removed;
}

class CampHit : public CampTest, public ::testing::WithParamInterface<CampHitCase> {};

// A hit of 2.5 takes 3 and leaves 97, where rounding to even would take 2. A hit of 0.4 takes
// nothing, yet it still starts the flash and reports {100, 100}.
TEST_P(CampHit, RoundsHalvesAwayFromZeroAndAlwaysFlashes) {
    start_quiet();
    camp()->take_damage(GetParam().amount);
    const int64_t left = 100 - GetParam().removed;
    EXPECT_EQ(camp()->health, left);
    EXPECT_DOUBLE_EQ(camp()->_flash, Camp::FLASH_TIME);
    EXPECT_EQ(chud->camp_health, (std::vector<std::vector<int64_t>>{{left, 100}}));
    EXPECT_EQ(chud->game_overs, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, CampHit,
                         ::testing::Values(CampHitCase{2.5, 3}, CampHitCase{0.4, 0}, CampHitCase{0.5, 1},
                                           CampHitCase{1.49, 1}, CampHitCase{7.0, 7}, CampHitCase{3.5, 4}),
                         [](const auto& case_info) {
                             // Test names may contain only letters, digits and underscores, so an
                             // amount such as 2.5 cannot be used as it stands.
                             return "hit_" + test_cases::number_part(case_info.param.amount);
                         });

TEST_F(CampTest, HitTintLastsTheFlashThenClears) {
    start_quiet();
    Damageable* d = camp();
    d->take_damage(1.0, {});
    int tinted = 0;
    // Twelve frames outlast the flash: the tint is seen after nine of them, and plain white has to
    // be back by the last.
    for (int i = 0; i < 12; ++i) {
        frames(1);
        if (camp()->sprite()->modulate() == Camp::HIT_TINT) ++tinted;
    }
    EXPECT_EQ(tinted, 9);
    EXPECT_EQ(camp()->sprite()->modulate(), colors::WHITE);
}

// Health is not stopped at zero: 100 - 99 - 1 - 5 gives -5, and the hit on the fallen camp asks
// for the panel a second time.
TEST_F(CampTest, EveryHitAtOrBelowZeroAsksForTheGameOverPanel) {
    start_quiet();
    camp()->take_damage(99.0);
    EXPECT_EQ(chud->game_overs, 0);
    camp()->take_damage(1.0);
    EXPECT_EQ(camp()->health, 0);
    EXPECT_EQ(chud->game_overs, 1);
    camp()->take_damage(5.0);
    EXPECT_EQ(camp()->health, -5);
    EXPECT_EQ(chud->game_overs, 2);
    EXPECT_EQ(chud->camp_health.back(), (std::vector<int64_t>{-5, 100}));
    // A deletion that had been queued would take effect during this frame.
    frames(1);
    EXPECT_EQ(camp(), world.first<Camp>("camp"));  // the fallen camp stays
    EXPECT_FALSE(camp()->is_queued_for_deletion());
}

TEST_F(CampTest, WithoutAHudTheCampStillTakesHitsAndUpgrades) {
    start_quiet(false);
    camp()->take_damage(150.0);
    EXPECT_EQ(camp()->health, -50);
    set_fields([&](PlayerStatus::Fields& f) { f.wood = 100; });
    EXPECT_TRUE(camp()->upgrade());
    // The upgrade sets health to the new maximum and adds nothing to the old value, so even -50
    // becomes 150.
    EXPECT_EQ(camp()->health, 150);
}

TEST_F(CampTest, RepairCapsAtTheMaximum) {
    start_quiet();
    camp()->health = 95;
    camp()->repair(10);
    EXPECT_EQ(camp()->health, 100);
    camp()->repair(10);
    EXPECT_EQ(camp()->health, 100);
    camp()->health = 40;
    camp()->repair(10);
    EXPECT_EQ(camp()->health, 50);
    // Each repair reports, even the one that found the camp at full health. Setting health
    // directly reports nothing, so three repairs make three entries.
    EXPECT_EQ(chud->camp_health, (std::vector<std::vector<int64_t>>{{100, 100}, {100, 100}, {50, 100}}));
}

struct CampRefusalCase {
    const char* name;
    int64_t level;
    int64_t wood;
    bool remove_player;
};

class UpgradeRefused : public CampTest, public ::testing::WithParamInterface<CampRefusalCase> {};

TEST_P(UpgradeRefused, ChangesNothing) {
    const CampRefusalCase& c = GetParam();
    start_quiet();
    Camp* cp = camp();
    // The fields are written directly to reach the starting level without paying for it. Health 30
    // is below the maximum at that level, so an upgrade that healed before refusing would show.
    cp->level = c.level;
    cp->max_health = camp_max_health(c.level);
    cp->health = 30;
    set_fields([&](PlayerStatus::Fields& f) { f.wood = c.wood; });
    // An unchanged revision shows that the status was not written at all, which equal wood alone
    // would not prove.
    uint64_t revision = 0;
    if (c.remove_player) {
        player()->queue_free();
        // queue_free only marks the player; it is gone after a frame. Without the player there is
        // no status to compare, so those checks are skipped below.
        frames(1);
    } else {
        revision = status().revision();
    }
    EXPECT_FALSE(cp->upgrade());
    EXPECT_EQ(cp->level, c.level);
    EXPECT_EQ(cp->health, 30);
    EXPECT_EQ(cp->max_health, camp_max_health(c.level));
    if (!c.remove_player) {
        EXPECT_EQ(status().wood(), c.wood);
        EXPECT_EQ(status().revision(), revision);
    }
    EXPECT_TRUE(chud->upgrades.empty());
}

// The steps cost 100 and 200 wood, so 99 and 199 are each one short.
INSTANTIATE_TEST_SUITE_P(Table, UpgradeRefused,
                         ::testing::Values(
                             // 1000 wood would pay the 300 of the table: the level cap is what refuses.
                             CampRefusalCase{"at_the_top_level", 3, 1000, false},
                             CampRefusalCase{"one_wood_short", 1, 99, false},
                             CampRefusalCase{"short_for_the_second", 2, 199, false},
                             CampRefusalCase{"no_player", 1, 1000, true}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(CampTest, UpgradesPayHealFullyAndChangeTheImage) {
    // The image root has to be set before the upgrades, or the camp would keep its first image.
    world.assets().set_root(EH_TEST_ASSET_DIR);
    start_quiet();
    Camp* cp = camp();
    EXPECT_EQ(cp->sprite()->texture(), "assets/camp_1.png");
    cp->take_damage(60.0);
    set_fields([&](PlayerStatus::Fields& f) { f.wood = 100; });
    // Drops the report of the hit, so the list below holds the upgrades' reports alone.
    chud->camp_health.clear();
    EXPECT_TRUE(cp->upgrade());
    EXPECT_EQ(status().wood(), 0);
    EXPECT_EQ(cp->level, 2);
    EXPECT_EQ(cp->health, 150);
    EXPECT_EQ(cp->max_health, 150);
    EXPECT_EQ(cp->sprite()->texture(), "assets/camp_2.png");
    // The second upgrade takes 200 of these 250 and leaves 50.
    set_fields([&](PlayerStatus::Fields& f) { f.wood = 250; });
    EXPECT_TRUE(cp->upgrade());
    EXPECT_EQ(status().wood(), 50);
    EXPECT_EQ(cp->health, 200);
    EXPECT_EQ(cp->sprite()->texture(), "assets/camp_3.png");
    EXPECT_EQ(chud->camp_health, (std::vector<std::vector<int64_t>>{{150, 150}, {200, 200}}));
    EXPECT_EQ(chud->upgrades, (std::vector<int64_t>{2, 3}));
    EXPECT_FALSE(cp->upgrade());
}

TEST_F(CampTest, AMissingLevelImageKeepsThePreviousOne) {
    world.assets().set_root(data_dir);  // holds no art
    start_quiet();
    set_fields([&](PlayerStatus::Fields& f) { f.wood = 100; });
    // A missing image does not stop the upgrade; only the change of picture is left out.
    EXPECT_TRUE(camp()->upgrade());
    EXPECT_EQ(camp()->sprite()->texture(), "assets/camp_1.png");
}

TEST_F(CampTest, ACampBuiltLaterReportsToTheHudAndLightsItsFire) {
    start_quiet();
    chud->camp_health.clear();
    camp()->queue_free();
    // Lets the queued deletion happen, so that the old camp is gone before the new one joins.
    frames(1);
    auto fresh = std::make_unique<Camp>();
    fresh->set_position(Main::CAMP_START);
    Camp* cp = main_node()->add(std::move(fresh));
    EXPECT_EQ(cp->is_in_group("camp"), true);
    EXPECT_EQ(cp->pause_mode(), PauseMode::WhenRunning);
    // Joining the tree is enough for the camp to report its health; no hit or repair is needed.
    EXPECT_EQ(chud->camp_health, (std::vector<std::vector<int64_t>>{{100, 100}}));
    AnimatedSprite* fire = cp->campfire();
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->position(), (Vec2{0, 60}));
    EXPECT_EQ(fire->animation(), "burn");
    EXPECT_TRUE(fire->is_playing());
    const Animation* burn = fire->frames().get("burn");
    ASSERT_NE(burn, nullptr);
    // Six frames at 8 per second make a loop of 0.75 seconds.
    EXPECT_EQ(burn->frames.size(), 6u);
    EXPECT_DOUBLE_EQ(burn->fps, 8.0);
    EXPECT_TRUE(burn->loop);
}

TEST_F(CampTest, APausedCampKeepsItsFlash) {
    start_quiet();
    camp()->take_damage(1.0);
    world.hold_pause("test");
    // Longer than the flash lasts in a running world, so an unchanged value shows that the
    // countdown stands still during a pause.
    frames(20);
    EXPECT_DOUBLE_EQ(camp()->_flash, Camp::FLASH_TIME);
}

}  // namespace
}  // namespace eh::game::testing
