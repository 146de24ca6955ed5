/*
 * Shows the talents with the points left and spends those points through the character's record. A
 * "+" passes its talent's id to _on_talent_plus, and a successful spend has the host rebuild the
 * panel, so points, levels and disabled buttons are all read afresh. Without a record it still
 * opens, with zero points and every "+" disabled.
 */
#include "game/hud/talent_panel.h"

#include "game/hud/modal_host.h"
#include "game/hud/panel_kit.h"
#include "game/records/player_status.h"
#include "game/rules/text_format.h"

namespace eh::game {

namespace {
constexpr Vec2 PLUS_BUTTON{40, 40};
constexpr Vec2 CLOSE_BUTTON_MIN{140, 42};
constexpr float TALENT_TEXT_MIN_WIDTH = 300;
constexpr float TALENT_LEVEL_WIDTH = 76;
constexpr Color POINTS_COLOR{1.0f, 0.85f, 0.4f};
}  // namespace

std::unique_ptr<Control> TalentPanel::build(PanelContext& ctx) {
    const PlayerStatus* s = ctx.status();
    int64_t points = s ? s->talent_points() : 0;
    VBox* column = nullptr;
    auto panel = _make_panel_box("天赋", column);
    centred_line(column, format_text("天赋点 %lld", points), 18, POINTS_COLOR);
    for (const Talent& t : TALENTS()) {
        int64_t lv = s ? s->talent_level(t.id) : 0;
        auto row = std::make_unique<HBox>();
        row->set_separation(10);
        row->set_name(ROW_PREFIX + t.id);
        auto text = std::make_unique<Label>(t.name + "  " + t.desc);
        text->set_expand_h(true);
        text->set_custom_minimum_size({TALENT_TEXT_MIN_WIDTH, 0});
        row->add(std::move(text));
        auto level = std::make_unique<Label>(format_text("Lv.%lld/%lld", lv, t.max_level));
        level->set_custom_minimum_size({TALENT_LEVEL_WIDTH, 0});
        level->set_horizontal_alignment(HAlign::Right);
        row->add(std::move(level));
        auto plus = std::make_unique<Button>("+");
        plus->set_custom_minimum_size(PLUS_BUTTON);
        plus->set_v_size_flag(SizeFlag::Center);
        // Either limit is enough: with 2 points left, a talent at 5 of 5 is disabled while one at
        // 4 of 5 is not.
        plus->set_disabled(points <= 0 || lv >= t.max_level);
        // The id is copied into the callback, which runs long after the loop variable is gone.
        plus->on_pressed = [this, &ctx, id = t.id] { _on_talent_plus(ctx, id); };
        row->add(std::move(plus));
        column->add(std::move(row));
    }
    centred_button(column, CLOSE_TEXT, CLOSE_BUTTON_MIN, [&ctx] { ctx.host->close(); });
    return panel;
}

void TalentPanel::_on_talent_plus(PanelContext& ctx, const std::string& id) {
    PlayerStatus* s = ctx.status();
    // The record has the last word on the spend; a refusal leaves the panel as it stands.
    if (!s || !s->spend_talent_point(id)) return;
    ctx.host->rebuild();
}

}  // namespace eh::game
