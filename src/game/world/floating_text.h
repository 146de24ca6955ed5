#pragma once
// A damage number: rises from where a blow landed and fades out. Lives in the playfield, so it
// scrolls with the camera and stands still while the world is paused; the HUD draws it above its
// notices (game/hud/damage_number_layer.h).

#include <string>

#include "engine/node.h"

namespace eh::game {

class FloatingText : public Node2D {
public:
    static constexpr Vec2 VELOCITY{0.0f, -70.0f};
    static constexpr double LIFETIME = 0.6;
    static constexpr Color COLOR{1.0f, 0.85f, 0.3f};
    static constexpr int FONT_SIZE = 24;
    // From the object's position to the text's top-left corner: the number sits just above the hit.
    static constexpr Vec2 TEXT_OFFSET{-24.0f, -22.0f};
    static constexpr int Z_INDEX = 100;
    static constexpr const char* GROUP = "damage_numbers";

    FloatingText();

    void setup(Vec2 pos, int64_t value);
    const std::string& text() const { return _text; }
    // Opacity now: the share of the lifetime left.
    float alpha() const;

    void _ready() override;
    void _process(double delta) override;
    // In the object's own coordinates; called by the layer that shows the numbers.
    void draw_number(Canvas& canvas) const;

    double _lifetime = LIFETIME;

private:
    std::string _text;
};

}  // namespace eh::game
