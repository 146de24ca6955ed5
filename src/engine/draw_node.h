#pragma once
// A node that draws through a function: overlays such as health bars and effects.

#include <functional>

#include "engine/canvas.h"
#include "engine/node.h"

namespace eh {

class DrawNode : public Node2D {
public:
    explicit DrawNode(std::function<void(Canvas&)> draw = {}, std::string name = {})
        : Node2D(std::move(name)), draw_fn(std::move(draw)) {}
    std::function<void(Canvas&)> draw_fn;
    void _draw(Canvas& canvas) override {
        if (draw_fn) draw_fn(canvas);
    }
};

}  // namespace eh
