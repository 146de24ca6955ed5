#pragma once

#include "engine/node.h"

namespace eh {

// Follows its parent; the view never shows anything beyond the limits.
class Camera2D : public Node2D {
public:
    using Node2D::Node2D;
    void set_limits(int left, int top, int right, int bottom) {
        _limit_left = left;
        _limit_top = top;
        _limit_right = right;
        _limit_bottom = bottom;
    }
    int limit_left() const { return _limit_left; }
    int limit_top() const { return _limit_top; }
    int limit_right() const { return _limit_right; }
    int limit_bottom() const { return _limit_bottom; }
    void make_current();
    // World position shown at the screen's top-left corner.
    Vec2 view_top_left() const;

protected:
    void _on_enter_world() override;

private:
    int _limit_left = -10000000, _limit_top = -10000000;
    int _limit_right = 10000000, _limit_bottom = 10000000;
};

}  // namespace eh
