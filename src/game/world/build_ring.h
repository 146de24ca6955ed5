#pragma once
// The range ring under the build preview: a faint disc with its outline, centred on itself.

#include "engine/node.h"

namespace eh::game {

class BuildRing : public Node2D {
public:
    static constexpr Color FILL{0.3f, 1.0f, 0.5f, 0.12f};
    static constexpr Color OUTLINE{0.3f, 1.0f, 0.5f, 0.7f};
    static constexpr int OUTLINE_SEGMENTS = 64;
    static constexpr float OUTLINE_WIDTH = 2.0f;

    BuildRing() : Node2D("BuildRing") {}

    float radius = 220.0f;

    void _draw(Canvas& canvas) override;
};

}  // namespace eh::game
