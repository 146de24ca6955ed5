/*
 * Feeds hand-built events into an Input and checks what it reports for named actions: held, just
 * pressed, just released, and a strength from 0 to 1. State builds up from statement to statement
 * within a case, so the order of events matters, and end_frame() closes the frame that the "just"
 * queries refer to. Binding edits, presses made from code and per-pad releases act on that same
 * state, which is why many cases mix them with events. The closing cases need no Input and check
 * free functions on events and key names.
 */
#include "engine/input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace eh {
namespace {

// GoogleTest builds a new fixture object for each test, so nothing held in one case leaks into the
// next. The binding counts and list positions checked below build on this set-up: "move_left"
// begins with two keys and "attack" with one mouse button.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        in.add_action("move_left");
        in.action_add_binding("move_left", Binding::of(Key::A));
        in.action_add_binding("move_left", Binding::of(Key::Left));
        in.add_action("attack");
        in.action_add_binding("attack", Binding::of(MouseButton::Left));
    }
    // The last KeyEvent field marks a key echo. It is fixed to false here, so a test that needs an
    // echo has to build the event itself.
    void key(Key k, bool down) { in.handle_event(KeyEvent{k, down, false}); }
    void pad(GamepadButton b, bool down, int32_t device = 0) {
        in.handle_event(GamepadButtonEvent{device, b, down});
    }
    void axis(GamepadAxis a, float value, int32_t device = 0) {
        in.handle_event(GamepadAxisEvent{device, a, value});
    }
    Input in;
};

TEST_F(InputTest, ActionHeldUntilEveryBoundKeyIsReleased) {
    key(Key::A, true);
    key(Key::Left, true);
    // One of two held keys goes up. The action has to stay at full strength, so a single pressed
    // flag cleared by any release would not do.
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
    // Ending the frame drops the just-pressed mark but leaves the hold itself, as the next two
    // checks show.
    in.end_frame();
    EXPECT_FALSE(in.is_action_just_pressed("move_left"));
    EXPECT_TRUE(in.is_action_pressed("move_left"));
    // A tap inside one frame still counts as a press of that frame.
    key(Key::A, false);
    // Closes the frame of the release, so the press and release that follow fall together in a
    // fresh frame and the mark can only come from that tap.
    in.end_frame();
    key(Key::A, true);
    key(Key::A, false);
    EXPECT_TRUE(in.is_action_just_pressed("move_left"));
    EXPECT_FALSE(in.is_action_pressed("move_left"));
}

TEST_F(InputTest, CodePressesAndReleaseAll) {
    in.action_press("attack");
    EXPECT_TRUE(in.is_action_pressed("attack"));
    // "attack" is now held twice, by code and by the mouse button. release_all() has to drop both
    // kinds of hold for the next check to pass.
    in.handle_event(MouseButtonEvent{MouseButton::Left, true, {5, 5}});
    in.release_all();
    EXPECT_FALSE(in.is_action_pressed("attack"));
    // Asking about an unknown action answers false, and the press below must not create the action
    // as a side effect.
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
    // The position is the first pair as given; the second pair is not added to it.
    in.handle_event(MouseMotionEvent{{300, 200}, {1, 1}, false});
    EXPECT_EQ(in.mouse_position(), Vec2(300, 200));
}

// ---------------------------------------------------------------------------------------------
// Replacing bindings

TEST_F(InputTest, ErasingAHeldBindingLetsGoOfTheAction) {
    key(Key::A, true);
    key(Key::Left, true);
    in.end_frame();
    // Erasing a binding whose input is down ends that input's hold on the action, although no
    // key-up event has arrived.
    in.action_erase_binding("move_left", Binding::of(Key::A));
    EXPECT_TRUE(in.is_action_pressed("move_left")) << "Left still holds it";
    in.action_erase_binding("move_left", Binding::of(Key::Left));
    EXPECT_FALSE(in.is_action_pressed("move_left"));
    // Losing the last hold through an erase counts as a release in this frame, just as a key going
    // up would.
    EXPECT_TRUE(in.is_action_just_released("move_left"));
    EXPECT_TRUE(in.bindings("move_left").empty());
    // The keys' own releases, and later presses, no longer reach it.
    key(Key::A, false);
    key(Key::A, true);
    EXPECT_FALSE(in.is_action_pressed("move_left"));
    // Key state is kept apart from actions, so the key still reads as down with no binding left on
    // "move_left".
    EXPECT_TRUE(in.is_key_pressed(Key::A));
}

