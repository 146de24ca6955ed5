/*
 * Steps a player on a playfield frame by frame and checks what comes out: movement, facing,
 * animation, the link to the HUD, pausing and starting stats. A test calls start(), feeds input
 * either as pressed actions or as key events, advances time with frames() at 60 to the second,
 * then reads position, sprite and record back. start() has to come before player() is used, and
 * the order of input, frames and reading decides what is measured.
 */
#include "game/world/player.h"

#include "case_names.h"
#include "fixtures/playfield_fixture.h"
#include "game/records/controls.h"

namespace eh::game::testing {
namespace {

// Far from the camp, so no tree stands in the way (they grow within 400 of the camp).
constexpr Vec2 OPEN_GROUND{400, 1000};

using test_cases::PrintTo;

// Actions held together for one second and the shift they must give. The y axis points down, so
// "move_up" appears as a negative y.
struct MoveCase {
    const char* name;
    std::vector<const char*> held;
    Vec2 displacement;  // after one second
};

class PlayerMovement : public PlayfieldTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(PlayerMovement, HeldActionsMoveAtMoveSpeed) {
    const MoveCase& c = GetParam();
    start();
    player()->set_position(OPEN_GROUND);
    // The origin is read after this frame, so anything the first frame does to the position stays
    // out of the measured displacement.
    frames(1);
    Vec2 from = player()->position();
    for (const char* a : c.held) world.input().action_press(a);
    frames(60);
    Vec2 moved = player()->position() - from;
    EXPECT_NEAR(moved.x, c.displacement.x, 0.05f);
    EXPECT_NEAR(moved.y, c.displacement.y, 0.05f);
}

// Share of each axis on a diagonal: 300 / 1.414 is about 212.1, so the path is still 300 units
// long and two keys are no faster than one.
const float D = 300.0f / std::sqrt(2.0f);
INSTANTIATE_TEST_SUITE_P(
    Keys, PlayerMovement,
    ::testing::Values(MoveCase{"right", {"move_right"}, {300, 0}}, MoveCase{"down", {"move_down"}, {0, 300}},
                      MoveCase{"up_right", {"move_up", "move_right"}, {D, -D}},
                      MoveCase{"left_right_cancel", {"move_left", "move_right"}, {0, 0}},
                      MoveCase{"all_four", {"move_left", "move_right", "move_up", "move_down"}, {0, 0}},
                      MoveCase{"none", {}, {0, 0}}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(PlayfieldTest, KeysPressTheMoveActionsThroughTheEventPath) {
    start();
    player()->set_position(OPEN_GROUND);
    frames(1);
    world.push_input(KeyEvent{Key::W, true, false});
    world.push_input(KeyEvent{Key::Right, true, false});
    frames(60);
    // W and Right together give the up_right case of the table, so the distance is 300 and not the
    // 424 of two unscaled axes.
    EXPECT_NEAR(player()->position().distance_to(OPEN_GROUND), 300.0f, 0.05f);
    world.push_input(KeyEvent{Key::W, false, false});
    world.push_input(KeyEvent{Key::Right, false, false});
    // Read after the releases are pushed but before a frame runs, so the releases have to take
    // effect ahead of the next movement step. One more step would shift the player by 5 units and
    // fail the exact comparison.
    Vec2 stop = player()->position();
    frames(10);
    EXPECT_EQ(player()->position(), stop);  // no glide after release
}

struct EdgeCase {
    Vec2 start;
    const char* action;
    Vec2 end;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// EdgeCase; without it a failing case is printed as raw bytes.
void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.action << " from (" << c.start.x << ", " << c.start.y << ") stops at (" << c.end.x << ", "
        << c.end.y << ")";
}

class PlayerEdges : public PlayfieldTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(PlayerEdges, WalkingIntoTheMapEdgeStopsExactlyOnIt) {
    const EdgeCase& c = GetParam();
    start();
    player()->set_position(c.start);
    world.input().action_press(c.action);
    // Half a second covers 150 units while the starts lie 10 to 30 units from their edge, so the
    // player goes on pushing against the edge long after reaching it.
    frames(30);
    EXPECT_EQ(player()->position(), c.end);
}

// The map spans 0 to 2400 by 0 to 1350, and it is the player's position, not its outline, that
// stops on the edge. The action serves as the test name, and those must be unique, so a second row
// with the same action needs another naming scheme.
INSTANTIATE_TEST_SUITE_P(Edges, PlayerEdges,
                         ::testing::Values(EdgeCase{{30, 900}, "move_left", {0, 900}},
                                           EdgeCase{{2380, 900}, "move_right", {2400, 900}},
                                           EdgeCase{{300, 20}, "move_up", {300, 0}},
                                           EdgeCase{{300, 1340}, "move_down", {300, 1350}}),
                         [](const auto& case_info) { return std::string(case_info.param.action); });

// A set flip_h means facing left. It has to survive both a purely vertical walk and standing
// still, and change back only once there is input to the right.
TEST_F(PlayfieldTest, FacingFollowsHorizontalInputOnly) {
    start();
    Input& in = world.input();
    in.action_press("move_left");
    frames(5);
    EXPECT_TRUE(player()->sprite()->flip_h());
    EXPECT_EQ(player()->sprite()->animation(), "walk");
    in.action_release("move_left");
    in.action_press("move_up");
    frames(5);
    EXPECT_TRUE(player()->sprite()->flip_h());  // straight up keeps the mirror
    in.action_release("move_up");
    frames(2);
    EXPECT_EQ(player()->sprite()->animation(), "idle");
    EXPECT_TRUE(player()->sprite()->flip_h());
    in.action_press("move_right");
    frames(2);
    EXPECT_FALSE(player()->sprite()->flip_h());
}

TEST_F(PlayfieldTest, AttackAnimationRunsOnWhileWalkingStartsAndStops) {
    start();
    frames(1);
    // Started directly on the sprite, so the test needs no target in reach.
    player()->sprite()->play("attack");
    world.input().action_press("move_left");
    frames(10);
    EXPECT_EQ(player()->sprite()->animation(), "attack");
    EXPECT_TRUE(player()->sprite()->flip_h());
    world.input().action_release("move_left");
    // Twenty of the animation's thirty frames have run after this, so stopping must not have
    // replaced "attack" with "idle" yet.
    frames(10);
    EXPECT_EQ(player()->sprite()->animation(), "attack");
    frames(20);  // 6 frames at 12 per second end after half a second
    EXPECT_EQ(player()->sprite()->animation(), "idle");
}

TEST_F(PlayfieldTest, ExistingActionsKeepTheirBindings) {
    // Bound before start(), where the actions get their defaults: one that already exists must
    // keep exactly this binding, with no default added beside it.
    world.input().add_action("move_left");
    world.input().action_add_binding("move_left", Binding::of(Key::J));
    start();
    EXPECT_EQ(world.input().bindings("move_left"), std::vector<Binding>{Binding::of(Key::J)});
    // The others get their defaults, keys and pad inputs alike.
    for (const ActionDefault& a : default_actions()) {
        if (std::string_view(a.name) == "move_left") continue;
        EXPECT_EQ(world.input().bindings(a.name), a.bindings) << a.name;
    }
}

TEST_F(PlayfieldTest, LinksToTheHudAtTheEndOfTheFirstFrameAndThenPassesTheRecordsNotices) {
    start(true);
    EXPECT_EQ(player()->hud(), nullptr);
    ::testing::internal::CaptureStdout();
    status().gain_exp(5);  // before the link the offer has nowhere to go
    EXPECT_EQ(hud->level_up_requests, 0);
    frames(1);
    EXPECT_EQ(player()->hud(), hud);
    status().gain_exp(85);
    ::testing::internal::GetCapturedStdout();
    // Just one request in total: the offer raised before the link is not delivered late.
    EXPECT_EQ(hud->level_up_requests, 1);
}

// B and Tab belong to the HUD, which hears them while the world is paused (pause_panel_test).
TEST_F(PlayfieldTest, SpaceTabAndBChangeNothingInTheWorld) {
    start(true);
    frames(1);
    Vec2 pos = player()->position();
    for (Key k : {Key::Space, Key::Tab, Key::B}) {
        world.push_input(KeyEvent{k, true, false});
        frames(3);
        world.push_input(KeyEvent{k, false, false});
    }
    // Lets the release of the last key be handled too before the position is compared.
    frames(1);
    EXPECT_EQ(player()->position(), pos);
}

// The flash is under way and the action is pressed during the pause, so a player still being
// processed would show it: 30 frames would carry it 150 units and use up the 0.15 s.
TEST_F(PlayfieldTest, PausedPlayerNeitherMovesNorCountsDown) {
    start();
    frames(1);
    player()->_hurt_flash = 0.15;
    world.hold_pause("test");
    world.input().action_press("move_right");
    Vec2 pos = player()->position();
    frames(30);
    EXPECT_EQ(player()->position(), pos);
    EXPECT_DOUBLE_EQ(player()->_hurt_flash, 0.15);
}

TEST_F(PlayfieldTest, HurtTintShowsOnEveryFrameOfTheFlash) {
    start();
    frames(1);
    player()->_hurt_flash = Player::HURT_FLASH_TIME;
    int tinted = 0;
    // Three frames more than the flash lasts, so a tint that ends a frame early counts 8 and one
    // that lingers a frame counts 10.
    for (int i = 0; i < 12; ++i) {
        frames(1);
        if (player()->sprite()->modulate() == Player::HURT_TINT) ++tinted;
    }
    EXPECT_EQ(tinted, 9);  // 0.15 s is nine frames
    EXPECT_EQ(player()->sprite()->modulate(), colors::WHITE);
}

TEST_F(PlayfieldTest, StartingStateAndCamera) {
    start();
    Player* p = player();
    EXPECT_EQ(p->status().health(), 10);
    EXPECT_EQ(p->status().max_health(), 10);
    EXPECT_EQ(p->status().attack_damage(), 1);
    EXPECT_DOUBLE_EQ(p->status().attack_cooldown(), 0.4);
    EXPECT_DOUBLE_EQ(p->status().attack_range(), 70.0);
    EXPECT_DOUBLE_EQ(p->status().pickup_range(), 80.0);
    ASSERT_TRUE(p->status().equipped_main().has_value());
    EXPECT_EQ(p->status().equipped_main()->kind, "club");
    EXPECT_EQ(p->status().equipped_main()->name, "木棍");
    EXPECT_TRUE(p->status().equipped_main()->bases.empty());
    EXPECT_EQ(p->status().auto_sell_rarity(), "");
    // The circle has to agree with attack_range() above, because overlaps are found by the shape
    // and not by the number in the record.
    EXPECT_EQ(std::get<CircleShape>(p->attack_area()->shape(0).geom).radius, 70.0f);
    EXPECT_EQ(world.current_camera(), p->camera());
    EXPECT_EQ(p->camera()->limit_right(), 2400);
    EXPECT_EQ(p->camera()->limit_bottom(), 1350);
}

// Health shifts by the change in the maximum: 7 of 10 becomes 17 of 20 with the helmet's +10, and
// 7 of 10 again without it.
TEST_F(PlayfieldTest, RecalculationMovesHealthWithTheCeiling) {
    start();
    Player* p = player();
    p->status().edit([&](PlayerStatus::Fields& f) { f.health = 7; });
    p->status().edit([](PlayerStatus::Fields& f) {
        f.equipped.push_back(
            {"helmet",
             EquipmentItem{"helmet", "normal", "普通头盔", {}, {{"max_health", "add", "生命值", 10}}}});
    });
    p->status()._recalculate_stats();
    EXPECT_EQ(p->status().max_health(), 20);
    EXPECT_EQ(p->status().health(), 17);
    // The maximum is already 20, so the difference is 0; adding the bonus on each call would give
    // 27.
    p->status()._recalculate_stats();  // idempotent
    EXPECT_EQ(p->status().health(), 17);
    p->status().edit([&](PlayerStatus::Fields& f) { f.equipped.clear(); });
    p->status()._recalculate_stats();
    EXPECT_EQ(p->status().health(), 7);
    EXPECT_EQ(p->status().max_health(), 10);
}

TEST_F(PlayfieldTest, AttackAreaReportsEnemiesAndTreesButNotTheCamp) {
    start();
    Player* p = player();
    // Sixty units from the camp's position is within the 70-unit attack circle, so the camp is
    // left out by its layer and not by distance.
    p->set_position(camp()->position() + Vec2(0, 60));
    auto* enemy_like = main_node()->make_child<StaticBody>("dummy");
    // Targets are picked by collision layer, so a plain static body on this one stands in for an
    // enemy.
    enemy_like->set_collision_layer(CollisionObject::layer_bit(2));
    enemy_like->add_shape(CircleShape{10});
    enemy_like->set_position(p->position() + Vec2(30, 0));
    frames(1);
    auto bodies = p->attack_area()->overlapping_bodies();
    // Exactly one body, so neither the camp nor the player's own body may be listed.
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0], enemy_like);
}

}  // namespace
}  // namespace eh::game::testing
