#pragma once
// The bag panel: the body figure with the eight worn slots, the bag's grid with its count, the
// auto-sell choice and the close button. Every change goes through the character's record and rebuilds it.

#include <array>
#include <string>
#include <string_view>

#include "engine/math.h"
#include "game/hud/modal_panel.h"

namespace eh::game {

struct SlotPlace {
    std::string_view key;
    std::string_view name;
    std::string_view icon;
    Vec2 centre;  // in the 320 x 440 figure
};

// In the order the slot buttons are made.
inline constexpr std::array<SlotPlace, 8> SLOT_TABLE{{
    {"helmet", "头盔", "assets/helmet.png", {160, 30}},
    {"necklace", "项链", "assets/necklace.png", {160, 92}},
    {"chest", "胸甲", "assets/chest.png", {160, 155}},
    {"belt", "腰带", "assets/belt.png", {160, 218}},
    {"offhand", "副手", "assets/offhand.png", {55, 155}},
    {"ring", "戒指", "assets/ring.png", {160, 282}},
    {"gloves", "手套", "assets/gloves.png", {160, 342}},
    {"boots", "鞋子", "assets/boots.png", {160, 398}},
}};
// The slot's icon, "" for a slot id not in the table.
std::string_view slot_icon(std::string_view slot);

class InventoryPanel final : public ModalPanel {
public:
    static constexpr std::string_view NAME = "InventoryPanel";
    static constexpr Vec2 FIGURE_SIZE{320, 440};
    static constexpr Vec2 SLOT_BUTTON_SIZE{90, 50};
    static constexpr Vec2 CELL_SIZE{124, 44};
    static constexpr int GRID_COLUMNS = 5;
    static constexpr Color EMPTY_SLOT_COLOR{0.65f, 0.65f, 0.65f};
    static constexpr const char* RIGHT_CLICK_LINE = "右键装备：强化等装备功能开发中";
    // The detail dialog's button that puts a piece or a weapon of the bag on.
    static constexpr const char* EQUIP_TEXT = "装备";
    // A bag cell is named this and its index.
    static constexpr const char* BAG_CELL_PREFIX = "Bag_";

    std::string_view name() const override { return NAME; }
    std::unique_ptr<Control> build(PanelContext& ctx) override;

    void _on_inventory_clicked(PanelContext& ctx, int64_t index);
    void _on_slot_clicked(PanelContext& ctx, const std::string& slot);
    void _confirm_equip(PanelContext& ctx, int64_t index);
    void _confirm_unequip(PanelContext& ctx, const std::string& slot);
    void _confirm_sell(PanelContext& ctx, int64_t index);
    // The weapon panel's detail dialog runs these two as well.
    static void _confirm_equip_main(PanelContext& ctx, int64_t index);
    static void _confirm_sell_main(PanelContext& ctx, int64_t index);
    static void _on_item_right_click();

private:
    std::unique_ptr<Control> _build_body_panel(PanelContext& ctx);
    std::unique_ptr<Control> _build_inventory_grid(PanelContext& ctx);
};

// Rebuilds whichever of the weapon and bag panels is open, after a weapon changed hands.
void _refresh_main_source(PanelContext& ctx);

}  // namespace eh::game