TEST_F(InputTest, SetBindingsKeepsInputsThatStayAndDropsTheRest) {
    key(Key::A, true);
    key(Key::Left, true);
    key(Key::J, true);  // down before it is bound
    // Covers three outcomes in one call: Left is in both sets and keeps its hold, A is dropped
    // together with its hold, and J and DPadLeft are new and begin without one, even though J is
    // already down.
    in.action_set_bindings(
        "move_left", {Binding::of(Key::Left), Binding::of(Key::J), Binding::of(GamepadButton::DPadLeft)});
    EXPECT_EQ(in.bindings("move_left"), (std::vector<Binding>{Binding::of(Key::Left), Binding::of(Key::J),
                                                              Binding::of(GamepadButton::DPadLeft)}));
    EXPECT_TRUE(in.is_action_pressed("move_left")) << "Left stayed bound and held";
    // A and J are both still physically down here. The action lets go all the same, so holds must
    // not be worked out again from raw key state when bindings change.
    key(Key::Left, false);
    EXPECT_FALSE(in.is_action_pressed("move_left")) << "A was dropped, J counts from its next press";
    key(Key::J, false);
    key(Key::J, true);
    EXPECT_TRUE(in.is_action_pressed("move_left"));
    // J goes up first so that the pad button alone can account for the next check.
    key(Key::J, false);
    pad(GamepadButton::DPadLeft, true);
    EXPECT_TRUE(in.is_action_pressed("move_left"));
    // One input is bound once, even when the new set names it twice.
    in.action_set_bindings("attack", {Binding::of(Key::Space), Binding::of(Key::Space)});
    // Comparing the whole list also shows that the mouse button bound in SetUp is gone: the call
    // replaces bindings and does not append.
    EXPECT_EQ(in.bindings("attack"), std::vector<Binding>{Binding::of(Key::Space)});
}

TEST_F(InputTest, CodePressesOutliveTheirBindings) {
    in.action_press("move_left", 0.5f);
    key(Key::A, true);
    // Two holds exist at this point, code at 0.5 and key A at full strength. Only the key's hold
    // goes with its binding, so the strength falls to 0.5, not to 0.
    in.action_erase_bindings("move_left");
    EXPECT_TRUE(in.is_action_pressed("move_left"));
    EXPECT_FLOAT_EQ(in.get_action_strength("move_left"), 0.5f);
    in.action_release("move_left");
    EXPECT_FALSE(in.is_action_pressed("move_left"));
    // An action with no bindings left still exists and can be pressed from code.
    in.action_press("move_left");
    EXPECT_TRUE(in.is_action_pressed("move_left"));
    // Unknown actions are left alone.
    in.action_erase_bindings("missing");
    in.action_set_bindings("missing", {Binding::of(Key::A)});
    EXPECT_FALSE(in.has_action("missing"));
}

TEST_F(InputTest, AnAxisHalfIsOneBindingWhateverItsDeadZone) {
    in.action_add_binding("move_left", Binding::of(GamepadAxis::LeftX, -1, 0.2f));
    // Axis and sign identify the binding, so this one takes over the slot of the line above and
    // only its dead zone changes. With the two keys and the positive half added next, the list has
    // 4 entries, and this half stays at index 2.
    in.action_add_binding("move_left", Binding::of(GamepadAxis::LeftX, -1, 0.5f));  // replaces it
    in.action_add_binding("move_left", Binding::of(GamepadAxis::LeftX, +1, 0.2f));  // the other half
    const auto b = in.bindings("move_left");
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[2], Binding::of(GamepadAxis::LeftX, -1, 0.5f));
    EXPECT_EQ(b[3], Binding::of(GamepadAxis::LeftX, +1, 0.2f));
    axis(GamepadAxis::LeftX, -0.8f);
    EXPECT_TRUE(in.is_action_pressed("move_left"));
    // No dead zone is named here, yet the entry with 0.5 is found and removed while the positive
    // half stays, taking the count from 4 to 3.
    in.action_erase_binding("move_left", Binding::of(GamepadAxis::LeftX, -1));
    EXPECT_FALSE(in.is_action_pressed("move_left"));
    EXPECT_EQ(in.bindings("move_left").size(), 3u);
}

