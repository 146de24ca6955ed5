#pragma once
// What the build and decorate modes share: the ✓ and ✗ buttons, where they stand around the object
// they belong to, and the press that places or picks.

#include <functional>
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/input.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace eh::game {

// The font has no ✓ or ✗, so the button draws its mark itself; the text stays the button's name
// for readers of the tree.
class MarkButton : public Button {
public:
    enum class Mark : uint8_t { Check, Cross };
    static constexpr Color CHECK_COLOR{0.45f, 1.0f, 0.55f};
    static constexpr Color CROSS_COLOR{1.0f, 0.5f, 0.45f};
    static constexpr float STROKE = 4.0f;

    MarkButton(std::string text, Mark mark) : Button(std::move(text)), _mark(mark) {}

    // The mark around `centre`, `k` from it to each side.
    static void draw_mark(Canvas& canvas, Vec2 centre, float k, Mark mark, float stroke = STROKE);

protected:
    Vec2 _content_minimum_size() const override { return {}; }
    void _draw(Canvas& canvas) override {
        Rect r = global_rect();
        _draw_frame(canvas, r);
        draw_mark(canvas, r.center(), std::min(r.size.x, r.size.y) * 0.22f, _mark);
    }

private:
    Mark _mark;
};

Button* build_button(UILayer& layer, const char* name, const char* text, MarkButton::Mark mark,
                     std::function<void()> fn);

struct ButtonOffsets {
    Vec2 cancel, confirm;  // from the preview to each button's top-left corner
};

// Where ✗ and ✓ go around the preview standing at `at` on screen: beside it on either hand, the one
// that would leave the screen moved to the other hand; below or above it near the top and bottom
// edges; always on screen and clear of the HUD's buttons, so that a press meant for one of those
// never lands on them. The first place that fits, in this order.
ButtonOffsets build_button_offsets(Vec2 at, const std::vector<Rect>& keep_off);

// ✗ and ✓ set around the object standing at `at` in the world, by build_button_offsets.
void place_mode_buttons(const World& world, Vec2 at, const std::vector<Rect>& keep_off, Button* cancel,
                        Button* confirm);

// A left mouse press or a finger put down.
bool is_left_press(const InputEvent& ev);

}  // namespace eh::game
