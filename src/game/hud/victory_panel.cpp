#include "game/hud/victory_panel.h"

#include "game/hud/modal_host.h"
#include "game/hud/panel_kit.h"
#include "game/playfield/main.h"

namespace eh::game {

std::unique_ptr<Control> VictoryPanel::build(PanelContext& ctx) {
    VBox* column = nullptr;
    auto panel = _make_panel_box(TITLE, column);
    if (auto* title = dynamic_cast<Label*>(column->find_child("Title"))) title->set_color(TITLE_COLOR);
    centred_line(column, LINE);
    centred_button(column, CONTINUE_TEXT, END_BUTTON_MIN, [&ctx] { _close_victory(ctx); });
    return panel;
}

void VictoryPanel::_close_victory(PanelContext& ctx) {
    // A second press that arrives after the close finds no panel and places nothing.
    if (!ctx.host->close_if(NAME)) return;
    if (Main* m = ctx.main()) m->spawn_portal();
}

}  // namespace eh::game