// ---------------------------------------------------------------------------------------------
// Gamepads

struct AxisCase {
    const char* name;
    GamepadAxis axis;
    int sign;
    // The dead zone and raw axis value are inputs; strength is the expected result.
    float dead_zone, value, strength;
};

TEST_F(InputTest, AxisStrengthGrowsBeyondTheDeadZone) {
    // Expected strengths follow (value * sign - dead_zone) / (1 - dead_zone), held within 0 to 1.
    // For "half_way_beyond" that is (0.625 - 0.25) / 0.75 = 0.5, and for "trigger" (0.55 - 0.1) /
    // 0.9 = 0.5. A negative dead zone counts as 0. A dead zone of 1 would divide by zero and NaN
    // has no order, so both must come out as 0.
    const AxisCase cases[] = {
        {"rest", GamepadAxis::LeftX, +1, 0.25f, 0.0f, 0.0f},
        {"at_dead_zone", GamepadAxis::LeftX, +1, 0.25f, 0.25f, 0.0f},
        {"half_way_beyond", GamepadAxis::LeftX, +1, 0.25f, 0.625f, 0.5f},
        {"full", GamepadAxis::LeftX, +1, 0.25f, 1.0f, 1.0f},
        {"past_full", GamepadAxis::LeftX, +1, 0.25f, 1.5f, 1.0f},
        {"other_half", GamepadAxis::LeftX, +1, 0.25f, -1.0f, 0.0f},
        {"negative_half", GamepadAxis::LeftY, -1, 0.25f, -0.625f, 0.5f},
        {"negative_half_pushed_positive", GamepadAxis::LeftY, -1, 0.25f, 0.9f, 0.0f},
        {"no_dead_zone", GamepadAxis::RightX, -1, 0.0f, -0.1f, 0.1f},
        {"negative_dead_zone_is_none", GamepadAxis::RightX, +1, -0.5f, 0.3f, 0.3f},
        {"dead_zone_covers_all", GamepadAxis::RightY, +1, 1.0f, 1.0f, 0.0f},
        {"trigger", GamepadAxis::TriggerRight, +1, 0.1f, 0.55f, 0.5f},
        {"not_a_number", GamepadAxis::LeftX, +1, 0.25f, std::nanf(""), 0.0f},
    };
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own Input, so no axis value or binding carries over from the row
        // before.
        Input pad_in;
        pad_in.add_action("go");
        pad_in.action_add_binding("go", Binding::of(c.axis, c.sign, c.dead_zone));
        pad_in.handle_event(GamepadAxisEvent{0, c.axis, c.value});
        EXPECT_NEAR(pad_in.get_action_strength("go"), c.strength, 1e-5f);
        // Pressed means a strength above 0, so a value exactly at the dead zone does not press the
        // action.
        EXPECT_EQ(pad_in.is_action_pressed("go"), c.strength > 0);
        // Another axis never moves it.
        const GamepadAxis other = c.axis == GamepadAxis::LeftX ? GamepadAxis::LeftY : GamepadAxis::LeftX;
        pad_in.handle_event(GamepadAxisEvent{0, other, 0.0f});
        EXPECT_EQ(pad_in.is_action_pressed("go"), c.strength > 0);
    }
}

TEST_F(InputTest, SwingingAStickAcrossTheCentreSwapsTheHalves) {
    in.add_action("move_right");
    in.action_add_binding("move_left", Binding::of(GamepadAxis::LeftX, -1));
    in.action_add_binding("move_right", Binding::of(GamepadAxis::LeftX, +1));
    axis(GamepadAxis::LeftX, -0.9f);
    EXPECT_TRUE(in.is_action_pressed("move_left"));
    EXPECT_FALSE(in.is_action_pressed("move_right"));
    in.end_frame();
    // This single event has to do two things: release the negative half and press the positive
    // one.
    axis(GamepadAxis::LeftX, 0.9f);  // no event in between at the centre
    EXPECT_FALSE(in.is_action_pressed("move_left"));
    EXPECT_TRUE(in.is_action_just_released("move_left"));
    EXPECT_TRUE(in.is_action_just_pressed("move_right"));
}

