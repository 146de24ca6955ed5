#include "game/records/controls.h"

namespace eh::game {

const std::vector<ActionDefault>& default_actions() {
    static const std::vector<ActionDefault> defaults = {
        {"move_left",
         {Binding::of(Key::A), Binding::of(Key::Left), Binding::of(GamepadButton::DPadLeft),
          Binding::of(GamepadAxis::LeftX, -1)}},
        {"move_right",
         {Binding::of(Key::D), Binding::of(Key::Right), Binding::of(GamepadButton::DPadRight),
          Binding::of(GamepadAxis::LeftX, 1)}},
        {"move_up",
         {Binding::of(Key::W), Binding::of(Key::Up), Binding::of(GamepadButton::DPadUp),
          Binding::of(GamepadAxis::LeftY, -1)}},
        {"move_down",
         {Binding::of(Key::S), Binding::of(Key::Down), Binding::of(GamepadButton::DPadDown),
          Binding::of(GamepadAxis::LeftY, 1)}},
        {"attack", {Binding::of(Key::Space), Binding::of(MouseButton::Left), Binding::of(GamepadButton::A)}},
        {"toggle_talent", {Binding::of(Key::Tab), Binding::of(GamepadButton::Y)}},
        {"toggle_inventory", {Binding::of(Key::B), Binding::of(GamepadButton::X)}},
        {"pause", {Binding::of(Key::Escape), Binding::of(GamepadButton::Start)}},
    };
    return defaults;
}

void ensure_actions(Input& input) {
    for (const auto& a : default_actions()) {
        if (input.has_action(a.name)) continue;
        input.add_action(a.name);
        for (const Binding& b : a.bindings) input.action_add_binding(a.name, b);
    }
}

}  // namespace eh::game
