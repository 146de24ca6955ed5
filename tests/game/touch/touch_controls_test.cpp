// The movement stick and the attack button in the composed playfield, with the real HUD: the
// character walks, panels let go of the controls, and fingers on the controls and on the HUD's
// buttons work side by side.

#include <gtest/gtest.h>

#include <cmath>

#include "case_names.h"
#include "fixtures/hud_fixture.h"
#include "game/touch/attack_button.h"
#include "game/touch/joystick.h"

namespace eh::game::testing {
namespace {

using test_cases::PrintTo;

class TouchControlsTest : public HudTest {
protected:
    Hud* start() {
        start_hud({.waves = false, .trees = false, .frames = 1});
        // In the open, away from the camp.
        player()->set_position({700, 900});
        return real;
    }
    Joystick* stick() const { return world.first<Joystick>("joystick"); }
    AttackButton* attack() const { return main_node()->find_child_of_type<AttackButton>(); }
    Vec2 centre_of(Control* c) {
        c->layout();
        return c->global_rect().center();
    }
    void down(int finger, Vec2 p) { world.push_input(TouchEvent{finger, true, p}); }
    void up(int finger, Vec2 p) { world.push_input(TouchEvent{finger, false, p}); }
    void drag(int finger, Vec2 p) { world.push_input(DragEvent{finger, p, {}}); }
    void tap(int finger, Control* c) {
        const Vec2 at = centre_of(c);
        down(finger, at);
        up(finger, at);
    }
    bool held(const char* action) const { return world.input().is_action_pressed(action); }
    bool any_move_held() const {
        for (const char* a : {"move_left", "move_right", "move_up", "move_down"})
            if (held(a)) return true;
        return false;
    }
};

struct WalkCase {
    const char* name;
    Vec2 drag;  // from where the finger goes down
    Vec2 heading;
    bool hidden;
};

class TouchWalk : public TouchControlsTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(TouchWalk, ADragInTheLeftHalfWalksTheCharacterThatWay) {
    const WalkCase& c = GetParam();
    start();
    stick()->set_hide_visual(c.hidden);
    const Vec2 from = player()->position();
    down(0, {320, 420});
    drag(0, Vec2{320, 420} + c.drag);
    frames(30);
    const Vec2 walked = player()->position() - from;
    EXPECT_GT(walked.length(), 100.0f);
    EXPECT_GT(walked.normalized().dot(c.heading.normalized()), 0.99f) << walked.x << ", " << walked.y;
    up(0, Vec2{320, 420} + c.drag);
    frames(2);
    const Vec2 stopped = player()->position();
    frames(10);
    EXPECT_EQ(player()->position(), stopped);
}

INSTANTIATE_TEST_SUITE_P(TouchControls, TouchWalk,
                         ::testing::Values(WalkCase{"left", {-60, 0}, {-1, 0}, false},
                                           WalkCase{"down", {0, 200}, {0, 1}, false},
                                           // Both axes beyond the dead zone: the diagonal.
                                           WalkCase{"up_and_right", {50, -40}, {1, -1}, false},
                                           WalkCase{"hidden_stick_down_left", {-70, 70}, {-1, 1}, true}),
                         test_cases::ByName());

TEST_F(TouchControlsTest, AFingerOnTheStickAndAnotherOnTheAttackButtonWorkTogether) {
    start();
    const Vec2 from = player()->position();
    down(0, {300, 400});
    drag(0, {220, 400});
    down(1, attack()->center());
    EXPECT_TRUE(held("move_left"));
    EXPECT_TRUE(held("attack"));
    EXPECT_EQ(stick()->touch_index(), 0);
    EXPECT_EQ(attack()->touch_index(), 1);
    frames(20);
    EXPECT_LT(player()->position().x, from.x - 50);
    // Each finger lets go of its own control only.
    up(1, attack()->center());
    EXPECT_FALSE(held("attack"));
    EXPECT_TRUE(held("move_left"));
    down(1, attack()->center());
    up(0, {220, 400});
    EXPECT_FALSE(any_move_held());
    EXPECT_TRUE(held("attack"));
}

TEST_F(TouchControlsTest, ATapOnAHudButtonWhileTheStickIsHeldWorksAndTheOpeningPanelLetsGo) {
    start();
    down(0, {300, 400});
    drag(0, {300, 480});
    down(1, attack()->center());
    ASSERT_TRUE(held("move_down"));
    tap(2, w().inventory);
    EXPECT_EQ(panel_name(), "InventoryPanel");
    EXPECT_TRUE(world.paused());
    EXPECT_FALSE(any_move_held());
    EXPECT_FALSE(held("attack"));
    EXPECT_FALSE(stick()->is_active());
    EXPECT_EQ(stick()->center(), Joystick::BASE_CENTER);
    // The attack button still counts its finger, though the action is let go of.
    EXPECT_TRUE(attack()->is_held());
    frames(10);
    EXPECT_FALSE(any_move_held());

    // Lifted and dragged under the panel: unseen.
    up(1, attack()->center());
    drag(0, {300, 300});
    EXPECT_TRUE(click(button_in(panel(), "关闭")));
    ASSERT_FALSE(world.paused());
    // The stick's finger must go down again; the old one steers nothing.
    drag(0, {300, 320});
    frames(5);
    EXPECT_FALSE(any_move_held());
    up(0, {300, 320});
    down(0, {300, 400});
    drag(0, {380, 400});
    EXPECT_TRUE(held("move_right"));
    // The attack finger lifted unseen is taken for a new press when it comes down again.
    down(1, attack()->center());
    EXPECT_TRUE(held("attack"));
}

TEST_F(TouchControlsTest, EveryWayAPanelOpensLetsGoOfTheStick) {
    struct Opener {
        const char* name;
        std::function<void()> open;
    };
    const std::vector<Opener> openers = {
        {"level-up", [&] { status().gain_exp(5); }},
        {"bag key", [&] { real->_toggle_inventory(); }},
        {"talent button", [&] { tap(5, w().talent); }},
        {"settings button", [&] { tap(5, w().settings); }},
    };
    start();
    for (const Opener& o : openers) {
        SCOPED_TRACE(o.name);
        down(0, {300, 400});
        drag(0, {240, 340});
        ASSERT_TRUE(held("move_left") && held("move_up"));
        o.open();
        ASSERT_TRUE(real->_modal_open());
        EXPECT_FALSE(any_move_held());
        EXPECT_FALSE(stick()->is_active());
        up(0, {240, 340});
        real->modal_layer()->close();
    }
}

TEST_F(TouchControlsTest, ATapOnTheSettingsButtonGrabsTheStickForTheTapWithoutMoving) {
    start();
    const Vec2 at = centre_of(w().settings);
    ASSERT_LT(at.x, World::SCREEN_SIZE.x * 0.5f);
    down(0, at);
    EXPECT_TRUE(stick()->is_active());
    EXPECT_EQ(stick()->center(), at);
    EXPECT_EQ(stick()->dir(), Vec2());
    EXPECT_FALSE(any_move_held());
    up(0, at);
    EXPECT_EQ(panel_name(), "SettingsPanel");
    EXPECT_FALSE(stick()->is_active());
    // Under the panel a press in the left half reaches the stick no more.
    down(1, {300, 600});
    EXPECT_FALSE(stick()->is_active());
}

TEST_F(TouchControlsTest, TheControlsStayThroughAWorldChange) {
    start();
    Joystick* before = stick();
    AttackButton* button = attack();
    main_node()->_switch_world([m = main_node()] {
        auto camp = std::make_unique<Camp>();
        camp->set_position(Main::CAMP_START);
        m->add(std::move(camp));
        m->_build_home_world();
    });
    frames(1);
    EXPECT_EQ(stick(), before);
    EXPECT_EQ(attack(), button);
    down(0, {300, 400});
    drag(0, {300, 300});
    EXPECT_TRUE(held("move_up"));
}

}  // namespace
}  // namespace eh::game::testing
