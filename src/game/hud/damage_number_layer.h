#pragma once
// Draws the damage numbers. They live in the playfield (they scroll with the camera and stand still
// while the world is paused) but are drawn here, above the HUD's own layer, so that a notice box
// never hides them; a panel's overlay, on the modal layer, still covers them.

#include "engine/world.h"

namespace eh::game {

class DamageNumberLayer : public ScreenLayer {
public:
    static constexpr int LAYER_INDEX = 6;
    DamageNumberLayer();
    void draw_layer(Canvas& canvas) override;
};

}  // namespace eh::game
