/*
 * Tests what happens to the player's health on a hit, at death and on revival, and how wood
 * repairs the camp. Each test starts a playfield without waves, calls the player directly and
 * reads the status. At death the player asks the HUD for its panel: if the HUD declines or there
 * is none, the player revives at once, otherwise it stays down until a respawn. The HUD here
 * counts those requests and answers as the test sets it.
 */
#include <string>

#include "fixtures/playfield_fixture.h"
#include "game/world/player.h"

namespace eh::game::testing {
namespace {

// Also records the death-panel requests.
class ProgressHud : public RecordingHud {
public:
    // The return value steers the player: false means no panel was offered, so the revival follows
    // at once.
    bool show_death_options() override {
        ++death_panel_requests;
        return offers_death_panel;
    }
    bool offers_death_panel = false;
    int death_panel_requests = 0;
};

class ProgressTest : public PlayfieldTest {
protected:
    // The playfield with no waves, linked to the HUD.
    void start_quiet(bool with_hud = true) {
        // Without a HUD phud stays null, so such a test must not read it.
        if (with_hud)
            phud = start_with<ProgressHud>({.waves = false, .frames = 1});
        else
            start_playfield(options({.waves = false}), 1);
    }
    ProgressHud* phud = nullptr;
};

TEST_F(ProgressTest, DamageFlashesAndLeavesTheLivingAlone) {
    start_quiet();
    Player* p = player();
    ::testing::internal::CaptureStdout();
    p->take_damage(int64_t{3});
    // Reading also ends the capture. Empty output means the death line was not printed.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(status().health(), 7);
    EXPECT_DOUBLE_EQ(p->_hurt_flash, Player::HURT_FLASH_TIME);
    EXPECT_EQ(phud->death_panel_requests, 0);
}

TEST_F(ProgressTest, RealHitsAreTruncatedTowardZero) {
    start_quiet();
    Damageable* d = player();
    // 2.9 counts as 2, so 10 becomes 8; 0.99 counts as 0 and changes nothing.
    d->take_damage(2.9, {1, 0});
    EXPECT_EQ(status().health(), 8);
    d->take_damage(0.99, {});
    EXPECT_EQ(status().health(), 8);
}

TEST_F(ProgressTest, GodModeKeepsOneHealthAndNeverDies) {
    start_quiet();
    player()->god_mode = true;
    ::testing::internal::CaptureStdout();
    // 25 against 10 health would kill; health stops at 1 instead, with no death line and no panel
    // request.
    player()->take_damage(int64_t{25});
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(status().health(), 1);
    EXPECT_EQ(phud->death_panel_requests, 0);
}

TEST_F(ProgressTest, ExactlyZeroKillsAndWithoutADeathPanelRevivesWithTheCurrentMaximum) {
    start_quiet();
    Player* p = player();
    status().apply_buff(BUFFS()[1]);  // +10 health: 20 of 20
    status().add_gold(4);
    status().gain_exp(5);
    const Vec2 where = p->position();
    ::testing::internal::CaptureStdout();
    // Takes exactly the 20 there are, so health of zero is already death. The revival fills up to
    // the raised maximum of 20 and leaves place, level, gold and buffs as they were.
    p->take_damage(int64_t{20});
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "玩家死亡！\n");
    EXPECT_EQ(phud->death_panel_requests, 1);
    EXPECT_EQ(status().health(), 20);
    EXPECT_EQ(p->position(), where);
    EXPECT_EQ(status().level(), 2);
    EXPECT_EQ(status().gold(), 4);
    EXPECT_EQ(status().owned_buffs().size(), 1u);
}

TEST_F(ProgressTest, WithTheDeathPanelTheCharacterStaysDownUntilRespawn) {
    start_quiet();
    phud->offers_death_panel = true;
    Player* p = player();
    ::testing::internal::CaptureStdout();
    p->take_damage(int64_t{10});
    // Being down does not block further hits: health goes on to -2, and the death line and the
    // panel request come a second time.
    p->take_damage(int64_t{2});  // within the frame of death
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "玩家死亡！\n玩家死亡！\n");
    EXPECT_EQ(status().health(), -2);
    EXPECT_EQ(phud->death_panel_requests, 2);
    status().respawn();
    EXPECT_EQ(status().health(), 10);
}

TEST_F(ProgressTest, WithNoHudDeathRevivesAtOnce) {
    start_quiet(false);
    ::testing::internal::CaptureStdout();
    player()->take_damage(int64_t{25});
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "玩家死亡！\n");
    EXPECT_EQ(status().health(), 10);
}

TEST_F(ProgressTest, RepairingTheCampSpendsOneWoodWhateverItsHealth) {
    start_quiet();
    Player* p = player();
    Camp* c = camp();
    status().add_wood(1);
    // Five short of full, so the repair must end at the maximum of 100 and leave that maximum
    // alone.
    c->health = 95;
    EXPECT_TRUE(p->repair_camp());
    EXPECT_EQ(status().wood(), 0);
    EXPECT_EQ(c->health, 100);
    EXPECT_EQ(c->max_health, 100);
    // The only wood is spent, so this is refused and the count must not go below zero.
    EXPECT_FALSE(p->repair_camp());
    EXPECT_EQ(status().wood(), 0);

    status().add_wood(2);
    EXPECT_TRUE(p->repair_camp());  // at full health it still costs
    EXPECT_EQ(status().wood(), 1);
    EXPECT_EQ(c->health, 100);
}

TEST_F(ProgressTest, RepairingWithoutACampSpendsNothing) {
    start_quiet();
    camp()->queue_free();
    // The camp is only queued for removal; the frame lets it go before the repair looks for it.
    frames(1);
    status().add_wood(5);
    // Taken after the wood is added, so an equal revision later shows that the refused repair did
    // not change the status at all.
    const uint64_t before = status().revision();
    EXPECT_FALSE(player()->repair_camp());
    EXPECT_EQ(status().wood(), 5);
    EXPECT_EQ(status().revision(), before);
}

}  // namespace
}  // namespace eh::game::testing
