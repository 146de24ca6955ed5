#pragma once
// A portal: a picture that the HUD's "传送" button answers while the player stands near it. The
// home portal leads abroad; the golden one, where the first other-world boss fell, leads on.

#include "engine/sprite.h"

namespace eh::game {

class Portal : public Node2D {
public:
    static constexpr const char* IMAGE = "assets/portal.png";
    // The way on to level 2, where the first level's boss fell.
    static constexpr const char* GOLDEN_IMAGE = "assets/portal_gold.png";
    static constexpr float SPRITE_SCALE = 1.5f;
    // Behind the walkers that pass in front of it.
    static constexpr int Z_INDEX = -1;

    explicit Portal(bool golden = false);
    bool is_golden() const { return _golden; }
    void _ready() override;
    Sprite* sprite() const { return _sprite; }

private:
    Sprite* _sprite = nullptr;
    bool _golden = false;
};

}  // namespace eh::game
