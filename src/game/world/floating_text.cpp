#include "game/world/floating_text.h"

#include <algorithm>

#include "engine/canvas.h"
#include "engine/timer.h"

namespace eh::game {

FloatingText::FloatingText() : Node2D("FloatingText") {
    // Main keeps running while paused; a damage number must not.
    set_pause_mode(PauseMode::WhenRunning);
    set_z_index(Z_INDEX);
}

void FloatingText::setup(Vec2 pos, int64_t value) {
    set_position(pos);
    // The sign is inserted, not "-" + ...: GCC 12 wrongly warns (-Wrestrict) about that at -O3.
    std::string text = std::to_string(value);
    text.insert(text.begin(), '-');
    _text = std::move(text);
}

float FloatingText::alpha() const {
    return std::clamp(float(_lifetime / LIFETIME), 0.0f, 1.0f);
}

void FloatingText::_process(double delta) {
    // Whole frames: 36 frames of 1/60 s end it, not a 37th from float leftovers.
    _lifetime = count_down(_lifetime, delta);
    set_position(position() + VELOCITY * float(delta));
    if (_lifetime <= 0) queue_free();
}

void FloatingText::_ready() {
    add_to_group(GROUP);
}

void FloatingText::draw_number(Canvas& canvas) const {
    float a = alpha();
    if (a <= 0 || _text.empty()) return;
    TextStyle style{FONT_SIZE, COLOR.with_alpha(a), 2, Color(0.15f, 0.08f, 0.0f, 0.85f * a)};
    canvas.draw_text(_text, TEXT_OFFSET, style);
}

}  // namespace eh::game
