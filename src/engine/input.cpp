/*
 * Turns raw input events into the live state of named actions. handle_event records pointer,
 * fingers, keys and the kind of device last used, then _device matches the event against the
 * bindings and edits each action's held list. _refresh folds that list and the strength pressed
 * from code into one pressed flag, and stamps the frame when the flag flips. The "just" queries
 * compare those stamps with _frame, so an edge lasts until end_frame. Queries about an unknown
 * action give false, zero or an empty list, and changes to one do nothing.
 */
#include "engine/input.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace eh {

std::optional<Vec2> event_position(const InputEvent& ev) {
    return std::visit(
        [](auto&& e) -> std::optional<Vec2> {
            // Decided per event type at compile time, so an event struct that gains a `position`
            // member is picked up without a change here.
            if constexpr (requires { e.position; })
                return e.position;
            else
                return std::nullopt;
        },
        ev);
}

bool is_press_event(const InputEvent& ev) {
    if (auto* m = std::get_if<MouseButtonEvent>(&ev)) return m->pressed;
    if (auto* t = std::get_if<TouchEvent>(&ev)) return t->pressed;
    return false;
}

namespace {
// In the enum's order, from A on; the table's length is checked against the enum below.
constexpr std::string_view KEY_NAMES[] = {
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "0",
    "1",
    "2",
    "3",
    "4",
    "5",
    "6",
    "7",
    "8",
    "9",
    "Space",
    "Enter",
    "Escape",
    "Tab",
    "Backspace",
    "Delete",
    "Insert",
    "Home",
    "End",
    "PageUp",
    "PageDown",
    "Left",
    "Right",
    "Up",
    "Down",
    "LeftShift",
    "RightShift",
    "LeftCtrl",
    "RightCtrl",
    "LeftAlt",
    "RightAlt",
    "Minus",
    "Equals",
    "LeftBracket",
    "RightBracket",
    "Backslash",
    "Semicolon",
    "Apostrophe",
    "Grave",
    "Comma",
    "Period",
    "Slash",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
};
// Unknown has no entry, so the key with value k has its name at k - 1. Only the length is checked;
// a name put in the wrong place would still compile.
static_assert(std::size(KEY_NAMES) == static_cast<size_t>(Key::Count) - 1, "one name per key");

bool same_letters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Folds ASCII letters only and ignores the locale, so names read the same on every system.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}
}  // namespace

std::string_view key_name(Key key) {
    const auto i = static_cast<size_t>(key);
    // Both ends need the guard: Unknown would index at -1, and Count would index one past the
    // table.
    if (key == Key::Unknown || i >= static_cast<size_t>(Key::Count)) return {};
    return KEY_NAMES[i - 1];
}

std::optional<Key> key_from_name(std::string_view name) {
    for (size_t i = 0; i < std::size(KEY_NAMES); ++i)
        if (same_letters(KEY_NAMES[i], name)) return static_cast<Key>(i + 1);
    return std::nullopt;
}

// Compares only the field that the type uses, so leftovers in the others cannot make two equal
// inputs look different.
bool Binding::same_input(const Binding& other) const {
    if (type != other.type) return false;
    switch (type) {
        case Type::Key:
            return key == other.key;
        case Type::Mouse:
            return button == other.button;
        case Type::GamepadButton:
            return pad_button == other.pad_button;
        case Type::GamepadAxis:
            return axis == other.axis && axis_sign == other.axis_sign;
    }
    return false;
}

float Binding::axis_strength(float value) const {
    if (type != Type::GamepadAxis || !std::isfinite(value)) return 0.0f;
    // The sign turns this binding's half positive and the clamp flattens the other half to 0. With
    // sign -1 and dead zone 0.25, a value of -0.625 gives (0.625 - 0.25) / 0.75 = 0.5, while
    // +0.625 gives 0.
    const float along = std::clamp(value * float(axis_sign), 0.0f, 1.0f);
    const float dz = dead_zone > 0 ? dead_zone : 0.0f;  // also for NaN
    // A dead zone of 1 or more holds nothing, so the division below is safe.
    if (along <= dz) return 0.0f;
    return std::clamp((along - dz) / (1.0f - dz), 0.0f, 1.0f);
}

// The pointer leads into _actions, so it is good only until an action is added.
Input::Action* Input::_find(std::string_view name) {
    for (auto& a : _actions)
        if (a.name == name) return &a;
    return nullptr;
}

const Input::Action* Input::_find(std::string_view name) const {
    for (auto& a : _actions)
        if (a.name == name) return &a;
    return nullptr;
}

bool Input::has_action(std::string_view name) const {
    return _find(name) != nullptr;
}

void Input::add_action(std::string_view name) {
    // Adding a name again keeps the bindings and state it already has.
    if (has_action(name)) return;
    Action a;
    a.name = std::string(name);
    _actions.push_back(std::move(a));
}

