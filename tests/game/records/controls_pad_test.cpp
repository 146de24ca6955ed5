#include "game/records/controls.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace eh::game {
namespace {

std::set<std::string> held(const Input& in) {
    std::set<std::string> out;
    for (const std::string& a : in.actions())
        if (in.is_action_pressed(a)) out.insert(a);
    return out;
}

TEST(Controls, APadWalksAttacksAndOpensThroughTheDefaultBindings) {
    struct Case {
        const char* what;
        InputEvent event;
        std::set<std::string> held;
    };
    using B = GamepadButton;
    using A = GamepadAxis;
    const std::vector<Case> cases = {
        {"d-pad left", GamepadButtonEvent{1, B::DPadLeft, true}, {"move_left"}},
        {"d-pad down", GamepadButtonEvent{1, B::DPadDown, true}, {"move_down"}},
        {"stick full left", GamepadAxisEvent{1, A::LeftX, -1.0f}, {"move_left"}},
        {"stick up", GamepadAxisEvent{1, A::LeftY, -0.7f}, {"move_up"}},
        {"stick right past the dead zone", GamepadAxisEvent{1, A::LeftX, 0.3f}, {"move_right"}},
        {"stick drifting inside the dead zone", GamepadAxisEvent{1, A::LeftX, 0.2f}, {}},
        {"stick drifting down", GamepadAxisEvent{1, A::LeftY, Binding::DEFAULT_DEAD_ZONE}, {}},
        {"the right stick walks nothing", GamepadAxisEvent{1, A::RightX, 1.0f}, {}},
        {"A", GamepadButtonEvent{1, B::A, true}, {"attack"}},
        {"X", GamepadButtonEvent{1, B::X, true}, {"toggle_inventory"}},
        {"Y", GamepadButtonEvent{1, B::Y, true}, {"toggle_talent"}},
        {"Start", GamepadButtonEvent{1, B::Start, true}, {"pause"}},
        {"B belongs to the panels", GamepadButtonEvent{1, B::B, true}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Input in;
        ensure_actions(in);
        in.handle_event(c.event);
        EXPECT_EQ(held(in), c.held);
    }
}

TEST(Controls, APadRemovedLetsGoOfWhatItHeldAndOfNothingElse) {
    Input in;
    ensure_actions(in);
    in.handle_event(GamepadAxisEvent{3, GamepadAxis::LeftX, -0.9f});
    in.handle_event(GamepadButtonEvent{3, GamepadButton::A, true});
    in.handle_event(GamepadButtonEvent{4, GamepadButton::DPadUp, true});
    in.handle_event(KeyEvent{Key::D, true, false});
    ASSERT_EQ(held(in), (std::set<std::string>{"move_left", "attack", "move_up", "move_right"}));
    in.release_device(3);
    EXPECT_EQ(held(in), (std::set<std::string>{"move_up", "move_right"}));
    EXPECT_TRUE(in.is_action_just_released("move_left"));
}

TEST(Controls, TheLastDeviceUsedIsAPadOnlyForARealPush) {
    struct Case {
        const char* what;
        InputEvent event;
        bool pad;
    };
    const std::vector<Case> cases = {
        {"a pad button", GamepadButtonEvent{1, GamepadButton::Y, true}, true},
        {"a stick pushed", GamepadAxisEvent{1, GamepadAxis::RightY, -0.6f}, true},
        {"a stick drifting", GamepadAxisEvent{1, GamepadAxis::LeftX, 0.1f}, false},
        {"a pad button let go", GamepadButtonEvent{1, GamepadButton::Y, false}, false},
        {"a key", KeyEvent{Key::W, true, false}, false},
        {"a click", MouseButtonEvent{MouseButton::Left, true, {}}, false},
        {"a touch", TouchEvent{0, true, {}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool before : {false, true}) {
            Input in;
            if (before) in.handle_event(GamepadButtonEvent{1, GamepadButton::A, true});
            in.handle_event(c.event);
            // What does not count leaves the last device as it was, except a key, click or touch.
            const bool desktop = !std::holds_alternative<GamepadButtonEvent>(c.event) &&
                                 !std::holds_alternative<GamepadAxisEvent>(c.event);
            EXPECT_EQ(in.gamepad_last_used(), c.pad || (before && !desktop));
        }
    }
}

}  // namespace
}  // namespace eh::game
