/*
 * Lists the weapon kinds on sale with their prices and passes a purchase on to the player's
 * status. The KINDS strings tie the rows together: the same key finds the shown name and the
 * price, names the row and its button, and goes to buy_main_weapon. A successful purchase rebuilds
 * the panel, while a refused one leaves it as it stands and shows a toast.
 */
#include "game/hud/merchant_panel.h"

#include "game/hud/modal_host.h"
#include "game/hud/panel_kit.h"
#include "game/records/player_status.h"
#include "game/rules/text_format.h"
#include "game/world/hud_port.h"

namespace eh::game {

namespace {
constexpr Vec2 BUY_BUTTON{96, 40};
constexpr Vec2 CLOSE_BUTTON_MIN{160, 42};
constexpr float KIND_WIDTH = 160;
constexpr float PRICE_WIDTH = 140;
constexpr const char* KINDS[] = {"club", "bow"};
}  // namespace

std::unique_ptr<Control> MerchantPanel::build(PanelContext& ctx) {
    // With no player the gold line reads 0.
    const PlayerStatus* s = ctx.status();
    VBox* column = nullptr;
    auto panel = _make_panel_box("商人", column);
    centred_line(column, format_text("金币：%lld", s ? s->gold() : 0), 18, GOLD_COLOR)->set_name("GoldLine");
    centred_line(column, OFFER_LINE, 15, OFFER_COLOR);
    for (const char* kind : KINDS) {
        auto row = std::make_unique<HBox>();
        row->set_separation(12);
        row->set_name(std::string("Offer_") + kind);
        auto name = std::make_unique<Label>(std::string(MAIN_WEAPON_KIND_NAMES[kind]));
        name->set_custom_minimum_size({KIND_WIDTH, 0});
        row->add(std::move(name));
        const int64_t* price = MAIN_WEAPON_PRICES.find(kind);
        auto cost = std::make_unique<Label>(format_text("%lld 金币", price ? *price : 0), 18, GOLD_COLOR);
        cost->set_custom_minimum_size({PRICE_WIDTH, 0});
        row->add(std::move(cost));
        // Always enabled: the player hears why a purchase is refused.
        auto buy = std::make_unique<Button>("购买");
        buy->set_name(BUY_BUTTON_PREFIX + std::string(kind));
        buy->set_custom_minimum_size(BUY_BUTTON);
        // kind points to a string literal in KINDS, so the captured pointer stays valid when the
        // rebuild removes this button.
        buy->on_pressed = [&ctx, kind] { _on_buy_main_weapon(ctx, kind); };
        row->add(std::move(buy));
        row->set_h_size_flag(SizeFlag::Center);
        column->add(std::move(row));
    }
    centred_button(column, CLOSE_TEXT, CLOSE_BUTTON_MIN, [&ctx] {
        ctx.host->close();
    })->set_name("CloseButton");
    return panel;
}

void MerchantPanel::_on_buy_main_weapon(PanelContext& ctx, std::string_view kind) {
    PlayerStatus* s = ctx.status();
    HudPort* hud = find_hud(ctx.world);
    // Without a player status this counts as a refusal and gives the same toast. The toasts need a
    // HUD, but the purchase itself goes through without one.
    if (s && s->buy_main_weapon(kind)) {
        if (hud)
            hud->show_pickup_toast(
                format_text("买到 %s，去背包点它装备为主武器", std::string(MAIN_WEAPON_KIND_NAMES[kind])));
        // Built again at once with the new gold; the world never runs in between.
        ctx.host->rebuild();
        return;
    }
    if (hud) hud->show_pickup_toast("金币不足或背包已满", REFUSED_COLOR);
}

}  // namespace eh::game
