#pragma once
// The round on-screen attack button of the touch controls: while a finger (or the left mouse
// button) holds it, the attack action is held, as the Space key holds it.

#include "engine/world.h"

namespace eh::game {

class AttackButton : public ScreenLayer {
public:
    static constexpr float RADIUS = 40.0f;
    // A press this close to the centre counts, a little beyond the drawn disc.
    static constexpr float HIT_RADIUS = 1.5f * RADIUS;
    static constexpr float INNER_RADIUS = 0.4f * RADIUS;
    // Bottom right, under the right thumb: left of the health orb and below the button column.
    static constexpr Vec2 DEFAULT_CENTER{1120, 600};
    static constexpr int RING_POINTS = 48;
    static constexpr float RING_WIDTH = 3.0f;
    static constexpr Color FILL_COLOR{1.0f, 0.4f, 0.3f, 0.5f};
    static constexpr Color RING_COLOR{1, 1, 1, 0.6f};
    static constexpr Color INNER_COLOR{1, 1, 1, 0.7f};
    static constexpr int LAYER_INDEX = 4;

    explicit AttackButton(Vec2 center = DEFAULT_CENTER);

    void _process(double delta) override;
    void _touch_input(const InputEvent& ev) override;
    void draw_layer(Canvas& canvas) override;

    Vec2 center() const { return _center; }
    // The drawn disc's bounds, for pressing it from scripts.
    Rect rect() const { return {_center - Vec2{RADIUS, RADIUS}, Vec2{RADIUS, RADIUS} * 2.0f}; }
    // A finger or the mouse holds the button (the panels may have let go of the action meanwhile).
    bool is_held() const { return _held; }
    // The holding finger; -1 when nothing holds the button and while the mouse does.
    int touch_index() const { return _touch_index; }

private:
    void _let_go_of_lifted_finger();

    Vec2 _center;
    int _touch_index = -1;
    bool _held = false;
};

}  // namespace eh::game
