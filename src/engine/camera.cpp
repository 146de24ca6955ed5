/*
 * Turns a camera's position and limits into the view's corner; the first camera to enter a world
 * becomes current, later ones need make_current.
 */
#include "engine/camera.h"

#include "engine/world.h"

namespace eh {

void Camera2D::make_current() {
    if (world()) world()->set_current_camera(this);
}

void Camera2D::_on_enter_world() {
    if (!world()->current_camera()) world()->set_current_camera(this);
}

Vec2 Camera2D::view_top_left() const {
    Vec2 screen = World::SCREEN_SIZE;
    Vec2 tl = global_position() - screen * 0.5f;
    auto clamp_axis = [](float v, float lo, float hi, float extent) {
        // This also keeps the bounds of std::clamp in order. Limits 0 to 1000 with an extent of
        // 1200 give -100.
        if (hi - lo < extent) return lo + (hi - lo - extent) * 0.5f;  // smaller than the screen: centre it
        return std::clamp(v, lo, hi - extent);
    };
    tl.x = clamp_axis(tl.x, float(_limit_left), float(_limit_right), screen.x);
    tl.y = clamp_axis(tl.y, float(_limit_top), float(_limit_bottom), screen.y);
    return tl;
}

}  // namespace eh
