/*
 * Assembles the page from controls that the pause and settings panels supply, adding only the way
 * back.
 */
#include "game/hud/display_panel.h"

#include "game/hud/modal_host.h"
#include "game/hud/panel_kit.h"
#include "game/hud/pause_panel.h"
#include "game/hud/settings_panel.h"

namespace eh::game {

std::unique_ptr<Control> DisplayPanel::build(PanelContext& ctx) {
    VBox* column = nullptr;
    auto panel = _make_panel_box(TITLE, column);
    PausePanel::_add_fullscreen_button(column, ctx);
    SettingsPanel::_add_hide_joystick_switch(column, ctx);
    centred_button(column, BACK_TEXT, PausePanel::BUTTON_MIN, [&ctx] {
        _back_to_pause(ctx);
    })->set_name("BackButton");
    return panel;
}

// Shared by the button and Escape, so both leave alike: a newly made pause panel takes this one's
// place in the host.
void DisplayPanel::_back_to_pause(PanelContext& ctx) {
    ctx.host->switch_to(std::make_unique<PausePanel>());
}

}  // namespace eh::game
