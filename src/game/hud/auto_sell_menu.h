#pragma once
// The auto-sell menu over the bag panel: four thresholds; a choice sells the bag's armour at or
// below it at once and holds for every piece picked up after.

#include <string_view>

#include "game/hud/modal_panel.h"

namespace eh::game {

class AutoSellMenu final : public ModalPanel {
public:
    static constexpr std::string_view NAME = "AutoSellMenu";

    std::string_view name() const override { return NAME; }
    std::unique_ptr<Control> build(PanelContext& ctx) override;
    std::string_view pause_reason() const override { return PAUSE_DIALOG; }
    float overlay_alpha() const override { return 0.4f; }
    bool closes_on_outside_press() const override { return true; }
};

// Replaces any dialog with the menu.
void _show_auto_sell_menu(PanelContext& ctx);
// Writes the player's threshold, sells what it takes, closes the menu and rebuilds the panel.
void _set_auto_sell(PanelContext& ctx, std::string_view threshold);

}  // namespace eh::game
