#include "engine/input.h"

#include <algorithm>

namespace eh {

std::optional<Vec2> event_position(const InputEvent& ev) {
    return std::visit(
        [](auto&& e) -> std::optional<Vec2> {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, KeyEvent>)
                return std::nullopt;
            else
                return e.position;
        },
        ev);
}

bool is_press_event(const InputEvent& ev) {
    if (auto* m = std::get_if<MouseButtonEvent>(&ev)) return m->pressed;
    if (auto* t = std::get_if<TouchEvent>(&ev)) return t->pressed;
    return false;
}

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
    if (has_action(name)) return;
    Action a;
    a.name = std::string(name);
    _actions.push_back(std::move(a));
}

void Input::action_add_binding(std::string_view name, Binding binding) {
    Action* a = _find(name);
    if (!a) return;
    if (std::find(a->bindings.begin(), a->bindings.end(), binding) == a->bindings.end())
        a->bindings.push_back(binding);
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

void Input::_refresh(Action& a) {
    bool now = !a.held.empty() || a.code_strength > 0;
    if (now && !a.pressed) a.pressed_frame = _frame;
    if (!now && a.pressed) a.released_frame = _frame;
    a.pressed = now;
}

void Input::action_press(std::string_view name, float strength) {
    Action* a = _find(name);
    if (!a) return;
    a->code_strength = std::clamp(strength, 0.0f, 1.0f);
    if (a->code_strength <= 0) a->code_strength = 0;
    _refresh(*a);
}

void Input::action_release(std::string_view name) {
    Action* a = _find(name);
    if (!a) return;
    a->code_strength = 0;
    a->held.clear();
    _refresh(*a);
}

bool Input::is_action_pressed(std::string_view name) const {
    const Action* a = _find(name);
    return a && a->pressed;
}

bool Input::is_action_just_pressed(std::string_view name) const {
    const Action* a = _find(name);
    return a && a->pressed_frame == _frame;
}

bool Input::is_action_just_released(std::string_view name) const {
    const Action* a = _find(name);
    return a && a->released_frame == _frame;
}

float Input::get_action_strength(std::string_view name) const {
    const Action* a = _find(name);
    if (!a || !a->pressed) return 0.0f;
    return a->held.empty() ? a->code_strength : 1.0f;
}

void Input::release_all() {
    for (auto& a : _actions) {
        a.held.clear();
        a.code_strength = 0;
        _refresh(a);
    }
    std::fill(std::begin(_keys), std::end(_keys), false);
}

bool Input::is_key_pressed(Key key) const {
    return _keys[static_cast<size_t>(key)];
}

void Input::_device(Binding b, bool down) {
    for (auto& a : _actions) {
        if (std::find(a.bindings.begin(), a.bindings.end(), b) == a.bindings.end()) continue;
        auto it = std::find(a.held.begin(), a.held.end(), b);
        if (down && it == a.held.end()) a.held.push_back(b);
        if (!down && it != a.held.end()) a.held.erase(it);
        _refresh(a);
    }
}

void Input::handle_event(const InputEvent& ev) {
    if (auto* k = std::get_if<KeyEvent>(&ev)) {
        if (k->echo) return;
        if (k->key != Key::Unknown && k->key < Key::Count) _keys[static_cast<size_t>(k->key)] = k->pressed;
        _device(Binding::of(k->key), k->pressed);
    } else if (auto* m = std::get_if<MouseButtonEvent>(&ev)) {
        _mouse_position = m->position;
        _device(Binding::of(m->button), m->pressed);
    } else if (auto* mm = std::get_if<MouseMotionEvent>(&ev)) {
        _mouse_position = mm->position;
    }
}

}  // namespace eh