TEST_F(InputTest, AnalogAndDigitalTogetherGiveTheStrongerStrength) {
    // With a dead zone of 0 the strength equals the size of the push, which keeps the numbers
    // below simple.
    in.action_add_binding("move_left", Binding::of(GamepadAxis::LeftX, -1, 0.0f));
    axis(GamepadAxis::LeftX, -0.4f);
    EXPECT_NEAR(in.get_action_strength("move_left"), 0.4f, 1e-5f);
    key(Key::A, true);
    EXPECT_FLOAT_EQ(in.get_action_strength("move_left"), 1.0f);
    key(Key::A, false);
    EXPECT_NEAR(in.get_action_strength("move_left"), 0.4f, 1e-5f);
    // The strongest hold wins: the larger of 0.4 and 0.7 is 0.7. Adding them up would give more
    // than 1.
    in.action_press("move_left", 0.7f);
    EXPECT_NEAR(in.get_action_strength("move_left"), 0.7f, 1e-5f);
}

TEST_F(InputTest, GamepadButtonsPressActionsPerPad) {
    in.action_add_binding("attack", Binding::of(GamepadButton::A));
    pad(GamepadButton::B, true);
    EXPECT_FALSE(in.is_action_pressed("attack"));
    // The binding names no pad, so the same button on pads 1 and 2 matches it. Each pad's hold is
    // tracked separately, and releasing one must not end the other.
    pad(GamepadButton::A, true, 1);
    pad(GamepadButton::A, true, 2);
    EXPECT_TRUE(in.is_action_pressed("attack"));
    EXPECT_FLOAT_EQ(in.get_action_strength("attack"), 1.0f);
    pad(GamepadButton::A, false, 1);
    EXPECT_TRUE(in.is_action_pressed("attack")) << "the second pad still holds it";
    // An unplugged pad lets go of its buttons and axes, not of the mouse.
    in.handle_event(MouseButtonEvent{MouseButton::Left, true, {5, 5}});
    // Pad 2 had the last pad hold, so from here only the mouse button keeps the action pressed.
    in.release_device(2);
    EXPECT_TRUE(in.is_action_pressed("attack"));
    in.handle_event(MouseButtonEvent{MouseButton::Left, false, {5, 5}});
    EXPECT_FALSE(in.is_action_pressed("attack"));
}

TEST_F(InputTest, JustPressedForPadButtonsAndAxes) {
    in.action_add_binding("attack", Binding::of(GamepadButton::RightShoulder));
    in.action_add_binding("move_left", Binding::of(GamepadAxis::LeftX, -1));
    pad(GamepadButton::RightShoulder, true);
    axis(GamepadAxis::LeftX, -0.5f);
    EXPECT_TRUE(in.is_action_just_pressed("attack"));
    EXPECT_TRUE(in.is_action_just_pressed("move_left"));
    in.end_frame();
    // Pushing further is no new press; drifting back into the dead zone is a release.
    axis(GamepadAxis::LeftX, -1.0f);
    // The mark comes from crossing from unpressed to pressed, not from each axis event that
    // arrives while the half is held.
    EXPECT_FALSE(in.is_action_just_pressed("move_left"));
    EXPECT_FLOAT_EQ(in.get_action_strength("move_left"), 1.0f);
    in.end_frame();
    axis(GamepadAxis::LeftX, -0.1f);
    EXPECT_TRUE(in.is_action_just_released("move_left"));
    // A tap inside one frame still counts.
    pad(GamepadButton::RightShoulder, false);
    in.end_frame();
    pad(GamepadButton::RightShoulder, true);
    pad(GamepadButton::RightShoulder, false);
    EXPECT_TRUE(in.is_action_just_pressed("attack"));
    EXPECT_FALSE(in.is_action_pressed("attack"));
}

