/*
 * Builds the question's box: cancelling closes the dialog here, while confirming runs the stored
 * callback, if there is one, and closes nothing itself.
 */
#include "game/hud/confirm_dialog.h"

#include "game/hud/modal_host.h"
#include "game/hud/panel_kit.h"

namespace eh::game {

namespace {
constexpr Vec2 BUTTON_MIN{200, 42};
}

std::unique_ptr<Control> ConfirmDialog::build(PanelContext& ctx) {
    VBox* column = nullptr;
    auto panel = _make_panel_box(_question, column);
    // The press reads this dialog's member, so the dialog must outlive its button.
    centred_button(column, CONFIRM_TEXT, BUTTON_MIN, [this] {
        if (_on_confirm) _on_confirm();
    })->set_name("ConfirmButton");
    centred_button(column, CANCEL_TEXT, BUTTON_MIN, [&ctx] {
        ctx.host->close_dialog();
    })->set_name("CancelButton");
    return panel;
}

}  // namespace eh::game
