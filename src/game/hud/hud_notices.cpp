// Notices that slide into the list at the top and the damage numbers that rise from hits.

#include "engine/timer.h"
#include "game/hud/hud.h"
#include "game/hud/hud_widgets.h"
#include "game/playfield/main.h"
#include "game/rules/item_text.h"
#include "game/world/floating_text.h"

namespace eh::game {

namespace {

constexpr float NOTICE_RADIUS = 6;
constexpr Margins NOTICE_PADDING{12, 8, 12, 8};
constexpr float NOTICE_LINE_GAP = 2;

std::unique_ptr<Label> notice_line(const std::string& text, Color color, int size) {
    auto l = std::make_unique<Label>(text, size, color);
    l->set_outline(1, Color(0.0f, 0.0f, 0.0f, 0.6f));
    return l;
}

// A dark rounded box around the lines, stacked top first.
std::unique_ptr<Control> notice_box(std::vector<std::unique_ptr<Label>> lines) {
    auto box = std::make_unique<Panel>();
    box->set_name("Notice");
    box->set_background_color(Hud::NOTICE_BG);
    box->set_border_width(0);
    box->set_corner_radius(NOTICE_RADIUS);
    box->set_padding(NOTICE_PADDING);
    // Notices never catch the pointer: the world under them stays clickable.
    box->set_mouse_filter(MouseFilter::Ignore);
    if (lines.size() == 1) {
        box->add(std::move(lines.front()));
    } else {
        auto column = std::make_unique<VBox>();
        column->set_separation(NOTICE_LINE_GAP);
        column->set_mouse_filter(MouseFilter::Ignore);
        for (auto& l : lines) column->add(std::move(l));
        box->add(std::move(column));
    }
    return box;
}

}  // namespace

void Hud::_push_notice(std::unique_ptr<Control> box) {
    box->set_alpha(0);
    Control* notice = _w.notices->add(std::move(box));
    // The oldest stands at the bottom and goes at once, so the list never shows more than five.
    while (_w.notices->notices().size() > MAX_PICKUP_TOASTS) {
        Control* oldest = _w.notices->notices().back();
        _w.notices->remove_child(oldest).reset();
    }
    // The fade is the notice's child: a notice pushed out takes its fade along.
    Fade::start(
        notice, 0.0, {{1.0, NOTICE_FADE_IN}, {1.0, NOTICE_HOLD}, {0.0, NOTICE_FADE_OUT}},
        [notice](double a) { notice->set_alpha(float(a)); }, [notice] { notice->queue_free(); });
}

void Hud::show_pickup_toast(const std::string& text, std::optional<Color> color) {
    std::vector<std::unique_ptr<Label>> lines;
    lines.push_back(notice_line(text, color.value_or(TOAST_DEFAULT_COLOR), TOAST_FONT_SIZE));
    _push_notice(notice_box(std::move(lines)));
}

void Hud::show_item_pickup(const EquipmentItem& item, bool recycled) {
    std::vector<std::unique_ptr<Label>> lines;
    for (const NoticeLine& l : item_notice(item, recycled))
        lines.push_back(notice_line(l.text, l.color, int(l.font_size)));
    if (lines.empty()) return;
    _push_notice(notice_box(std::move(lines)));
}

void Hud::spawn_damage_number(Vec2 world_pos, int64_t amount) {
    Main* main = world() ? world()->first<Main>("main") : nullptr;
    if (!main) return;
    auto text = std::make_unique<FloatingText>();
    text->setup(world_pos, amount);
    main->add(std::move(text));
}

}  // namespace eh::game
