/*
 * Builds a dialog with one button per threshold and applies the one pressed to the player's
 * status. The buttons hold ctx by reference, so it must outlive the panel.
 */
#include "game/hud/auto_sell_menu.h"

#include "game/hud/modal_host.h"
#include "game/hud/panel_kit.h"
#include "game/records/player_status.h"
#include "game/rules/item_text.h"

namespace eh::game {

namespace {
constexpr Vec2 CHOICE_BUTTON_MIN{240, 42};
}

std::unique_ptr<Control> AutoSellMenu::build(PanelContext& ctx) {
    VBox* column = nullptr;
    auto panel = _make_panel_box("自动回收", column);
    for (std::string_view threshold : AUTO_SELL_CHOICES)
        centred_button(column, _auto_sell_label(threshold), CHOICE_BUTTON_MIN,
                       [&ctx, threshold] { _set_auto_sell(ctx, threshold); });
    return panel;
}

void _show_auto_sell_menu(PanelContext& ctx) {
    ctx.host->open_dialog(std::make_unique<AutoSellMenu>());
}

void _set_auto_sell(PanelContext& ctx, std::string_view threshold) {
    if (PlayerStatus* s = ctx.status()) {
        // The threshold is stored first because the sale takes no argument. Without a status both
        // are skipped, yet the dialog still closes.
        s->set_auto_sell_rarity(threshold);
        s->auto_sell_inventory();
    }
    ctx.host->close_dialog();
    ctx.host->rebuild();
}

}  // namespace eh::game
