#include "game/touch/attack_button.h"

#include <variant>

#include "engine/canvas.h"

namespace eh::game {

AttackButton::AttackButton(Vec2 center) : ScreenLayer("AttackButton"), _center(center) {
    set_layer_index(LAYER_INDEX);
    set_pause_mode(PauseMode::WhenRunning);
    set_wants_touch_input(true);
}

void AttackButton::_touch_input(const InputEvent& ev) {
    bool pressed = false;
    Vec2 point;
    int index = -1;  // the mouse's
    if (auto* t = std::get_if<TouchEvent>(&ev)) {
        pressed = t->pressed;
        point = t->position;
        index = t->index;
    } else if (auto* b = std::get_if<MouseButtonEvent>(&ev); b && b->button == MouseButton::Left) {
        pressed = b->pressed;
        point = b->position;
    } else {
        return;
    }
    Input& in = world()->input();
    _let_go_of_lifted_finger();
    // A press by the finger that holds the button means its lift went unseen: the button is free
    // again for it.
    const bool free = _touch_index == -1 || index == _touch_index;
    if (pressed && free && point.distance_to(_center) < HIT_RADIUS) {
        _touch_index = index;
        _held = true;
        in.action_press("attack");
    } else if (!pressed && index == _touch_index && _held) {
        // Wherever the finger is lifted, on the button or off it. A mouse release while nothing
        // holds the button leaves the action alone: Space may be holding it.
        _touch_index = -1;
        _held = false;
        in.action_release("attack");
    }
}

void AttackButton::_process(double) {
    _let_go_of_lifted_finger();
}

void AttackButton::_let_go_of_lifted_finger() {
    // The button hears nothing while the world is paused, but the input counts every finger: one
    // lifted under a panel is gone, whatever index the next finger down gets.
    if (!_held || _touch_index == -1 || world()->input().is_touch_down(_touch_index)) return;
    _touch_index = -1;
    _held = false;
    world()->input().action_release("attack");
}

void AttackButton::draw_layer(Canvas& canvas) {
    canvas.draw_circle(_center, RADIUS, FILL_COLOR, RING_POINTS);
    canvas.draw_circle_outline(_center, RADIUS, RING_COLOR, RING_WIDTH, RING_POINTS);
    canvas.draw_circle(_center, INNER_RADIUS, INNER_COLOR, RING_POINTS);
}

}  // namespace eh::game
