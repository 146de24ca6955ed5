#pragma once
// Input events and named actions. Keys are physical positions; the platform translates its own codes.
// Gamepads are named after the standard controller layout, whatever the pad prints on its buttons.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/math.h"

namespace eh {

enum class Key : uint16_t {
    Unknown = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Space,
    Enter,
    Escape,
    Tab,
    Backspace,
    Delete,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    Left,
    Right,
    Up,
    Down,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    Minus,
    Equals,
    LeftBracket,
    RightBracket,
    Backslash,
    Semicolon,
    Apostrophe,
    Grave,
    Comma,
    Period,
    Slash,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

// Stable names for the settings file: "A".."Z", "0".."9", "F1".."F12", and the enum's own words for
// the rest ("Space", "Enter", "LeftShift", "Comma"), none with a comma or a blank, so a list of them
// reads back. Empty for Unknown and Count.
std::string_view key_name(Key key);
// Case-insensitive; nothing for a name of no key.
std::optional<Key> key_from_name(std::string_view name);

enum class MouseButton : uint8_t { Left = 1, Middle = 2, Right = 3 };

enum class GamepadButton : uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count
};

// Sticks read -1..1 (right and down are positive); triggers read 0..1.
enum class GamepadAxis : uint8_t { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

struct KeyEvent {
    Key key = Key::Unknown;
    bool pressed = false;
    bool echo = false;
};
// Positions of pointer events are logical screen coordinates (1280 x 720).
struct MouseButtonEvent {
    MouseButton button = MouseButton::Left;
    bool pressed = false;
    Vec2 position;
};
struct MouseMotionEvent {
    Vec2 position;
    Vec2 relative;
    bool left_held = false;
};
struct TouchEvent {
    int index = 0;
    bool pressed = false;
    Vec2 position;
};
struct DragEvent {
    int index = 0;
    Vec2 position;
    Vec2 relative;
};
struct WheelEvent {
    Vec2 position;
    float delta = 0;  // positive scrolls up
};

// `device` tells pads apart, so two of them do not release each other's inputs.
struct GamepadButtonEvent {
    int32_t device = 0;
    GamepadButton button = GamepadButton::A;
    bool pressed = false;
};
struct GamepadAxisEvent {
    int32_t device = 0;
    GamepadAxis axis = GamepadAxis::LeftX;
    float value = 0;
};

using InputEvent = std::variant<KeyEvent, MouseButtonEvent, MouseMotionEvent, TouchEvent, DragEvent,
                                WheelEvent, GamepadButtonEvent, GamepadAxisEvent>;

// Screen position of a pointer event; none for keys and gamepads.
std::optional<Vec2> event_position(const InputEvent& ev);
// Mouse-button or touch press (not release) at a position.
bool is_press_event(const InputEvent& ev);

// One physical input that can hold an action. Only the fields of its type mean anything.
struct Binding {
    static constexpr float DEFAULT_DEAD_ZONE = 0.25f;

    enum class Type : uint8_t { Key, Mouse, GamepadButton, GamepadAxis } type = Type::Key;
    Key key = Key::Unknown;
    MouseButton button = MouseButton::Left;
    GamepadButton pad_button = GamepadButton::A;
    GamepadAxis axis = GamepadAxis::LeftX;
    int8_t axis_sign = 1;  // which half of the axis: +1 or -1
    // Deflection up to this holds nothing; beyond it strength rises from 0 to 1 at full deflection.
    float dead_zone = 0;

    bool operator==(const Binding&) const = default;
    // The same key, button or axis half, whatever the dead zone.
    bool same_input(const Binding& other) const;
    // Strength an axis value gives this binding (0 for other types).
    float axis_strength(float value) const;

