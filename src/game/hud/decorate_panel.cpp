/*
 * Builds the panel that starts the decorate mode for a chosen kind of object, and draws the hint
 * line with its marks. The two share no state. The hint is cut into words and marks first, since
 * its full width must be known before the centred line can be drawn from the left.
 */
#include "game/hud/decorate_panel.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "game/hud/modal_host.h"
#include "game/hud/panel_kit.h"
#include "game/playfield/main.h"
#include "game/playfield/mode_buttons.h"

namespace eh::game {

namespace {
constexpr Vec2 BUTTON_MIN{240, 42};
}  // namespace

std::unique_ptr<Control> DecoratePanel::build(PanelContext& ctx) {
    VBox* column = nullptr;
    auto panel = _make_panel_box(TITLE, column);
    for (const Choice& c : CHOICES)
        centred_button(column, c.text, BUTTON_MIN, [&ctx, target = c.target] {
            _on_start_move(ctx, target);
        })->set_name(c.name);
    centred_button(column, CLOSE_TEXT, BUTTON_MIN, [&ctx] { ctx.host->close(); });
    return panel;
}

void DecoratePanel::_on_start_move(PanelContext& ctx, const char* target) {
    // A press that comes after the panel closed starts nothing.
    if (!ctx.host->close_if(NAME)) return;
    if (Main* m = ctx.main()) m->start_decorate_mode(target);
}

// Works in two passes over the same parts: one adds up the width, the other draws. Both must
// advance by the same amounts, or the line drifts off centre.
void MarkedHintLine::_draw(Canvas& canvas) {
    using Mark = MarkButton::Mark;
    constexpr std::string_view CHECK = "✓", CROSS = "✗";
    // The words between the marks, each followed by its mark (none after the last).
    std::vector<std::pair<std::string, std::optional<Mark>>> parts;
    std::string_view rest = text();
    while (!rest.empty()) {
        const size_t c = rest.find(CHECK), x = rest.find(CROSS);
        // A missing mark gives npos, the largest value, so the minimum is the nearest mark
        // present, or npos when none is left.
        const size_t at = std::min(c, x);
        if (at == std::string_view::npos) {
            parts.emplace_back(std::string(rest), std::nullopt);
            break;
        }
        parts.emplace_back(std::string(rest.substr(0, at)), at == c ? Mark::Check : Mark::Cross);
        // Skips the mark's whole byte length, as it takes several bytes in UTF-8. "A✓B✗" yields A
        // with Check, then B with Cross, and ends there with nothing left over.
        rest.remove_prefix(at + (at == c ? CHECK.size() : CROSS.size()));
    }
    const float size = float(font_size());
    const float slot = size * 1.1f;  // a mark takes about a character's room
    float width = 0, height = size;
    for (const auto& [words, mark] : parts) {
        const Vec2 m = canvas.measure_text(words, font_size());
        width += m.x + (mark ? slot : 0);
        height = std::max(height, m.y);
    }
    const Rect r = global_rect();
    // Words 100 wide and one mark at size 20 make 122; in a box 600 wide at x 340 the line starts
    // at 579.
    float x = std::round(r.position.x + (r.size.x - width) * 0.5f);
    const float top = std::round(r.position.y + (r.size.y - height) * 0.5f);
    const TextStyle style{font_size(), color(), outline_width(), outline_color()};
    for (const auto& [words, mark] : parts) {
        if (!words.empty()) canvas.draw_text(words, {x, top}, style);
        x += canvas.measure_text(words, font_size()).x;
        if (!mark) continue;
        const Vec2 centre{x + slot * 0.5f, top + height * 0.5f};
        MarkButton::draw_mark(canvas, centre, size * 0.3f, *mark, 3.0f);
        x += slot;
    }
}

}  // namespace eh::game
