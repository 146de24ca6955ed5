/*
 * Builds the bag panel from the player's record: worn pieces around a body figure on one side, the
 * bag's entries in a grid on the other. A click opens the detail dialog, and only its confirm
 * buttons change the record. After a successful change the dialog is closed and the host rebuilds
 * the panel, since the widgets hold copies of names, colours and bag positions that don't follow
 * the record by themselves. The click handlers keep references to the panel object and its
 * context, so both must outlive the widgets.
 */
#include "game/hud/inventory_panel.h"

#include <cmath>

#include "engine/log.h"
#include "game/hud/auto_sell_menu.h"
#include "game/hud/item_detail_dialog.h"
#include "game/hud/modal_host.h"
#include "game/hud/panel_kit.h"
#include "game/records/player_status.h"
#include "game/rules/item_text.h"
#include "game/rules/text_format.h"
#include "game/world/hud_port.h"

namespace eh::game {

namespace {

constexpr int SLOT_FONT = 13;
constexpr Vec2 SLOT_ICON{24, 24};
constexpr float SLOT_GAP = 2;
// Space on each side of the icon in the minimum size, so a 24-unit icon asks for 32.
constexpr float SLOT_PAD = 4;
constexpr int CELL_FONT = 15;
constexpr float GRID_GAP = 6;
constexpr Vec2 FOOT_BUTTON_MIN{150, 42};
constexpr Color COUNT_COLOR{1.0f, 0.86f, 0.52f};

// A worn slot: its icon above its text, so a four-character name fits the figure's 90 units.
class SlotButton : public Button {
public:
    explicit SlotButton(std::string text) : Button(std::move(text)) {}

protected:
    // The figure gives every slot the same size; the text is sized to fit it.
    Vec2 _content_minimum_size() const override { return icon_size() + Vec2{2 * SLOT_PAD, 2 * SLOT_PAD}; }
    // Centres icon, gap and text as one block. With a 24-unit icon, a gap of 2 and text 16 high,
    // the block is 42 high and starts 9 below the top of a 60-unit slot. Flooring keeps the icon
    // on whole coordinates.
    void _draw(Canvas& canvas) override {
        Rect r = global_rect();
        _draw_frame(canvas, r);
        const TextBlock& block = _text_block();
        float total = icon_size().y + SLOT_GAP + block.size.y;
        float top = std::floor(r.position.y + (r.size.y - total) * 0.5f);
        Vec2 at{std::floor(r.position.x + (r.size.x - icon_size().x) * 0.5f), top};
        canvas.draw_texture_rect(icon(), {at, icon_size()}, colors::WHITE);
        // The text area spans the slot's whole width, so the name is centred on the slot and not
        // on the icon.
        Rect text_area{{r.position.x, top + icon_size().y + SLOT_GAP}, {r.size.x, block.size.y}};
        draw_text_block(canvas, block, text_area, HAlign::Center, VAlign::Top,
                        TextStyle{font_size(), _current_text_color()});
    }
};

// The bag entry at this index as a T, or null when the index is out of range or the entry is of
// another kind. The pointer leads into the bag itself, so use it before the bag changes.
template <class T>
const T* entry_at(const PlayerStatus& s, int64_t index) {
    if (index < 0 || index >= int64_t(s.inventory().size())) return nullptr;
    return std::get_if<T>(&s.inventory()[size_t(index)]);
}

// The name, a blank line, the description lines, another blank line and the recycling value.
std::string weapon_tooltip(const MainWeapon& w) {
    std::string text = w.name + "\n";
    for (const std::string& line : _main_full_desc(w)) text += "\n" + line;
    return text + format_text("\n\n回收 %lld 金币", _main_sell_value(w));
}

}  // namespace

// Gives an empty view for a key that is not in the table.
std::string_view slot_icon(std::string_view slot) {
    for (const SlotPlace& s : SLOT_TABLE)
        if (s.key == slot) return s.icon;
    return {};
}

std::unique_ptr<Control> InventoryPanel::build(PanelContext& ctx) {
    VBox* column = nullptr;
    auto panel = _make_panel_box("装备", column);
    auto row = std::make_unique<HBox>();
    row->set_separation(24);
    row->add(_build_body_panel(ctx));
    row->add(_build_inventory_grid(ctx));
    column->add(std::move(row));
    return panel;
}

// Works without a record too: every slot is then shown as empty.
std::unique_ptr<Control> InventoryPanel::_build_body_panel(PanelContext& ctx) {
    const PlayerStatus* s = ctx.status();
    auto figure = std::make_unique<Control>("BodyFigure");
    figure->set_custom_minimum_size(FIGURE_SIZE);
    figure->set_mouse_filter(MouseFilter::Ignore);
    auto body = std::make_unique<TextureRect>("assets/body.png");
    body->set_rect({{0, 0}, FIGURE_SIZE});
    figure->add(std::move(body));
    for (const SlotPlace& place : SLOT_TABLE) {
        // An owned copy of the key, because the click handler below keeps it after this loop has
        // moved on.
        std::string key(place.key);
        const EquipmentItem* worn = s ? s->equipped_in(key) : nullptr;
        auto b = std::make_unique<SlotButton>(worn ? worn->name : std::string(place.name));
        b->set_name("Slot_" + key);
        b->set_font_size(SLOT_FONT);
        b->set_icon_size(SLOT_ICON);
        if (worn) {
            // A worn piece takes its icon from its own slot key, while an empty place shows the
            // icon of its table row.
            b->set_icon(std::string(slot_icon(worn->slot)));
            b->set_text_color(worn->color);
            b->set_tooltip(
                format_text("%s\n%s\n%s", std::string(place.name), worn->name, _affix_summary(*worn)));
        } else {
            b->set_icon(std::string(place.icon));
            b->set_text_color(EMPTY_SLOT_COLOR);
            b->set_tooltip(format_text("%s（空）", std::string(place.name)));
        }
        // The table holds centres in the figure's coordinates; half the button's size is taken off
        // to get its top left corner.
        b->set_rect({place.centre - SLOT_BUTTON_SIZE * 0.5f, SLOT_BUTTON_SIZE});
        b->on_pressed = [this, &ctx, key] { _on_slot_clicked(ctx, key); };
        b->on_right_pressed = [] { _on_item_right_click(); };
        figure->add(std::move(b));
    }
    return figure;
}

// Without a record the count is 0, so the loop below never touches the null pointer and the
// heading shows an empty bag.
std::unique_ptr<Control> InventoryPanel::_build_inventory_grid(PanelContext& ctx) {
    const PlayerStatus* s = ctx.status();
    auto side = std::make_unique<VBox>();
    side->set_separation(10);
    size_t count = s ? s->inventory().size() : 0;
    auto heading = std::make_unique<Label>(format_text("背包 %lld/%lld", int64_t(count), INVENTORY_SIZE), 18,
                                           COUNT_COLOR);
    heading->set_name("BagCount");
    side->add(std::move(heading));

    auto grid = std::make_unique<Grid>(GRID_COLUMNS);
    grid->set_name("BagGrid");
    grid->set_separation(GRID_GAP, GRID_GAP);
    // Rounds up so that a partly filled last row still gets its room: 20 places in 6 columns would
    // need (20 + 5) / 6 = 4 rows.
    int rows = int((INVENTORY_SIZE + GRID_COLUMNS - 1) / GRID_COLUMNS);
    // Room for a full bag, so the panel keeps its size as the bag fills.
    grid->set_custom_minimum_size({CELL_SIZE.x * GRID_COLUMNS + GRID_GAP * (GRID_COLUMNS - 1),
                                   CELL_SIZE.y * float(rows) + GRID_GAP * float(rows - 1)});
    grid->set_v_size_flag(SizeFlag::Begin);
    // Only entries that exist get a cell. The loop index is the entry's position in the bag, and
    // it goes into both the cell's name and its click handler.
    for (size_t i = 0; i < count; ++i) {
        const InventoryEntry& entry = s->inventory()[i];
        auto cell = std::make_unique<Button>(_display_name(entry));
        cell->set_name(BAG_CELL_PREFIX + std::to_string(i));
        cell->set_custom_minimum_size(CELL_SIZE);
        cell->set_font_size(CELL_FONT);
        cell->set_icon_size({24, 24});
        // An entry that is not a main weapon must be an equipment item: std::get throws on
        // anything else, so a further kind of entry would need its own branch here.
        if (const auto* w = std::get_if<MainWeapon>(&entry)) {
            cell->set_icon("assets/skill_gem.png");
            cell->set_tooltip(weapon_tooltip(*w));
        } else {
            const auto& item = std::get<EquipmentItem>(entry);
            cell->set_icon(std::string(slot_icon(item.slot)));
            cell->set_text_color(item.color);
            // The piece worn in the same slot goes along for the tooltip; it is null when that
            // slot is bare.
            cell->set_tooltip(bag_item_tooltip(item, s->equipped_in(item.slot)));
            cell->on_right_pressed = [] { _on_item_right_click(); };
        }
        // The index is captured by value; a reference to the loop variable would dangle by the
        // time of the click.
        cell->on_pressed = [this, &ctx, index = int64_t(i)] { _on_inventory_clicked(ctx, index); };
        grid->add(std::move(cell));
    }
    side->add(std::move(grid));

    // Takes up the spare height, which pushes the foot buttons to the bottom of the column.
    auto spacer = std::make_unique<Control>();
    spacer->set_expand_v(true);
    side->add(std::move(spacer));
    auto foot = std::make_unique<HBox>();
    foot->set_separation(12);
    auto sell = std::make_unique<Button>(
        "自动回收：" + _auto_sell_label(s ? std::string_view(s->auto_sell_rarity()) : std::string_view()));
    sell->set_name("AutoSellButton");
    sell->set_custom_minimum_size(FOOT_BUTTON_MIN);
    sell->on_pressed = [&ctx] { _show_auto_sell_menu(ctx); };
    foot->add(std::move(sell));
    auto close = std::make_unique<Button>(CLOSE_TEXT);
    close->set_name("CloseButton");
    close->set_custom_minimum_size(FOOT_BUTTON_MIN);
    close->on_pressed = [&ctx] { ctx.host->close(); };
    foot->add(std::move(close));
    side->add(std::move(foot));
    return side;
}

// Opens the details of one bag entry; nothing is equipped or sold until the dialog's button is
// pressed. The range check covers a cell whose position the bag no longer has.
void InventoryPanel::_on_inventory_clicked(PanelContext& ctx, int64_t index) {
    const PlayerStatus* s = ctx.status();
    if (!s || index < 0 || index >= int64_t(s->inventory().size())) return;
    if (entry_at<MainWeapon>(*s, index)) {
        _show_item_detail(
            ctx, s->inventory()[size_t(index)], EQUIP_TEXT,
            [this, &ctx, index] { _confirm_equip_main(ctx, index); },
            [this, &ctx, index] { _confirm_sell_main(ctx, index); });
        return;
    }
    // Not null here: the index was checked above and weapons have already returned.
    const auto* item = entry_at<EquipmentItem>(*s, index);
    // A copy of the worn piece for the dialog, left empty when nothing is worn in that slot.
    std::optional<EquipmentItem> worn;
    if (const EquipmentItem* w = s->equipped_in(item->slot)) worn = *w;
    _show_item_detail(
        ctx, *item, EQUIP_TEXT, [this, &ctx, index] { _confirm_equip(ctx, index); },
        [this, &ctx, index] { _confirm_sell(ctx, index); }, std::move(worn));
}

// A click on an empty slot does nothing.
void InventoryPanel::_on_slot_clicked(PanelContext& ctx, const std::string& slot) {
    const PlayerStatus* s = ctx.status();
    const EquipmentItem* worn = s ? s->equipped_in(slot) : nullptr;
    if (!worn) return;
    // No sell button: a worn piece is sold only after it has been taken off.
    _show_item_detail(ctx, *worn, "卸下", [this, &ctx, slot] { _confirm_unequip(ctx, slot); });
}

// When the record refuses the change, the dialog stays open and nothing is rebuilt. On success the
// dialog goes first, then the rebuild gives the cells their new positions and refreshes the
// figure.
void InventoryPanel::_confirm_equip(PanelContext& ctx, int64_t index) {
    PlayerStatus* s = ctx.status();
    if (!s || !s->equip_item(index)) return;
    _close_item_detail(ctx);
    ctx.host->rebuild();
}

// Works by slot key instead of bag index, since a worn piece has no place in the bag. A refusal
// leaves the dialog open, as in _confirm_equip.
void InventoryPanel::_confirm_unequip(PanelContext& ctx, const std::string& slot) {
    PlayerStatus* s = ctx.status();
    if (!s || !s->unequip_item(slot)) return;
    _close_item_detail(ctx);
    ctx.host->rebuild();
}

// The sale reports a number, and zero or less counts as not sold: the dialog then stays and the
// panel is left as it was.
void InventoryPanel::_confirm_sell(PanelContext& ctx, int64_t index) {
    PlayerStatus* s = ctx.status();
    if (!s || s->sell_item(index) <= 0) return;
    _close_item_detail(ctx);
    ctx.host->rebuild();
}

// The toast is raised after the switch, so the name read back from the record is that of the new
// weapon. Without a HUD the toast is skipped, but the panel is still refreshed.
void InventoryPanel::_confirm_equip_main(PanelContext& ctx, int64_t index) {
    PlayerStatus* s = ctx.status();
    if (!s || !s->equip_main_from_inventory(index)) return;
    if (HudPort* h = find_hud(ctx.world))
        h->show_pickup_toast("已装备主武器：" +
                             (s->equipped_main() ? s->equipped_main()->name : std::string()));
    _close_item_detail(ctx);
    _refresh_main_source(ctx);
}

// The same steps as _confirm_sell, through the record's separate call for weapons.
void InventoryPanel::_confirm_sell_main(PanelContext& ctx, int64_t index) {
    PlayerStatus* s = ctx.status();
    if (!s || s->sell_main_weapon(index) <= 0) return;
    _close_item_detail(ctx);
    _refresh_main_source(ctx);
}

// A right click only writes a log line; neither the record nor the panel changes. Slots and
// equipment cells share it, while weapon cells set no right-click handler.
void InventoryPanel::_on_item_right_click() {
    log_line("%s", RIGHT_CLICK_LINE);
}

void _refresh_main_source(PanelContext& ctx) {
    // Whichever panel is open, the weapon panel or the bag, shows the weapon that changed hands.
    ctx.host->rebuild();
}

}  // namespace eh::game
