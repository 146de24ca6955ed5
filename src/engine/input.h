#pragma once
// Input events and named actions. Keys are physical positions; the platform translates its own codes.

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

enum class MouseButton : uint8_t { Left = 1, Middle = 2, Right = 3 };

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

using InputEvent =
    std::variant<KeyEvent, MouseButtonEvent, MouseMotionEvent, TouchEvent, DragEvent, WheelEvent>;

// Screen position of a pointer event; none for keys.
std::optional<Vec2> event_position(const InputEvent& ev);
// Mouse-button or touch press (not release) at a position.
bool is_press_event(const InputEvent& ev);

struct Binding {
    enum class Type : uint8_t { Key, Mouse } type = Type::Key;
    Key key = Key::Unknown;
    MouseButton button = MouseButton::Left;
    bool operator==(const Binding&) const = default;
    static Binding of(Key k) { return {Type::Key, k, MouseButton::Left}; }
    static Binding of(MouseButton b) { return {Type::Mouse, Key::Unknown, b}; }
};

// Named actions with their bindings and live state. Frame-based "just pressed":
// a press counts for the frame during which it happened.
class Input {
public:
    bool has_action(std::string_view name) const;
    void add_action(std::string_view name);
    void action_add_binding(std::string_view name, Binding binding);
    std::vector<Binding> bindings(std::string_view name) const;
    std::vector<std::string> actions() const;

    void action_press(std::string_view name, float strength = 1.0f);
    void action_release(std::string_view name);
    bool is_action_pressed(std::string_view name) const;
    bool is_action_just_pressed(std::string_view name) const;
    bool is_action_just_released(std::string_view name) const;
    float get_action_strength(std::string_view name) const;
    // Releases every action held by code (touch controls) and by devices.
    void release_all();

    bool is_key_pressed(Key key) const;
    Vec2 mouse_position() const { return _mouse_position; }

    // Called by the world for every event, before anything may consume it.
    void handle_event(const InputEvent& ev);
    // Called by the world once a frame has been processed.
    void end_frame() { ++_frame; }
    uint64_t frame() const { return _frame; }

private:
    struct Action {
        std::string name;
        std::vector<Binding> bindings;
        std::vector<Binding> held;  // devices holding it
        float code_strength = 0;    // strength pressed from code
        bool pressed = false;
        uint64_t pressed_frame = UINT64_MAX;
        uint64_t released_frame = UINT64_MAX;
    };
    Action* _find(std::string_view name);
    const Action* _find(std::string_view name) const;
    void _refresh(Action& a);
    void _device(Binding b, bool down);

    std::vector<Action> _actions;
    bool _keys[static_cast<size_t>(Key::Count)] = {};
    Vec2 _mouse_position;
    uint64_t _frame = 0;
};

}  // namespace eh