void Input::action_add_binding(std::string_view name, Binding binding) {
    Action* a = _find(name);
    if (!a) return;
    auto it = std::find_if(a->bindings.begin(), a->bindings.end(),
                           [&](const Binding& b) { return b.same_input(binding); });
    if (it == a->bindings.end())
        a->bindings.push_back(binding);
    else
        *it = binding;
}

void Input::action_erase_binding(std::string_view name, const Binding& binding) {
    Action* a = _find(name);
    if (!a) return;
    std::erase_if(a->bindings, [&](const Binding& b) { return b.same_input(binding); });
    _drop_unbound(*a);
}

void Input::action_erase_bindings(std::string_view name) {
    action_set_bindings(name, {});
}

// The list comes by value, so clearing the action's own bindings cannot empty the list being
// copied in. When an input occurs twice, the later entry wins but keeps the earlier one's place.
void Input::action_set_bindings(std::string_view name, std::vector<Binding> bindings) {
    Action* a = _find(name);
    if (!a) return;
    a->bindings.clear();
    // Through add, so that one input is bound once.
    for (const Binding& b : bindings) action_add_binding(name, b);
    // Runs only once the whole new set is in. Any earlier, an input present in both sets would be
    // let go, and a key still down would not count again until its next press.
    _drop_unbound(*a);
}

// With no bindings left, none_of is true for every entry, so all device holds go. The action may
// still stay pressed through code_strength.
void Input::_drop_unbound(Action& a) {
    std::erase_if(a.held, [&](const Held& h) {
        return std::none_of(a.bindings.begin(), a.bindings.end(),
                            [&](const Binding& b) { return b.same_input(h.binding); });
    });
    _refresh(a);
}

std::vector<Binding> Input::bindings(std::string_view name) const {
    const Action* a = _find(name);
    return a ? a->bindings : std::vector<Binding>{};
}

std::vector<std::string> Input::actions() const {
    std::vector<std::string> out;
    for (auto& a : _actions) out.push_back(a.name);
    return out;
}

// Stamps only changes of the combined state. With Space and Enter both bound, pressing Space in
// frame 10 stamps the press; Enter in frame 12 and letting go of Space change nothing; letting go
// of Enter in frame 20 stamps the release.
void Input::_refresh(Action& a) {
    const bool now = !a.held.empty() || a.code_strength > 0;
    if (now && !a.pressed) a.pressed_frame = _frame;
    if (!now && a.pressed) a.released_frame = _frame;
    a.pressed = now;
}

void Input::action_press(std::string_view name, float strength) {
    Action* a = _find(name);
    if (!a) return;
    // A strength of 0 or less ends the press from code, while devices keep their own hold.
    a->code_strength = std::clamp(strength, 0.0f, 1.0f);
    if (a->code_strength <= 0) a->code_strength = 0;
    _refresh(*a);
}

void Input::action_release(std::string_view name) {
    Action* a = _find(name);
    if (!a) return;
    a->code_strength = 0;
    // Drops device holds too. A key that is still down does not press the action again through its
    // echoes, since handle_event ignores those.
    a->held.clear();
    _refresh(*a);
}

bool Input::is_action_pressed(std::string_view name) const {
    const Action* a = _find(name);
    return a && a->pressed;
}

bool Input::is_action_just_pressed(std::string_view name) const {
    const Action* a = _find(name);
    // Does not ask whether the action is still pressed, so a tap that starts and ends within one
    // frame is seen as both just pressed and just released. The initial UINT64_MAX stamp keeps
    // frame 0 from matching.
    return a && a->pressed_frame == _frame;
}

bool Input::is_action_just_released(std::string_view name) const {
    const Action* a = _find(name);
    return a && a->released_frame == _frame;
}

float Input::get_action_strength(std::string_view name) const {
    const Action* a = _find(name);
    if (!a || !a->pressed) return 0.0f;
    float strength = a->code_strength;
    // The strongest source wins and nothing is added up: a key at 1.0 and a stick at 0.4 give 1.0.
    for (const Held& h : a->held) strength = std::max(strength, h.strength);
    return strength;
}

void Input::release_all() {
    for (auto& a : _actions) {
        a.held.clear();
        a.code_strength = 0;
        // Going through _refresh stamps the release, so is_action_just_released reports it in this
        // frame.
        _refresh(a);
    }
    std::fill(std::begin(_keys), std::end(_keys), false);
    _touches_down.clear();
}

bool Input::is_touch_down(int index) const {
    return std::find(_touches_down.begin(), _touches_down.end(), index) != _touches_down.end();
}

void Input::release_device(int32_t device) {
    for (auto& a : _actions) {
        const size_t before = a.held.size();
        std::erase_if(a.held, [&](const Held& h) {
            // Keyboard and mouse hold under device 0, a number a pad may have as well, so the type
            // must be tested along with the device.
            const bool pad = h.binding.type == Binding::Type::GamepadButton ||
                             h.binding.type == Binding::Type::GamepadAxis;
            return pad && h.device == device;
        });
        if (a.held.size() != before) _refresh(a);
    }
}

bool Input::is_key_pressed(Key key) const {
    // The key must be below Count, as it indexes the array directly. Unknown reads slot 0, which
    // handle_event leaves false.
    return _keys[static_cast<size_t>(key)];
}

