#pragma once
// The merchant's panel: the gold at hand and a freshly rolled club or bow for sale.

#include <string_view>

#include "game/hud/modal_panel.h"
#include "game/hud/panel_kit.h"
#include "game/rules/game_data.h"

namespace eh::game {

class MerchantPanel final : public ModalPanel {
public:
    static constexpr std::string_view NAME = "MerchantPanel";
    // A kind's buy button is named this and the kind ("Buy_bow").
    static constexpr const char* BUY_BUTTON_PREFIX = "Buy_";
    static constexpr Color GOLD_COLOR{1.0f, 0.85f, 0.4f};
    static constexpr Color REFUSED_COLOR = game::REFUSED_COLOR;
    static constexpr Color OFFER_COLOR{0.65f, 0.65f, 0.65f};
    static constexpr const char* OFFER_LINE =
        "主武器：随机 4 条词缀（属性为主、偶带特殊效果），买回后到背包点击装备";

    std::string_view name() const override { return NAME; }
    std::unique_ptr<Control> build(PanelContext& ctx) override;

    static void _on_buy_main_weapon(PanelContext& ctx, std::string_view kind);
};

}  // namespace eh::game
