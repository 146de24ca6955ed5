/*
 * Runs the composed home world and checks what Main sets up at the start, how its timer behaves
 * under a pause, where the merchant appears and how spawn positions are drawn. The tests call
 * Main's own methods on a started playfield and then step frames, since nodes released with
 * queue_free leave the tree on a later frame. Random positions are steered either by a seed or by
 * queued draws.
 */
#include "game/main.h"

#include "game/npc_merchant.h"
#include "playfield_fixture.h"

namespace eh::game::testing {
namespace {

TEST_F(PlayfieldTest, StartComposesTheHomeWorldAndOpensLevelOne) {
    ::testing::internal::CaptureStdout();
    // Output is captured around the start alone, because the level's opening line is printed
    // during it.
    Main* m = start(true);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("第 1 关开始"), std::string::npos);

    EXPECT_EQ(world.first_in_group("main"), m);
    EXPECT_EQ(world.group_count("player"), 1u);
    EXPECT_EQ(world.group_count("camp"), 1u);
    EXPECT_EQ(world.group_count("hud"), 1u);
    EXPECT_EQ(world.group_count("portal"), 0u);
    ASSERT_EQ(world.group_count("merchant"), 1u);
    auto* merchant = world.first<NpcMerchant>("merchant");
    EXPECT_EQ(merchant->position(), camp()->position() + Vec2(-150, 0));
    EXPECT_EQ(merchant->sprite()->animation(), "idle");
    EXPECT_EQ(camp()->position(), Vec2(1200, 500));
    EXPECT_EQ(player()->position(), Vec2(1200, 720));
    ASSERT_NE(m->find_child("Background"), nullptr);

    EXPECT_EQ(m->wave_state().level, 1);
    EXPECT_EQ(m->wave_state().wave, 1);
    EXPECT_TRUE(m->wave_state().wave_active);
    EXPECT_EQ(m->wave_state().pending_spawns, 5);
    ASSERT_EQ(hud->level_wave.size(), 1u);
    EXPECT_EQ(hud->level_wave[0], (std::vector<int64_t>{1, 1, 0}));
}

TEST_F(PlayfieldTest, MainKeepsRunningWhilePausedButItsWorldStepsStop) {
    Main* m = start();
    frames(1);
    double timer = m->tree_respawn_timer();
    world.hold_pause("test");
    // The timer is compared for exact equality after 240 frames: even one step taken under the
    // pause would change it.
    frames(240);
    EXPECT_EQ(m->tree_respawn_timer(), timer);
    EXPECT_TRUE(m->can_process());
    world.release_pause("test");
    frames(1);
    EXPECT_LT(m->tree_respawn_timer(), timer);
}

TEST_F(PlayfieldTest, MerchantUsesItsFixedPositionAndIsNeverDoubled) {
    Main* m = start();
    m->run().merchant_fixed_pos = {400, 900};
    // The start has already placed a merchant beside the camp, so this second call must leave a
    // single one, now at the fixed position.
    m->_spawn_merchant();
    frames(1);
    ASSERT_EQ(world.group_count("merchant"), 1u);
    EXPECT_EQ(world.first<NpcMerchant>("merchant")->position(), Vec2(400, 900));
}

TEST_F(PlayfieldTest, NoMerchantWithoutACamp) {
    Main* m = start();
    camp()->queue_free();
    world.first_in_group("merchant")->queue_free();
    frames(1);
    m->_spawn_merchant();
    frames(1);
    EXPECT_EQ(world.group_count("merchant"), 0u);
}

TEST_F(PlayfieldTest, RandomSpawnPositionsKeepAwayFromThePlayer) {
    Main* m = start();
    // The seed makes the 200 draws the same on each run, so a failure can be repeated.
    rng().seed(7);
    for (int i = 0; i < 200; ++i) {
        Vec2 p = m->_random_spawn_pos();
        EXPECT_GE(p.x, 60);
        EXPECT_LE(p.x, 2340);
        EXPECT_GE(p.y, 60);
        EXPECT_LE(p.y, 1290);
        EXPECT_GT(p.distance_to(player()->position()), 300.0f);
    }
}

TEST_F(PlayfieldTest, TwentyFirstSpawnDrawIsTakenUnchecked) {
    Main* m = start();
    // Every one of the twenty checked draws lands on the player at (1200, 720).
    double ux = (1200.0 - 60.0) / 2280.0, uy = (720.0 - 60.0) / 1230.0;
    std::vector<double> draws;
    for (int i = 0; i < 20; ++i) draws.insert(draws.end(), {ux, uy});
    // Each position takes two draws, which makes 42 values in all. Here ux is 0.5 and uy about
    // 0.537, mapping back to (1200, 720).
    draws.insert(draws.end(), {ux, uy});  // the 21st is right beside the player too
    rng().queue_values(draws);
    Vec2 p = m->_random_spawn_pos();
    EXPECT_NEAR(p.x, 1200, 0.01);
    EXPECT_NEAR(p.y, 720, 0.01);
    // An empty queue shows that all 21 attempts were made.
    EXPECT_EQ(rng().queued(), 0u);
}

TEST_F(PlayfieldTest, SpawnPositionsAreUncheckedWithoutAPlayer) {
    Main* m = start();
    player()->queue_free();
    frames(1);
    rng().queue_values({0.5, 0.5});
    Vec2 p = m->_random_spawn_pos();
    // 60 + 0.5 * 2280 is 1200 and 60 + 0.5 * 1230 is 675. That is 45 from the usual player
    // position, so a distance check would have refused it.
    EXPECT_NEAR(p.x, 1200, 0.01);
    EXPECT_NEAR(p.y, 675, 0.01);
}

}  // namespace
}  // namespace eh::game::testing
