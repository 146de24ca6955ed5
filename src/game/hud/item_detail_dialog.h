#pragma once
// The item detail dialog over the bag or weapon panel: a record's full description and the buttons
// to act on it, sell it or let it be. With the piece worn in the same slot it also shows that piece
// and what wearing this one would change.

#include <functional>
#include <optional>
#include <string>

#include "game/hud/modal_panel.h"
#include "game/hud/panel_kit.h"
#include "game/rules/game_data.h"

namespace eh::game {

class ItemDetailDialog final : public ModalPanel {
public:
    static constexpr std::string_view NAME = "ItemDetailDialog";
    static constexpr float OVERLAY_ALPHA = 0.4f;
    static constexpr Color WEAPON_BASE_COLOR{1.0f, 0.9f, 0.6f};
    static constexpr Color KIND_LINE_COLOR{0.65f, 0.65f, 0.65f};
    // The sell button's text starts with this; the gold it brings follows.
    static constexpr const char* SELL_TEXT = "回收";
    static constexpr const char* CANCEL_TEXT = game::CANCEL_TEXT;
    // Above the sell button of a weapon with gems set: they go with it.
    static constexpr const char* SELLS_GEMS_TEXT = "注意：镶嵌的宝石会随武器一起回收";

    // `on_sell` empty: no sell button. `worn`: the piece to compare with.
    ItemDetailDialog(InventoryEntry record, std::string action_text, std::function<void()> on_action,
                     std::function<void()> on_sell = {}, std::optional<EquipmentItem> worn = std::nullopt);

    std::string_view name() const override { return NAME; }
    std::unique_ptr<Control> build(PanelContext& ctx) override;
    std::string_view pause_reason() const override { return PAUSE_DIALOG; }
    float overlay_alpha() const override { return OVERLAY_ALPHA; }
    bool closes_on_outside_press() const override { return true; }

    const InventoryEntry& record() const { return _record; }

private:
    InventoryEntry _record;
    std::string _action_text;
    std::function<void()> _on_action;
    std::function<void()> _on_sell;
    std::optional<EquipmentItem> _worn;
};

// Opens the dialog above the open panel, replacing (and first closing) any dialog there.
void _show_item_detail(PanelContext& ctx, InventoryEntry record, std::string action_text,
                       std::function<void()> on_action, std::function<void()> on_sell = {},
                       std::optional<EquipmentItem> worn = std::nullopt);
void _close_item_detail(PanelContext& ctx);

// The socket line of a dark weapon: its gems' names in socket order, or the hint that none is set.
std::string socket_line(const MainWeapon& weapon);
// True when a socket of the weapon holds a gem, which a sale of the weapon takes with it.
bool sells_gems(const MainWeapon& weapon);
// "木棍 · 回收价 40 金币".
std::string kind_line(const MainWeapon& weapon);

}  // namespace eh::game
