#include "game/hud/build_panel.h"

#include "game/hud/modal_host.h"
#include "game/hud/panel_kit.h"
#include "game/playfield/main.h"
#include "game/records/player_status.h"
#include "game/rules/text_format.h"

namespace eh::game {

namespace {
constexpr Vec2 BUTTON_MIN{260, 42};
}

std::unique_ptr<Control> BuildPanel::build(PanelContext& ctx) {
    const PlayerStatus* s = ctx.status();
    VBox* column = nullptr;
    auto panel = _make_panel_box("建造", column);
    centred_line(column, format_text("当前木材：%lld", s ? s->wood() : 0))->set_name("WoodLine");
    // Always enabled: the wood and the number of towers are tested when a place is confirmed.
    centred_button(column, format_text("建造箭塔（%lld 木材）", TOWER_COST), BUTTON_MIN, [&ctx] {
        _on_build_tower(ctx);
    })->set_name(BUILD_TOWER_BUTTON);
    centred_button(column, CLOSE_TEXT, BUTTON_MIN, [&ctx] { ctx.host->close(); })->set_name("CloseButton");
    return panel;
}

void BuildPanel::_on_build_tower(PanelContext& ctx) {
    // Closed first: the mode holds its own pause from here on.
    ctx.host->close();
    if (Main* m = ctx.main()) m->start_build_mode();
}

}  // namespace eh::game
