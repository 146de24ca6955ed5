#pragma once
// A portal: a picture that the HUD's "传送" button answers while the player stands near it. The
// home portal leads abroad; the golden one, where the first other-world boss fell, leads on.

#include "engine/sprite.h"

namespace eh::game {

class Portal : public Node2D {
public:
    static constexpr const char* IMAGE = "assets/portal.png";
    static constexpr float SPRITE_SCALE = 1.5f;
    // Behind the walkers that pass in front of it.
    static constexpr int Z_INDEX = -1;

    Portal();
    void _ready() override;
    Sprite* sprite() const { return _sprite; }

private:
    Sprite* _sprite = nullptr;
};

}  // namespace eh::game