// Releases do not switch the device, and neither does mouse motion or a drag.
void Input::_note_device(const InputEvent& ev) {
    if (auto* k = std::get_if<KeyEvent>(&ev)) {
        if (k->pressed) _gamepad_last = false;
    } else if (is_press_event(ev) || std::holds_alternative<WheelEvent>(ev)) {
        _gamepad_last = false;
    } else if (auto* pb = std::get_if<GamepadButtonEvent>(&ev)) {
        if (pb->pressed) _gamepad_last = true;
    } else if (auto* pa = std::get_if<GamepadAxisEvent>(&ev)) {
        // A resting stick drifts a little; only a real push counts.
        if (std::fabs(pa->value) > Binding::DEFAULT_DEAD_ZONE) _gamepad_last = true;
    }
}

// Keeps at most one held entry per input and device. If two pads hold the same button, letting go
// on one removes its entry alone and the action stays pressed.
template <class F>
void Input::_device(int32_t device, F strength_of) {
    for (auto& a : _actions) {
        bool touched = false;
        for (const Binding& b : a.bindings) {
            std::optional<float> strength = strength_of(b);
            if (!strength) continue;
            touched = true;
            auto it = std::find_if(a.held.begin(), a.held.end(), [&](const Held& h) {
                return h.device == device && h.binding.same_input(b);
            });
            if (*strength > 0) {
                if (it == a.held.end())
                    a.held.push_back({b, device, *strength});
                else
                    it->strength = *strength;
            } else if (it != a.held.end()) {
                a.held.erase(it);
            }
        }
        // Once per action, after all its bindings. If both halves of an axis are bound to it, a
        // swing from +1 to -1 removes one entry and adds the other; refreshing in between could
        // stamp a false release and press.
        if (touched) _refresh(a);
    }
}

// Looks at the event and the bindings, not at live state, so the answer does not depend on whether
// handle_event has seen the event. Axis motion and touches give no source and so never match.
bool Input::is_action_press_event(std::string_view name, const InputEvent& ev) const {
    std::optional<Binding> source;
    if (auto* k = std::get_if<KeyEvent>(&ev); k && k->pressed && !k->echo)
        source = Binding::of(k->key);
    else if (auto* m = std::get_if<MouseButtonEvent>(&ev); m && m->pressed)
        source = Binding::of(m->button);
    else if (auto* pb = std::get_if<GamepadButtonEvent>(&ev); pb && pb->pressed)
        source = Binding::of(pb->button);
    const Action* a = _find(name);
    if (!source || !a) return false;
    return std::any_of(a->bindings.begin(), a->bindings.end(),
                       [&](const Binding& b) { return b.same_input(*source); });
}

void Input::handle_event(const InputEvent& ev) {
    // Keyboard and mouse are one device each; their bindings never match a pad's anyway.
    constexpr int32_t DESKTOP = 0;
    auto on_off = [](const Binding& source, bool down) {
        // Captures by copy because the inner lambda outlives the temporary Binding passed as
        // `source`. No value means "not this binding", whereas 0 means "let go", so a release must
        // return 0.
        return [source, down](const Binding& b) -> std::optional<float> {
            if (!b.same_input(source)) return std::nullopt;
            return down ? 1.0f : 0.0f;
        };
    };
    if (auto at = event_position(ev)) _pointer_position = at;
    _note_device(ev);
    if (auto* t = std::get_if<TouchEvent>(&ev)) {
        // Removed before it is added, so a repeated press of one finger leaves a single entry.
        std::erase(_touches_down, t->index);
        if (t->pressed) _touches_down.push_back(t->index);
    }
    if (auto* k = std::get_if<KeyEvent>(&ev)) {
        // Repeats must not reach _device, or a key kept down would press its actions again after
        // release_all.
        if (k->echo) return;
        if (k->key != Key::Unknown && k->key < Key::Count) _keys[static_cast<size_t>(k->key)] = k->pressed;
        _device(DESKTOP, on_off(Binding::of(k->key), k->pressed));
    } else if (auto* m = std::get_if<MouseButtonEvent>(&ev)) {
        _mouse_position = m->position;
        _device(DESKTOP, on_off(Binding::of(m->button), m->pressed));
    } else if (auto* mm = std::get_if<MouseMotionEvent>(&ev)) {
        _mouse_position = mm->position;
    } else if (auto* pb = std::get_if<GamepadButtonEvent>(&ev)) {
        _device(pb->device, on_off(Binding::of(pb->button), pb->pressed));
    } else if (auto* pa = std::get_if<GamepadAxisEvent>(&ev)) {
        // Both halves of the axis hear every value, so swinging across the centre lets go of one.
        _device(pa->device, [pa](const Binding& b) -> std::optional<float> {
            if (b.type != Binding::Type::GamepadAxis || b.axis != pa->axis) return std::nullopt;
            return b.axis_strength(pa->value);
        });
    }
}

}  // namespace eh
