/*
 * Shows the defeat message with a single button, which restarts the run; no close button is added.
 */
#include "game/hud/game_over_panel.h"

#include "game/hud/panel_kit.h"

namespace eh::game {

std::unique_ptr<Control> GameOverPanel::build(PanelContext& ctx) {
    VBox* column = nullptr;
    auto panel = _make_panel_box("营地被摧毁，游戏失败", column);
    centred_button(column, RESTART_TEXT, END_BUTTON_MIN, [&ctx] { ctx.restart_run(); });
    return panel;
}

}  // namespace eh::game
