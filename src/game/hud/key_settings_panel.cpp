#include "game/hud/key_settings_panel.h"

#include "game/hud/modal_host.h"
#include "game/hud/panel_kit.h"
#include "game/hud/pause_panel.h"

namespace eh::game {

std::unique_ptr<Control> KeySettingsPanel::build(PanelContext& ctx) {
    VBox* column = nullptr;
    auto panel = _make_panel_box(TITLE, column);
    centred_button(column, BACK_TEXT, PausePanel::BUTTON_MIN, [&ctx] {
        _back_to_pause(ctx);
    })->set_name("BackButton");
    return panel;
}

void KeySettingsPanel::_back_to_pause(PanelContext& ctx) {
    ctx.host->switch_to(std::make_unique<PausePanel>());
}

}  // namespace eh::game