    static Binding of(Key k) {
        Binding b;
        b.key = k;
        return b;
    }
    static Binding of(MouseButton m) {
        Binding b;
        b.type = Type::Mouse;
        b.button = m;
        return b;
    }
    static Binding of(GamepadButton p) {
        Binding b;
        b.type = Type::GamepadButton;
        b.pad_button = p;
        return b;
    }
    static Binding of(GamepadAxis a, int sign, float dead_zone = DEFAULT_DEAD_ZONE) {
        Binding b;
        b.type = Type::GamepadAxis;
        b.axis = a;
        b.axis_sign = sign < 0 ? -1 : 1;
        b.dead_zone = dead_zone;
        return b;
    }
};

// Named actions with their bindings and live state. Frame-based "just pressed":
// a press counts for the frame during which it happened.
class Input {
public:
    bool has_action(std::string_view name) const;
    void add_action(std::string_view name);
    // Bindings are told apart by their input: adding one already there replaces it (a new dead zone).
    void action_add_binding(std::string_view name, Binding binding);
    // Removing a binding lets go of what it held; presses from code stay.
    void action_erase_binding(std::string_view name, const Binding& binding);
    void action_erase_bindings(std::string_view name);
    // Inputs kept from the old set go on holding; new ones count from their next press.
    void action_set_bindings(std::string_view name, std::vector<Binding> bindings);
    std::vector<Binding> bindings(std::string_view name) const;
    std::vector<std::string> actions() const;

    void action_press(std::string_view name, float strength = 1.0f);
    void action_release(std::string_view name);
    bool is_action_pressed(std::string_view name) const;
    bool is_action_just_pressed(std::string_view name) const;
    bool is_action_just_released(std::string_view name) const;
    // A key, mouse or pad button going down (not an echo) that is bound to the action: for
    // handlers that must take the press before others see it.
    bool is_action_press_event(std::string_view name, const InputEvent& ev) const;
    float get_action_strength(std::string_view name) const;
    // Releases every action held by code (touch controls) and by devices.
    void release_all();
    // Lets go of what one pad holds (it was unplugged mid-press).
    void release_device(int32_t device);

    bool is_key_pressed(Key key) const;
    // A pad pressed a button or pushed a stick past the dead zone after the last key, click or
    // touch: the hints then name the pad's buttons and the panels show a focus.
    bool gamepad_last_used() const { return _gamepad_last; }
    Vec2 mouse_position() const { return _mouse_position; }
    // Where the last pointer event was, the mouse's or a finger's (touches never move the mouse);
    // none before the first.
    std::optional<Vec2> pointer_position() const { return _pointer_position; }
    // A finger of this index is on the screen. Seen for every event, so also for fingers lifted
    // while the world was paused; release_all forgets them all, as the platform does on focus loss.
    bool is_touch_down(int index) const;

    // Called by the world for every event, before anything may consume it.
    void handle_event(const InputEvent& ev);
    // Called by the world once a frame has been processed.
    void end_frame() { ++_frame; }
    uint64_t frame() const { return _frame; }

private:
    struct Held {
        Binding binding;
        int32_t device = 0;
        float strength = 0;
    };
    struct Action {
        std::string name;
        std::vector<Binding> bindings;
        std::vector<Held> held;   // devices holding it
        float code_strength = 0;  // strength pressed from code
        bool pressed = false;
        uint64_t pressed_frame = UINT64_MAX;
        uint64_t released_frame = UINT64_MAX;
    };
    Action* _find(std::string_view name);
    const Action* _find(std::string_view name) const;
    void _refresh(Action& a);
    void _drop_unbound(Action& a);
    void _note_device(const InputEvent& ev);
    // `strength_of` gives the strength the event gives a binding, or nothing when it is not about it.
    template <class F>
    void _device(int32_t device, F strength_of);

    std::vector<Action> _actions;
    bool _keys[static_cast<size_t>(Key::Count)] = {};
    Vec2 _mouse_position;
    std::optional<Vec2> _pointer_position;
    std::vector<int> _touches_down;
    uint64_t _frame = 0;
    bool _gamepad_last = false;
};

}  // namespace eh
