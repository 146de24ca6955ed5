/*
 * Asks before a return to camp that would lose drops, and starts the return at once when none are
 * left. The request decides between the two, and the confirm button finishes the path that asked.
 */
#include "game/hud/return_confirm_panel.h"

#include "game/hud/modal_host.h"
#include "game/hud/panel_kit.h"
#include "game/playfield/main.h"

namespace eh::game {

namespace {
constexpr Vec2 BUTTON_MIN{220, 42};
}

std::unique_ptr<Control> ReturnConfirmPanel::build(PanelContext& ctx) {
    VBox* column = nullptr;
    auto panel = _make_panel_box(TITLE, column);
    centred_line(column, LINE, 18, REFUSED_COLOR);
    centred_button(column, CONFIRM_TEXT, BUTTON_MIN, [&ctx] { _on_confirm(ctx); });
    centred_button(column, CANCEL_TEXT, BUTTON_MIN, [&ctx] { ctx.host->close(); });
    return panel;
}

void ReturnConfirmPanel::_request_return(PanelContext& ctx) {
    Main* m = ctx.main();
    // One journey at a time: a second request before the first is made asks nothing.
    if (!m || !m->is_in_other_world() || m->is_trip_pending()) return;
    if (m->drops_left_behind() > 0)
        ctx.host->open(std::make_unique<ReturnConfirmPanel>());
    else
        m->return_to_camp();
}

void ReturnConfirmPanel::_on_confirm(PanelContext& ctx) {
    // Only the press that really closes this panel starts the journey. A late or repeated one
    // finds it no longer open and stops here.
    if (!ctx.host->close_if(NAME)) return;
    if (Main* m = ctx.main()) m->return_to_camp();
}

}  // namespace eh::game
