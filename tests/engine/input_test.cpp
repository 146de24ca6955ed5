#include "engine/input.h"

#include <gtest/gtest.h>

namespace eh {
namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        in.add_action("move_left");
        in.action_add_binding("move_left", Binding::of(Key::A));
        in.action_add_binding("move_left", Binding::of(Key::Left));
        in.add_action("attack");
        in.action_add_binding("attack", Binding::of(MouseButton::Left));
    }
    void key(Key k, bool down) { in.handle_event(KeyEvent{k, down, false}); }
    Input in;
};

TEST_F(InputTest, ActionHeldUntilEveryBoundKeyIsReleased) {
    key(Key::A, true);
    key(Key::Left, true);
    key(Key::A, false);
    EXPECT_TRUE(in.is_action_pressed("move_left"));
    EXPECT_FLOAT_EQ(in.get_action_strength("move_left"), 1.0f);
    key(Key::Left, false);
    EXPECT_FALSE(in.is_action_pressed("move_left"));
    EXPECT_FLOAT_EQ(in.get_action_strength("move_left"), 0.0f);
}

TEST_F(InputTest, JustPressedLastsForTheFrameOfThePress) {
    key(Key::A, true);
    EXPECT_TRUE(in.is_action_just_pressed("move_left"));
    in.end_frame();
    EXPECT_FALSE(in.is_action_just_pressed("move_left"));
    EXPECT_TRUE(in.is_action_pressed("move_left"));
    // A tap inside one frame still counts as a press of that frame.
    key(Key::A, false);
    in.end_frame();
    key(Key::A, true);
    key(Key::A, false);
    EXPECT_TRUE(in.is_action_just_pressed("move_left"));
    EXPECT_FALSE(in.is_action_pressed("move_left"));
}

TEST_F(InputTest, CodePressesAndReleaseAll) {
    in.action_press("attack");
    EXPECT_TRUE(in.is_action_pressed("attack"));
    in.handle_event(MouseButtonEvent{MouseButton::Left, true, {5, 5}});
    in.release_all();
    EXPECT_FALSE(in.is_action_pressed("attack"));
    EXPECT_FALSE(in.is_action_pressed("missing"));
    in.action_press("missing");  // unknown actions are ignored
    EXPECT_FALSE(in.has_action("missing"));
}

TEST_F(InputTest, ExistingActionKeepsItsBindings) {
    in.add_action("move_left");  // already there: unchanged
    EXPECT_EQ(in.bindings("move_left").size(), 2u);
    in.action_add_binding("move_left", Binding::of(Key::A));  // no duplicates
    EXPECT_EQ(in.bindings("move_left").size(), 2u);
}

TEST_F(InputTest, KeyEchoesAreIgnoredAndMousePositionTracked) {
    in.handle_event(KeyEvent{Key::A, true, true});
    EXPECT_FALSE(in.is_action_pressed("move_left"));
    in.handle_event(MouseMotionEvent{{300, 200}, {1, 1}, false});
    EXPECT_EQ(in.mouse_position(), Vec2(300, 200));
}

}  // namespace
}  // namespace eh
