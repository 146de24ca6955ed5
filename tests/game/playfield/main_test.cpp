/*
 * Checks how the playfield's root node composes its world, places things in it and swaps it for
 * another. A test starts a Main through the fixture, steps it with frames(), and reads the outcome
 * from the groups of the shared `world`, the recorded HUD calls and the wave state. Removals and
 * world switches complete when a frame is stepped, so a frame has to pass before counting. Random
 * placement is pinned by seeding rng() or by queueing the exact draws.
 */
#include "game/playfield/main.h"

#include "fixtures/playfield_fixture.h"
#include "game/touch/attack_button.h"
#include "game/world/enemy.h"
#include "game/world/npc_merchant.h"
#include "game/world/resource_pickup.h"
#include "game/world/tree.h"

namespace eh::game::testing {
namespace {

TEST_F(PlayfieldTest, StartComposesTheHomeWorldAndOpensLevelOne) {
    ::testing::internal::CaptureStdout();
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
    // With the camp at (1200, 500) this is (1050, 500).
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
    frames(240);
    EXPECT_EQ(m->tree_respawn_timer(), timer);
    // Main stays processable under the hold, so the timer stood still because its step was
    // skipped, not because the node was switched off.
    EXPECT_TRUE(m->can_process());
    world.release_pause("test");
    frames(1);
    EXPECT_LT(m->tree_respawn_timer(), timer);
}

TEST_F(PlayfieldTest, MerchantUsesItsFixedPositionAndIsNeverDoubled) {
    Main* m = start();
    m->run().merchant_fixed_pos = {400, 900};
    // start() has already placed a merchant beside the camp, so this second spawn must still end
    // with one, now at the fixed position.
    m->_spawn_merchant();
    frames(1);
    ASSERT_EQ(world.group_count("merchant"), 1u);
    EXPECT_EQ(world.first<NpcMerchant>("merchant")->position(), Vec2(400, 900));
}

TEST_F(PlayfieldTest, NoMerchantWithoutACamp) {
    Main* m = start();
    camp()->queue_free();
    // The merchant from the start goes too; left standing, it would be counted and hide what the
    // campless spawn does.
    world.first_in_group("merchant")->queue_free();
    frames(1);
    m->_spawn_merchant();
    frames(1);
    EXPECT_EQ(world.group_count("merchant"), 0u);
}

TEST_F(PlayfieldTest, RandomSpawnPositionsKeepAwayFromThePlayer) {
    Main* m = start();
    rng().seed(7);
    for (int i = 0; i < 200; ++i) {
        // The distance holds for checked draws only: a call that used up all twenty would return
        // an unchecked one, so the fixed seed keeps the outcome repeatable.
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
    // A draw u becomes 60 + u * 2280 across and 60 + u * 1230 down, so 0.5 and about 0.537 give
    // (1200, 720). Each attempt takes two values, x first.
    std::vector<double> draws;
    for (int i = 0; i < 20; ++i) draws.insert(draws.end(), {ux, uy});
    draws.insert(draws.end(), {ux, uy});  // the 21st is right beside the player too
    rng().queue_values(draws);
    Vec2 p = m->_random_spawn_pos();
    EXPECT_NEAR(p.x, 1200, 0.01);
    EXPECT_NEAR(p.y, 720, 0.01);
    // All pairs lead to the same point, so only the empty queue proves that twenty were refused
    // first: 21 pairs, 42 values.
    EXPECT_EQ(rng().queued(), 0u);
}

TEST_F(PlayfieldTest, SpawnPositionsAreUncheckedWithoutAPlayer) {
    Main* m = start();
    player()->queue_free();
    frames(1);
    // One pair suffices, giving 60 + 0.5 * 2280 = 1200 and 60 + 0.5 * 1230 = 675. That is 45 from
    // the player's start, a spot the distance check would refuse.
    rng().queue_values({0.5, 0.5});
    Vec2 p = m->_random_spawn_pos();
    EXPECT_NEAR(p.x, 1200, 0.01);
    EXPECT_NEAR(p.y, 675, 0.01);
}

TEST_F(PlayfieldTest, OptionsSwitchOffTheWavesTheTreesAndTheHud) {
    Main* m = start_playfield(options({.waves = false, .trees = false}), 300);
    EXPECT_EQ(world.group_count("enemies"), 0u);
    EXPECT_EQ(world.group_count("trees"), 0u);  // none planted, none regrown
    EXPECT_EQ(world.group_count("hud"), 0u);
    EXPECT_EQ(world.group_count("merchant"), 1u);
    // The run still opened level 1; only its step is off.
    EXPECT_EQ(m->wave_state().pending_spawns, 5);
    EXPECT_FALSE(m->wave_state().stop_spawning);
}

TEST_F(PlayfieldTest, ARestartKeepsThePlayfieldsOptions) {
    start_with<RecordingHud>({.waves = false, .trees = false, .frames = 1});
    // Kept for its address only; once the restart has run, it may point to a freed HUD.
    RecordingHud* first = hud;
    main_node()->restart();
    frames(1);
    EXPECT_NE(hud, first);  // a fresh double
    EXPECT_EQ(world.group_count("hud"), 1u);
    frames(120);
    EXPECT_EQ(world.group_count("enemies"), 0u);
    EXPECT_EQ(world.group_count("trees"), 0u);
}

TEST_F(PlayfieldTest, SwitchingWorldsTakesTheWorldApartInOneLoopAtTheEndOfTheFrame) {
    Main* m = start(true);
    frames(1);
    ASSERT_GT(world.group_count("enemies"), 0u);
    auto pickup = std::make_unique<ResourcePickup>();
    pickup->setup("wood", 2, colors::WHITE);
    m->add(std::move(pickup));
    Node* background = m->find_child("Background");
    // Ids, since an old pointer may dangle or match a new camp at the same address, while the id
    // of a freed node resolves to nullptr.
    NodeId player_id = player()->id();
    NodeId camp_id = camp()->id();

    bool built = false;
    // The callback runs at the end of the frame and captures locals by reference, so that frame
    // has to be stepped inside this test.
    m->_switch_world([&] {
        // The old world is gone, out of its groups too, before the next one is built.
        EXPECT_EQ(world.group_count("enemies"), 0u);
        EXPECT_EQ(world.group_count("trees"), 0u);
        EXPECT_EQ(world.group_count("camp"), 0u);
        EXPECT_EQ(world.group_count("merchant"), 0u);
        // The camp goes in first: the merchant is placed relative to it, and none appears without
        // one.
        auto c = std::make_unique<Camp>();
        c->set_position(Main::CAMP_START);
        m->add(std::move(c));
        m->_build_home_world();
        built = true;
    });
    EXPECT_FALSE(built);
    EXPECT_EQ(world.resolve(camp_id), camp());
    frames(1);
    ASSERT_TRUE(built);
    EXPECT_EQ(world.resolve(camp_id), nullptr);
    EXPECT_EQ(world.resolve(player_id), player());
    EXPECT_EQ(m->find_child("Background"), background);
    EXPECT_EQ(world.group_count("hud"), 1u);
    EXPECT_EQ(world.group_count("joystick"), 1u);
    EXPECT_EQ(world.group_count("camp"), 1u);
    EXPECT_EQ(world.group_count("trees"), size_t(Main::TREE_COUNT));
    EXPECT_EQ(world.group_count("merchant"), 1u);
    for (const auto& c : m->children()) EXPECT_EQ(dynamic_cast<ResourcePickup*>(c.get()), nullptr);
    // The touch controls belong to the run, as the HUD does.
    ASSERT_NE(m->find_child_of_type<AttackButton>(), nullptr);
    // The background, player, HUD, joystick and attack button must count as part of the run, and
    // every other child as part of the world.
    for (const auto& c : m->children())
        EXPECT_EQ(m->is_world_object(c.get()),
                  c.get() != background && c.get() != player() && c.get() != world.first_in_group("hud") &&
                      c.get() != world.first_in_group("joystick") && !dynamic_cast<AttackButton*>(c.get()))
            << c->name();
}

}  // namespace
}  // namespace eh::game::testing
