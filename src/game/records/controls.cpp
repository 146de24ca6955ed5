#include "game/records/controls.h"

namespace eh::game {

const std::vector<ActionDefault>& default_actions() {
    static const std::vector<ActionDefault> defaults = {
        {"move_left", {Binding::of(Key::A), Binding::of(Key::Left)}},
        {"move_right", {Binding::of(Key::D), Binding::of(Key::Right)}},
        {"move_up", {Binding::of(Key::W), Binding::of(Key::Up)}},
        {"move_down", {Binding::of(Key::S), Binding::of(Key::Down)}},
        {"attack", {Binding::of(Key::Space), Binding::of(MouseButton::Left)}},
        {"toggle_talent", {Binding::of(Key::Tab)}},
        {"toggle_inventory", {Binding::of(Key::B)}},
        {"pause", {Binding::of(Key::Escape)}},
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
