/*
 * Builds the dialog that describes one equipment piece or main weapon and offers to act on it,
 * sell it or cancel. The record, the button text and the callbacks are handed over on construction
 * and kept, so build can run again for a rebuild without asking the caller. The free functions at
 * the end open and close it through the modal host, while the gold and stat texts come from the
 * rules helpers.
 */
#include "game/hud/item_detail_dialog.h"

#include "game/hud/modal_host.h"
#include "game/hud/panel_kit.h"
#include "game/rules/item_text.h"
#include "game/rules/text_format.h"

namespace eh::game {

namespace {
constexpr Vec2 DIALOG_BUTTON_MIN{220, 42};
constexpr int NAME_SIZE = 22;
constexpr int LINE_SIZE = 16;
constexpr float TEXT_MIN_WIDTH = 300;

// Adds an outlined body line and returns the label, so that build can name the sell warning.
Label* line(VBox* column, std::string text, Color color) {
    Label* l = centred_line(column, std::move(text), LINE_SIZE, color);
    l->set_outline(1, PANEL_OUTLINE);
    return l;
}
}  // namespace

ItemDetailDialog::ItemDetailDialog(InventoryEntry record, std::string action_text,
                                   std::function<void()> on_action, std::function<void()> on_sell,
                                   std::optional<EquipmentItem> worn)
    : _record(std::move(record)),
      _action_text(std::move(action_text)),
      _on_action(std::move(on_action)),
      _on_sell(std::move(on_sell)),
      _worn(std::move(worn)) {}

// Empty sockets are skipped, so gems A and B in the first and third socket read "A / B" with no
// gap for the second.
std::string socket_line(const MainWeapon& weapon) {
    std::string names;
    for (const std::optional<Gem>& g : weapon.sockets) {
        if (!holds_gem(g)) continue;
        if (!names.empty()) names += " / ";
        names += gem_display_name(*g);
    }
    // The inner parentheses are needed because + binds tighter than ?:, and without them the
    // prefix would join the condition.
    return "镶嵌：" + (names.empty() ? std::string("（无，可去主武器面板镶嵌）") : names);
}

bool sells_gems(const MainWeapon& weapon) {
    for (const std::optional<Gem>& g : weapon.sockets)
        if (holds_gem(g)) return true;
    return false;
}

std::string kind_line(const MainWeapon& weapon) {
    return format_text("%s · 回收价 %lld 金币", std::string(MAIN_WEAPON_KIND_NAMES[weapon.kind]),
                       _main_sell_value(weapon));
}

std::unique_ptr<Control> ItemDetailDialog::build(PanelContext& ctx) {
    auto panel = std::make_unique<Panel>();
    panel->set_padding(Margins::symmetric(26, 20));
    auto box = std::make_unique<VBox>();
    box->set_separation(8);
    box->set_custom_minimum_size({TEXT_MIN_WIDTH, 0});
    VBox* column = panel->add(std::move(box));

    // A record that is no EquipmentItem must be a MainWeapon: the weapon pointer is dereferenced
    // unchecked wherever item is null.
    const auto* item = std::get_if<EquipmentItem>(&_record);
    const auto* weapon = std::get_if<MainWeapon>(&_record);
    Color name_color = item ? item->color : weapon->color.value_or(DETAIL_NAME_DEFAULT_COLOR);
    Label* title = centred_line(column, _display_name(_record), NAME_SIZE, name_color);
    title->set_name("Title");
    title->set_outline(2, PANEL_OUTLINE);

    if (item) {
        for (const Affix& a : item->affixes) line(column, _affix_text(a), ui_theme::TEXT);
        if (_worn) {
            auto rule = std::make_unique<ColorRect>(PANEL_TITLE_COLOR.with_alpha(0.35f));
            rule->set_custom_minimum_size({TEXT_MIN_WIDTH, 1});
            column->add(std::move(rule));
            for (const TextLine& l : comparison_lines(*item, *_worn)) line(column, l.text, l.color);
        }
    } else {
        for (const std::string& s : _main_stat_desc(*weapon)) line(column, s, ui_theme::TEXT);
        for (const std::string& s : _main_base_desc(*weapon)) line(column, s, WEAPON_BASE_COLOR);
        if (weapon->dark) line(column, socket_line(*weapon), GEM_COLOR);
        line(column, kind_line(*weapon), KIND_LINE_COLOR);
    }

    auto gap = std::make_unique<Control>();
    gap->set_custom_minimum_size({0, 4});
    column->add(std::move(gap));
    // The button holds its own copy of the callback and tolerates an empty one. It does not close
    // the dialog, so that is left to the callback.
    centred_button(column, _action_text, DIALOG_BUTTON_MIN, [fn = _on_action] {
        if (fn) fn();
    });
    // For an equipment piece weapon is null, so the warning needs a sellable weapon with at least
    // one gem set.
    if (_on_sell && weapon && sells_gems(*weapon))
        line(column, SELLS_GEMS_TEXT, REFUSED_COLOR)->set_name("SellWarning");
    // fn needs no test when pressed, as the button is made just for a callback that is set.
    if (_on_sell)
        centred_button(column, format_text("%s（+%lld 金币）", SELL_TEXT, _sell_value_of(_record)),
                       DIALOG_BUTTON_MIN, [fn = _on_sell] { fn(); });
    centred_button(column, CANCEL_TEXT, DIALOG_BUTTON_MIN, [&ctx] { _close_item_detail(ctx); });
    return panel;
}

void _show_item_detail(PanelContext& ctx, InventoryEntry record, std::string action_text,
                       std::function<void()> on_action, std::function<void()> on_sell,
                       std::optional<EquipmentItem> worn) {
    // The host closes a dialog that is there first, with its pause, before this one takes its own.
    ctx.host->open_dialog(std::make_unique<ItemDetailDialog>(std::move(record), std::move(action_text),
                                                             std::move(on_action), std::move(on_sell),
                                                             std::move(worn)));
}

void _close_item_detail(PanelContext& ctx) {
    ctx.host->close_dialog();
}

}  // namespace eh::game
