/*
 * Turns the live HUD into one JSON object. dump_hud finds the HUD, brings its layout up to date,
 * and only then reads the panels, widgets and focus. Small helpers each convert one kind of
 * control, while the recursive collectors walk a subtree and append to an array their caller owns.
 * A missing panel, hint or focus becomes null instead of being left out, so a reader finds the
 * same keys in each dump that has a HUD.
 */
#include "dump_hud.h"

#include "engine/ui.h"
#include "engine/ui_testing.h"
#include "game/hud/hud.h"
#include "game/hud/hud_widgets.h"

namespace eh::playtest {

using nlohmann::json;
using namespace eh::game;

json rect_of(const Control* c) {
    if (!c) return nullptr;
    Rect r = c->global_rect();
    return json::array({r.position.x, r.position.y, r.size.x, r.size.y});
}

namespace {

json color_of(Color c) {
    return json::array({c.r, c.g, c.b, c.a});
}

json button_of(const Button* b) {
    // Each inner pair starts with a string, so nlohmann::json builds an object from these braces,
    // not an array.
    return {{"text", b->text()}, {"name", b->name()}, {"enabled", !b->disabled()}, {"rect", rect_of(b)}};
}

// The first label named "Title" under a panel, depth first.
const Label* title_of(const Node* n) {
    // The node itself is tested before its children, so the panel may be its own title. `n` must
    // not be null: the cast would let it through, but the loop below dereferences it.
    if (auto* l = dynamic_cast<const Label*>(n); l && l->name() == "Title") return l;
    for (auto& c : n->children())
        if (const Label* found = title_of(c.get())) return found;
    return nullptr;
}

json visible_buttons(Node* root) {
    json out = json::array();
    for (Button* b : find_buttons(root))
        if (b->is_visible_in_tree()) out.push_back(button_of(b));
    return out;
}

// Every visible on/off switch under `n`, in tree order.
void collect_checks(const Node* n, json& out) {
    if (auto* c = dynamic_cast<const CheckButton*>(n); c && c->is_visible_in_tree())
        out.push_back(
            {{"text", c->text()}, {"name", c->name()}, {"checked", c->checked()}, {"rect", rect_of(c)}});
    for (auto& child : n->children()) collect_checks(child.get(), out);
}

// The texts of the labels under a panel other than its title, in tree order.
void collect_lines(const Node* n, json& out) {
    // Leaves out every label named "Title", not just the first one that title_of reports.
    if (auto* l = dynamic_cast<const Label*>(n); l && l->name() != "Title" && l->is_visible_in_tree())
        out.push_back(l->text());
    for (auto& c : n->children()) collect_lines(c.get(), out);
}

json dialog_of(Control* panel) {
    if (!panel) return nullptr;
    const Label* title = title_of(panel);
    json lines = json::array();
    collect_lines(panel, lines);
    json checks = json::array();
    collect_checks(panel, checks);
    return {{"name", panel->name()},
            {"title", title ? json(title->text()) : json(nullptr)},
            {"lines", lines},
            {"buttons", visible_buttons(panel)},
            {"checks", checks}};
}

// Unlike collect_lines, this keeps hidden labels and titles, and records colour and size too.
void collect_labels(const Node* n, json& out) {
    if (auto* l = dynamic_cast<const Label*>(n))
        out.push_back({{"text", l->text()}, {"color", color_of(l->color())}, {"size", l->font_size()}});
    for (auto& c : n->children()) collect_labels(c.get(), out);
}

json notices_of(const NoticeList* list) {
    json out = json::array();
    for (Control* n : list->notices()) {
        json lines = json::array();
        collect_labels(n, lines);
        std::string text;
        for (size_t i = 0; i < lines.size(); ++i) {
            // The break goes before each line but the first, so "A" and "B" give "A\nB" with none
            // trailing.
            if (i) text += '\n';
            text += lines[i]["text"].get<std::string>();
        }
        // The notice's own colour is that of its first label, or null when it has no labels.
        out.push_back({{"text", text},
                       {"color", lines.empty() ? json(nullptr) : lines[0]["color"]},
                       {"alpha", n->alpha()},
                       {"lines", lines},
                       {"rect", rect_of(n)}});
    }
    return out;
}

json focus_of(const BaseButton* b) {
    if (!b) return nullptr;
    return {{"text", b->text()}, {"name", b->name()}, {"rect", rect_of(b)}};
}

// Null means hidden, which keeps it apart from a visible label with empty text. `l` must not be
// null, so dump_hud tests the optional hints first.
json shown_text(const Label* l) {
    return l->is_visible_in_tree() ? json(l->text()) : json(nullptr);
}

}  // namespace

json dump_hud(const World& world) {
    auto* hud = world.first<Hud>("hud");
    if (!hud) return nullptr;
    // Rects are only brought up to date by input and drawing; a dump may come between frames.
    hud->layout();
    // Both layouts must run before the first rect_of below, which copies the rectangles as they
    // stand.
    hud->modal_layer()->layout();
    const HudWidgets& w = hud->widgets();
    // Stays null while the bar is hidden, so its leftover numbers are not reported.
    json bar = nullptr;
    if (w.boss_bar->is_visible_in_tree())
        bar = {
            {"value", w.boss_bar->value()}, {"max", w.boss_bar->max_value()}, {"rect", rect_of(w.boss_bar)}};
    // Apart from the boss label, "texts" gives each label's text whether or not it is visible.
    return {
        {"modal_open", hud->_modal_open()},
        {"panel", dialog_of(hud->open_panel())},
        {"detail", dialog_of(hud->modal_layer()->dialog_view())},
        {"buttons", visible_buttons(hud)},
        {"texts",
         {{"attack", w.attack->text()},
          {"camp", w.camp->text()},
          {"resources", w.resources->text()},
          {"wave", w.wave->text()},
          {"level", w.level->text()},
          {"health", w.health->text()},
          {"boss_label", shown_text(w.boss_label)}}},
        {"boss_bar", bar},
        {"orb_fill", w.orb->fill_level()},
        {"exp", {{"value", w.exp_bar->value()}, {"max", w.exp_bar->max_value()}}},
        {"notices", notices_of(w.notices)},
        {"build_hint", hud->build_hint() ? shown_text(hud->build_hint()) : json(nullptr)},
        {"decorate_hint", hud->decorate_hint() ? shown_text(hud->decorate_hint()) : json(nullptr)},
        {"focus", focus_of(hud->modal_layer()->focused())},
    };
}

}  // namespace eh::playtest
