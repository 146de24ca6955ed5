/*
 * Turns a finger or the left mouse button on the left half of the screen into the four movement
 * actions. A press sets the stick's centre where it lands, moves of the same pointer steer from
 * there, and its release lets go of the actions. Touch and mouse events are first read into one
 * common form, with index -1 for the mouse. The direction kept by the last update also places the
 * drawn knob.
 */
#include "game/touch/joystick.h"

#include <variant>

#include "engine/canvas.h"

namespace eh::game {

namespace {

// _hold() indexes this with the value of a Move, so the order must match that enum.
constexpr const char* MOVE_ACTIONS[] = {"move_left", "move_right", "move_up", "move_down"};

enum class Reading : uint8_t { None, Press, Release, Move };

struct PointerEvent {
    Reading reading = Reading::None;
    Vec2 point;
    int index = -1;  // the mouse's
};

// Mouse motion is reported with no button down as well; it is up to the caller to ignore it while
// the stick is idle.
PointerEvent read_pointer(const InputEvent& ev) {
    if (auto* t = std::get_if<TouchEvent>(&ev))
        return {t->pressed ? Reading::Press : Reading::Release, t->position, t->index};
    if (auto* d = std::get_if<DragEvent>(&ev)) return {Reading::Move, d->position, d->index};
    if (auto* b = std::get_if<MouseButtonEvent>(&ev); b && b->button == MouseButton::Left)
        return {b->pressed ? Reading::Press : Reading::Release, b->position, -1};
    if (auto* m = std::get_if<MouseMotionEvent>(&ev)) return {Reading::Move, m->position, -1};
    return {};
}

}  // namespace

Joystick::Joystick(std::shared_ptr<Settings> settings)
    : ScreenLayer("Joystick"), _settings(settings ? std::move(settings) : std::make_shared<Settings>()) {
    set_layer_index(LAYER_INDEX);
    set_pause_mode(PauseMode::WhenRunning);
    set_wants_touch_input(true);
}

void Joystick::_ready() {
    add_to_group("joystick");
}

void Joystick::_touch_input(const InputEvent& ev) {
    const PointerEvent p = read_pointer(ev);
    if (p.reading == Reading::Press && _touch_index == -1 && p.point.x < World::SCREEN_SIZE.x * 0.5f) {
        _press(p.point, p.index);
    } else if (p.reading == Reading::Move && _active && p.index == _touch_index) {
        _update(p.point);
    } else if (p.reading == Reading::Release && _active && p.index == _touch_index) {
        _reset();
    }
}

void Joystick::_press(Vec2 point, int index) {
    _touch_index = index;
    _active = true;
    _center = point;
    // The offset is zero here, so this lets go of directions the stick still held.
    _update(point);
}

void Joystick::_update(Vec2 point) {
    Vec2 offset = point - _center;
    // Limits the direction to length 1. The axes are then tested apart, so a diagonal of (0.7,
    // -0.7) holds right and up together if the dead zone is smaller than 0.7.
    if (offset.length() > RADIUS) offset = offset.normalized() * RADIUS;
    _dir = offset / RADIUS;
    _hold(Move::Left, _dir.x < -DEAD_ZONE);
    _hold(Move::Right, _dir.x > DEAD_ZONE);
    _hold(Move::Up, _dir.y < -DEAD_ZONE);
    _hold(Move::Down, _dir.y > DEAD_ZONE);
}

void Joystick::_hold(Move m, bool on) {
    const auto i = static_cast<size_t>(m);
    Input& in = world()->input();
    if (on) {
        // Pressed again on every update: something else may have let go of it meanwhile.
        in.action_press(MOVE_ACTIONS[i]);
        // Remembers that the stick pressed this action, so that it later releases only its own and
        // not one held by a key alone.
        _held[i] = true;
    } else if (_held[i]) {
        in.action_release(MOVE_ACTIONS[i]);
        _held[i] = false;
    }
}

void Joystick::_reset() {
    _active = false;
    _touch_index = -1;
    _dir = Vec2{};
    _center = BASE_CENTER;
    // _hold() needs the world's input, so without a world only the stick's own state is reset.
    if (!world()) return;
    for (Move m : {Move::Left, Move::Right, Move::Up, Move::Down}) _hold(m, false);
}

void Joystick::release_touch() {
    _reset();
}

void Joystick::draw_layer(Canvas& canvas) {
    // Hides the drawing only; touches still steer.
    if (is_hide_visual()) return;
    canvas.draw_circle_outline(_center, RADIUS, RING_COLOR, RING_WIDTH, RING_POINTS);
    canvas.draw_circle(_center, RADIUS, BASE_COLOR, RING_POINTS);
    canvas.draw_circle(_center + _dir * RADIUS, KNOB_RADIUS, KNOB_COLOR, RING_POINTS);
}

}  // namespace eh::game
