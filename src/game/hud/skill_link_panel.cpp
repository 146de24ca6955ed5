/*
 * Builds the main weapon panel from the character's record and turns its clicks into calls on that
 * record. build() fills one scrolling column with the weapon in hand, the sockets when that weapon
 * is dark, the gem bag, and the weapons of the bag. List buttons carry a bag position rather than
 * an item, so their handlers fetch the record again and check the range before using it. A change
 * that succeeds asks the host for a rebuild, which makes new controls; the selected socket and the
 * scroll place carry over because they are held outside the controls.
 */
#include "game/hud/skill_link_panel.h"

#include "engine/ui.h"
#include "game/hud/confirm_dialog.h"
#include "game/hud/inventory_panel.h"
#include "game/hud/item_detail_dialog.h"
#include "game/hud/modal_host.h"
#include "game/hud/panel_kit.h"
#include "game/records/player_status.h"
#include "game/rules/item_text.h"
#include "game/rules/text_format.h"
#include "game/world/hud_port.h"

namespace eh::game {

namespace {

constexpr int LINE_FONT = 15;
constexpr int BUTTON_FONT = 16;
constexpr Vec2 CLOSE_MIN{200, 44};

// Hands its scroll place to the panel as it goes, and takes the kept one at its first layout
// (the clamp needs its size and the content's).
class KeptScrollArea : public ScrollArea {
public:
    // Shared, since the panel may go before its view does when the whole layer is torn down.
    explicit KeptScrollArea(std::shared_ptr<float> keep) : _keep(std::move(keep)), _pending(*_keep) {}
    // One never laid out (rebuilt again within the same frame) has no place of its own to hand on.
    ~KeptScrollArea() override {
        // A negative _pending means a layout has already applied the kept place, so scroll() is
        // this area's own. Otherwise the shared value is left as it was for the next area.
        if (_pending < 0) *_keep = scroll();
    }

protected:
    void _layout_children() override {
        ScrollArea::_layout_children();
        // Runs the restore once. A layout with no height yet leaves the place pending, since
        // clamping against a zero size would lose it.
        if (_pending < 0 || size().y <= 0) return;
        float s = _pending;
        // Cleared before set_scroll, so that if the call leads back into a layout, the early
        // return above ends it.
        _pending = -1;
        set_scroll(s);
    }

private:
    std::shared_ptr<float> _keep;
    // The place still to be restored, or -1 once that is done. With 120 kept, it stays 120 until
    // the first layout with a height, then becomes -1.
    float _pending;
};

// A kind whose name in the table is empty is shown as the raw kind, so the text is not left with a
// hole.
std::string kind_name(std::string_view kind) {
    std::string_view n = MAIN_WEAPON_KIND_NAMES[kind];
    return std::string(n.empty() ? kind : n);
}

// The column takes ownership; the returned pointer is for further setup only and lasts as long as
// the column keeps the label.
Label* add_line(VBox* column, std::string text, Color color, const std::string& name = {}) {
    auto l = std::make_unique<Label>(std::move(text), LINE_FONT, color);
    l->set_horizontal_alignment(HAlign::Center);
    l->set_h_size_flag(SizeFlag::Center);
    if (!name.empty()) l->set_name(name);
    return column->add(std::move(l));
}

Button* add_button(Control* parent, std::string text, Vec2 min, std::string name, std::function<void()> fn) {
    auto b = std::make_unique<Button>(std::move(text));
    b->set_custom_minimum_size(min);
    b->set_font_size(BUTTON_FONT);
    b->set_name(std::move(name));
    b->on_pressed = std::move(fn);
    return parent->add(std::move(b));
}

// Without a HUD in the world the message is dropped silently, so callers need no check of their
// own.
void notice(PanelContext& ctx, const std::string& text, std::optional<Color> color = std::nullopt) {
    if (HudPort* h = find_hud(ctx.world)) h->show_pickup_toast(text, color);
}

// The break goes in front of a line only when text is already there, so two lines "a" and "b" give
// "a\nb" with none at the end.
std::string full_desc_lines(const MainWeapon& w) {
    std::string text;
    for (const std::string& line : _main_full_desc(w)) text += (text.empty() ? "" : "\n") + line;
    return text;
}

}  // namespace

// The kind goes through effect_kind before the lookup, just as a weapon's does in
// _main_base_summary, so gems and weapons resolve their base ids the same way.
std::string _socket_gem_desc(const Gem& gem) {
    std::optional<WeaponBase> b = find_main_base(effect_kind(gem.kind), gem.base_id);
    return b ? b->desc : std::string();
}

std::string _main_base_summary(const MainWeapon& weapon) {
    std::string out;
    auto add = [&out](const std::string& part) { out += (out.empty() ? "" : " · ") + part; };
    for (const Affix& a : weapon.affixes) add(_affix_text(a));
    // An id that find_main_base does not know is left out together with its separator: two affixes
    // and one known effect out of two give three parts and two dots.
    for (const std::string& id : weapon.bases)
        if (std::optional<WeaponBase> b = find_main_base(effect_kind(weapon.kind), id)) add(b->name);
    return out;
}

std::unique_ptr<Control> SkillLinkPanel::build(PanelContext& ctx) {
    VBox* outer = nullptr;
    auto panel = _make_panel_box("主武器", outer);
    // The constructor reads the kept place from _scroll and the destructor writes it, so the
    // former area must be gone before this line for its place to carry over.
    auto area = std::make_unique<KeptScrollArea>(_scroll);
    area->set_name("SkillLinkScroll");
    area->set_custom_minimum_size(AREA_SIZE);
    auto content = std::make_unique<VBox>();
    content->set_separation(10);
    // This raw pointer stays good when area is moved into outer below: the move hands over
    // ownership, and the controls stay where they are in memory.
    VBox* column = area->add(std::move(content));

    const PlayerStatus* s = ctx.status();
    // Null without a record, and a pointer to an empty optional when nothing is in hand. Both
    // cases end in the disabled placeholder button.
    const std::optional<MainWeapon>* held = s ? &s->equipped_main() : nullptr;
    if (held && *held) {
        const MainWeapon& w = **held;
        // The callback holds the panel and ctx by reference, not the weapon, so both must be alive
        // whenever the button is pressed. The handler then looks at what is in hand at that
        // moment.
        Button* slot = add_button(column, _display_name(w) + "  " + _main_base_summary(w), SLOT_SIZE,
                                  "MainSlot", [this, &ctx] { _on_main_slot_clicked(ctx); });
        slot->set_icon("assets/skill_gem.png");
        slot->set_h_size_flag(SizeFlag::Center);
        slot->set_tooltip("点击卸下回背包\n\n" + full_desc_lines(w));
        if (w.color) slot->set_text_color(*w.color);
    } else {
        Button* slot = add_button(column, EMPTY_HAND_TEXT, SLOT_SIZE, "MainSlot", [] {});
        slot->set_icon("assets/skill_slot.png");
        slot->set_h_size_flag(SizeFlag::Center);
        slot->set_disabled(true);
    }
    add_line(column, SLOT_TIP, TIP_COLOR);

    if (held && *held && (*held)->dark) _build_socket_section(ctx, column, **held);
    _build_gem_list(ctx, column);
    _build_pack_weapons(ctx, column);
    add_line(column, FOOTNOTE, TIP_COLOR);

    outer->add(std::move(area));
    centred_button(outer, CLOSE_TEXT, CLOSE_MIN, [&ctx] { ctx.host->close(); })->set_name("CloseButton");
    return panel;
}

void SkillLinkPanel::_build_socket_section(PanelContext& ctx, VBox* column, const MainWeapon& weapon) {
    // When the weapon holds fewer socket entries than SOCKET_SLOTS, the record is called on before
    // socketed(i) reads the slots. This is the one step of building the panel that may change the
    // record; weapon is not read again after it.
    if (int64_t(weapon.sockets.size()) < SOCKET_SLOTS)
        if (PlayerStatus* s = ctx.status()) s->_ensure_sockets();
    add_line(column, format_text("—— 镶嵌槽（暗金专属，%lld 槽）——", SOCKET_SLOTS), DARK_WEAPON_COLOR,
             "SocketHeading");
    const PlayerStatus* s = ctx.status();
    auto row = std::make_unique<HBox>();
    row->set_separation(10);
    row->set_h_size_flag(SizeFlag::Center);
    for (int64_t i = 0; i < SOCKET_SLOTS; ++i) {
        const Gem* g = s ? s->socketed(i) : nullptr;
        // Players see slots counted from 1, while names and handlers count from 0: the button
        // named Socket_0 reads 槽1.
        std::string text =
            g ? format_text("槽%lld\n%s", i + 1, gem_display_name(*g)) : format_text("槽%lld（空）", i + 1);
        Button* b = add_button(row.get(), std::move(text), SOCKET_SIZE, SOCKET_PREFIX + std::to_string(i),
                               [this, &ctx, i] { _on_socket_slot_clicked(ctx, i); });
        // The choice lives outside the panel, so the mark reappears on the same socket after each
        // rebuild.
        if (i == _socket_selected) b->set_text_color(DARK_WEAPON_COLOR);
        if (g) b->set_tooltip(_socket_gem_desc(*g));
    }
    column->add(std::move(row));
    add_line(column, SOCKET_TIP, TIP_COLOR);
}

void SkillLinkPanel::_build_gem_list(PanelContext& ctx, VBox* column) {
    const PlayerStatus* s = ctx.status();
    // Stands in for the bag when there is no record, and is a named local so that it outlives
    // every use of bag below.
    const std::vector<Gem> empty;
    const std::vector<Gem>& bag = s ? s->rune_inventory() : empty;
    add_line(column, format_text("宝石 %lld/%lld", int64_t(bag.size()), INVENTORY_SIZE), HEADING_COLOR,
             "GemCount");
    // Relies on is_dark_main() being true only with a weapon in hand, since the optional is
    // dereferenced without a test. A null dark makes every gem below count as unfit.
    const MainWeapon* dark = s && s->is_dark_main() ? &*s->equipped_main() : nullptr;
    if (dark) {
        add_line(column, format_text("宝石背包（可镶嵌 %s）：", kind_name(dark->kind)), ui_theme::TEXT);
        bool any_fit = false;
        for (const Gem& g : bag) any_fit = any_fit || g.kind == dark->kind;
        if (!any_fit)
            add_line(
                column,
                format_text("还没有可镶嵌的%s宝石\n去异界第二关打 Boss / 稀有怪掉落", kind_name(dark->kind)),
                TIP_COLOR);
    }
    for (size_t j = 0; j < bag.size(); ++j) {
        const Gem& g = bag[j];
        // The position in the whole bag, fitting or not, is what the handlers expect. It matches
        // only until the bag changes, which is why a successful socketing or discard rebuilds the
        // list.
        const int64_t index = int64_t(j);
        const bool fits = dark && g.kind == dark->kind;
        std::string what = fits ? _socket_gem_desc(g) : kind_name(g.kind) + "宝石 · 不可镶嵌";
        auto row = std::make_unique<HBox>();
        row->set_separation(10);
        row->set_h_size_flag(SizeFlag::Center);
        Button* b = add_button(row.get(), format_text("%s\u3000（%s）", gem_display_name(g), what), GEM_SIZE,
                               GEM_PREFIX + std::to_string(j),
                               [this, &ctx, index] { _on_socket_gem_clicked(ctx, index); });
        // An unfit gem is greyed but its button stays enabled, so that a click can reach
        // _on_socket_gem_clicked and show the reason.
        b->set_text_color(fits ? GEM_COLOR : UNFIT_GEM_COLOR);
        b->set_tooltip(_socket_gem_desc(g));
        add_button(row.get(), DISCARD_TEXT, DISCARD_SIZE, DISCARD_PREFIX + std::to_string(j),
                   [this, &ctx, index] { _on_discard_gem_clicked(ctx, index); });
        column->add(std::move(row));
    }
}

void SkillLinkPanel::_build_pack_weapons(PanelContext& ctx, VBox* column) {
    add_line(column, "—— 背包主武器（点开查看效果，可在此直接装备或回收）——", HEADING_COLOR);
    const PlayerStatus* s = ctx.status();
    bool any = false;
    // A null record ends the loop at once and leaves any false, which gives the hint line below.
    for (size_t i = 0; s && i < s->inventory().size(); ++i) {
        const auto* w = std::get_if<MainWeapon>(&s->inventory()[i]);
        if (!w) continue;
        any = true;
        // Counts all items of the bag, not just weapons: with weapons at positions 0 and 3 the
        // buttons are PackWeapon_0 and PackWeapon_3, and 3 is the index passed on.
        const int64_t index = int64_t(i);
        Button* b = add_button(column, format_text("%s\u3000%s", _display_name(*w), _main_base_summary(*w)),
                               WEAPON_SIZE, WEAPON_PREFIX + std::to_string(i),
                               [this, &ctx, index] { _on_pack_main_weapon(ctx, index); });
        b->set_h_size_flag(SizeFlag::Center);
        b->set_tooltip(full_desc_lines(*w) + format_text("\n\n回收价 %lld 金币", _main_sell_value(*w)));
        if (w->color) b->set_text_color(*w->color);
    }
    if (!any) add_line(column, "背包里还没有主武器\n去商人那里买一把，买完回这里点「装备」", TIP_COLOR);
}

void SkillLinkPanel::_on_main_slot_clicked(PanelContext& ctx) {
    PlayerStatus* s = ctx.status();
    if (!s) return;
    if (!s->equipped_main()) {
        notice(ctx, EMPTY_HAND_NOTICE);
        return;
    }
    // A full bag refuses, and the record says so.
    if (!s->unequip_main()) return;
    notice(ctx, UNEQUIPPED_NOTICE);
    ctx.host->rebuild();
}

// Changes nothing itself. The position may hold another sort of item by the time of the click, so
// the type is tested again, and a weapon with an empty kind is ignored.
void SkillLinkPanel::_on_pack_main_weapon(PanelContext& ctx, int64_t index) {
    const PlayerStatus* s = ctx.status();
    if (!s || index < 0 || index >= int64_t(s->inventory().size())) return;
    const auto* w = std::get_if<MainWeapon>(&s->inventory()[size_t(index)]);
    if (!w || w->kind.empty()) return;
    // The two callbacks keep only the index, so equipping and selling each work on what the bag
    // holds there when the choice is made.
    _show_item_detail(
        ctx, *w, InventoryPanel::EQUIP_TEXT,
        [&ctx, index] { InventoryPanel::_confirm_equip_main(ctx, index); },
        [&ctx, index] { InventoryPanel::_confirm_sell_main(ctx, index); });
}

// With socket 0 selected, a click on 2 only moves the selection, even if 2 holds a gem; another
// click on 2 then goes on to unsocket_gem(2).
void SkillLinkPanel::_on_socket_slot_clicked(PanelContext& ctx, int64_t socket) {
    if (socket < 0 || socket >= SOCKET_SLOTS) return;
    if (socket != _socket_selected) {
        _socket_selected = socket;
        ctx.host->rebuild();
        return;
    }
    // The second click on the selected socket takes its gem out; the selection stays.
    PlayerStatus* s = ctx.status();
    if (s && s->unsocket_gem(socket)) ctx.host->rebuild();
}

// The refusals run from the broadest to the narrowest, each with its own notice: no sockets at
// all, wrong kind, no gain. Only then is the gem set into the selected socket.
void SkillLinkPanel::_on_socket_gem_clicked(PanelContext& ctx, int64_t gem_index) {
    PlayerStatus* s = ctx.status();
    if (!s || gem_index < 0 || gem_index >= int64_t(s->rune_inventory().size())) return;
    // Refers into the bag, which socket_gem may change, so it is read only before that call.
    const Gem& gem = s->rune_inventory()[size_t(gem_index)];
    // Has to precede the dereference of equipped_main() below, which counts on a weapon being in
    // hand.
    if (!s->is_dark_main()) {
        notice(ctx, NO_SOCKETS_NOTICE, REFUSED_COLOR);
        return;
    }
    const MainWeapon& w = *s->equipped_main();
    if (gem.kind != w.kind) {
        notice(ctx, format_text("%s宝石不能镶嵌到%s上", kind_name(gem.kind), kind_name(w.kind)),
               REFUSED_COLOR);
        return;
    }
    // Refused rather than set for nothing: the gem stays in the bag for a weapon it helps.
    if (s->socket_adds_nothing(gem_index, _socket_selected)) {
        notice(ctx, format_text("镶嵌%s不会增加任何效果", gem_display_name(gem)), REFUSED_COLOR);
        return;
    }
    if (s->socket_gem(gem_index, _socket_selected)) ctx.host->rebuild();
}

void SkillLinkPanel::_on_discard_gem_clicked(PanelContext& ctx, int64_t gem_index) {
    const PlayerStatus* s = ctx.status();
    if (!s || gem_index < 0 || gem_index >= int64_t(s->rune_inventory().size())) return;
    // The name is put into the text now, so the dialog holds no reference to the gem.
    std::string question = format_text("丢弃宝石「%s」？\n丢弃后无法找回",
                                       gem_display_name(s->rune_inventory()[size_t(gem_index)]));
    ctx.host->open_dialog(std::make_unique<ConfirmDialog>(std::move(question), [&ctx, gem_index] {
        PlayerStatus* status = ctx.status();
        // The record is fetched again because the answer comes later than the question. The result
        // is kept so that the dialog closes either way, while the panel is rebuilt only if the gem
        // is gone.
        const bool gone = status && status->discard_gem(gem_index);
        ctx.host->close_dialog();
        if (gone) ctx.host->rebuild();
    }));
}

void SkillLinkPanel::_on_rune_slot_clicked(PanelContext& ctx, int64_t index) {
    (void)index;
    notice(ctx, "符文系统开发中");
}

}  // namespace eh::game