TEST_F(InputTest, PressEventsOfAnActionAreTheDownsOfItsBindings) {
    // The button and axis are bound so that the rows for "pad button up" and "an axis is no press"
    // are refused for the kind of event, not for lack of a binding.
    in.action_add_binding("attack", Binding::of(GamepadButton::Start));
    in.action_add_binding("attack", Binding::of(GamepadAxis::LeftX, 1));
    struct Row {
        const char* what;
        std::string_view action;
        InputEvent ev;
        bool press;
    };
    const Row rows[] = {
        {"bound key down", "move_left", KeyEvent{Key::A, true, false}, true},
        {"second bound key", "move_left", KeyEvent{Key::Left, true, false}, true},
        {"key up", "move_left", KeyEvent{Key::A, false, false}, false},
        {"key echo", "move_left", KeyEvent{Key::A, true, true}, false},
        {"other key", "move_left", KeyEvent{Key::D, true, false}, false},
        {"bound mouse button", "attack", MouseButtonEvent{MouseButton::Left, true, {1, 1}}, true},
        {"other mouse button", "attack", MouseButtonEvent{MouseButton::Right, true, {1, 1}}, false},
        {"bound pad button", "attack", GamepadButtonEvent{3, GamepadButton::Start, true}, true},
        {"pad button up", "attack", GamepadButtonEvent{3, GamepadButton::Start, false}, false},
        {"an axis is no press", "attack", GamepadAxisEvent{0, GamepadAxis::LeftX, 1.0f}, false},
        {"unknown action", "jump", KeyEvent{Key::A, true, false}, false},
    };
    // Events go straight to the query and never through handle_event(), so the answer rests on the
    // event and the bindings alone, and the rows cannot affect each other.
    for (const Row& r : rows) EXPECT_EQ(in.is_action_press_event(r.action, r.ev), r.press) << r.what;
}

TEST(InputEvents, GamepadEventsHaveNoPosition) {
    const InputEvent events[] = {GamepadButtonEvent{0, GamepadButton::A, true},
                                 GamepadAxisEvent{0, GamepadAxis::LeftX, 1.0f},
                                 KeyEvent{Key::A, true, false}};
    for (const InputEvent& ev : events) {
        EXPECT_EQ(event_position(ev), std::nullopt);
        // False even for the pad button and key that go down, so this is a narrower question than
        // is_action_press_event(), which accepts both when they are bound.
        EXPECT_FALSE(is_press_event(ev));
    }
    EXPECT_EQ(event_position(WheelEvent{{3, 4}, 1}), (Vec2{3, 4}));
}

TEST(KeyNames, EveryKeyHasOneNameThatReadsBack) {
    // Holds views, not copies, so the text returned by key_name() must outlive the loop.
    std::vector<std::string_view> seen;
    // Walks the enumerators by number, which relies on the values from 1 up to Count having no
    // gaps. Unknown and Count are left out because their names are empty, as checked after the
    // loop.
    for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
        const auto key = static_cast<Key>(i);
        const std::string_view name = key_name(key);
        SCOPED_TRACE(std::string(name));
        ASSERT_FALSE(name.empty());
        // Lists of names are split at commas and trimmed of blanks.
        EXPECT_EQ(name.find_first_of(", \t"), std::string_view::npos);
        EXPECT_EQ(key_from_name(name), key);
        EXPECT_EQ(std::find(seen.begin(), seen.end(), name), seen.end());
        seen.push_back(name);
    }
    EXPECT_EQ(key_name(Key::Unknown), "");
    EXPECT_EQ(key_name(Key::Count), "");
}

TEST(KeyNames, NamesReadWhateverTheirCaseAndNothingElseReads) {
    // The whole text must match, ignoring case: a leading blank or a comma list is refused, not
    // trimmed or split. Names can differ from enumerators, so "0" reads as Num0 while "Num0" reads
    // as nothing.
    const std::pair<std::string_view, std::optional<Key>> cases[] = {
        {"W", Key::W},
        {"w", Key::W},
        {"space", Key::Space},
        {"F11", Key::F11},
        {"f1", Key::F1},
        {"0", Key::Num0},
        {"up", Key::Up},
        {"LEFTSHIFT", Key::LeftShift},
        {"Comma", Key::Comma},
        {"", std::nullopt},
        {" W", std::nullopt},
        {"W,Up", std::nullopt},
        {"Num0", std::nullopt},
        {"F13", std::nullopt},
        {"Unknown", std::nullopt},
        {"\xe4\xb8\x8a", std::nullopt},
    };
    for (const auto& [name, key] : cases) EXPECT_EQ(key_from_name(name), key) << name;
}

}  // namespace
}  // namespace eh
