/*
 * Offers revival, which also closes the panel, or a fresh run through the context.
 */
#include "game/hud/death_panel.h"

#include "game/hud/modal_host.h"
#include "game/hud/panel_kit.h"

namespace eh::game {

std::unique_ptr<Control> DeathPanel::build(PanelContext& ctx) {
    VBox* column = nullptr;
    auto panel = _make_panel_box("你死了", column);
    centred_button(column, REVIVE_TEXT, END_BUTTON_MIN, [&ctx] {
        // Revived before the close, so that the world resumes with the character up.
        ctx.revive_player();
        ctx.host->close();
    });
    centred_button(column, RESTART_TEXT, END_BUTTON_MIN, [&ctx] { ctx.restart_run(); });
    return panel;
}

}  // namespace eh::game
