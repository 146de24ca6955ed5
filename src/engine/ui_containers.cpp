/*
 * Measures and places child controls for rows, columns, grids, centred content and scrolling. Each
 * container works in two passes over its visible children: _content_minimum_size() reports the
 * room they need, and _layout_children() divides the size already given to the container and hands
 * out rects through _place_child(). Both passes must count separations and hidden children alike,
 * or the children would not fit the minimum reported. ScrollArea also keeps an offset, changed by
 * wheel, drag or set_scroll() and clamped to what the last layout left below the area.
 */
#include "engine/ui_containers.h"

#include <cmath>

#include "engine/ui_layer.h"

namespace eh {

namespace {

std::vector<Control*> visible_children(const Control& c) {
    std::vector<Control*> out;
    for (Control* k : c.child_controls())
        if (k->visible()) out.push_back(k);
    return out;
}

// The scroll bar's gutter, kept whether or not the content overflows so its width never depends
// on its height.
constexpr float SCROLL_GUTTER = 10;

}  // namespace

// ---------------------------------------------------------------- BoxContainer

BoxContainer::BoxContainer(bool vertical) : _vertical(vertical) {}

Vec2 BoxContainer::_content_minimum_size() const {
    float main = 0, cross = 0;
    auto kids = visible_children(*this);
    for (Control* c : kids) {
        Vec2 m = c->minimum_size();
        main += _vertical ? m.y : m.x;
        cross = std::max(cross, _vertical ? m.x : m.y);
    }
    if (!kids.empty()) main += _separation * float(kids.size() - 1);
    return _vertical ? Vec2{cross, main} : Vec2{main, cross};
}

void BoxContainer::_layout_children() {
    auto kids = visible_children(*this);
    if (kids.empty()) return;
    std::vector<Vec2> mins;
    float total = _separation * float(kids.size() - 1);
    int expanding = 0;
    for (Control* c : kids) {
        mins.push_back(c->minimum_size());
        total += _vertical ? mins.back().y : mins.back().x;
        if (_vertical ? c->expand_v() : c->expand_h()) ++expanding;
    }
    const float avail = _vertical ? size().y : size().x;
    const float cross = _vertical ? size().x : size().y;
    // With too little room the spare is 0, so children keep their minimum lengths and run past the
    // end.
    const float spare = std::max(0.0f, avail - total);
    float pos = 0;
    if (expanding == 0 && _align == BoxAlign::Center) pos = std::floor(spare * 0.5f);
    if (expanding == 0 && _align == BoxAlign::End) pos = spare;
    // Spare room of 10 among three expanding children gives 3, 3 and 4.
    const float share = expanding > 0 ? std::floor(spare / float(expanding)) : 0.0f;
    float left_over = expanding > 0 ? spare - share * float(expanding) : 0.0f;
    int expanded = 0;
    for (size_t i = 0; i < kids.size(); ++i) {
        Control* c = kids[i];
        float len = _vertical ? mins[i].y : mins[i].x;
        if (_vertical ? c->expand_v() : c->expand_h()) {
            len += share;
            if (++expanded == expanding) len += left_over;  // whole pixels, the rest to the last
        }
        Rect slot = _vertical ? Rect{0, pos, cross, len} : Rect{pos, 0, len, cross};
        Rect r = _fit_in_slot(c, slot, mins[i]);
        // The size flag counts only across the box. Along it the child takes the whole slot, since
        // len already holds its share, so that axis is written back over what _fit_in_slot()
        // chose.
        if (_vertical) {
            r.position.y = slot.position.y;
            r.size.y = slot.size.y;
        } else {
            r.position.x = slot.position.x;
            r.size.x = slot.size.x;
        }
        _place_child(c, r);
        pos += len + _separation;
    }
}

// ---------------------------------------------------------------- Grid

Grid::Grid() = default;

Grid::Grid(int columns) : _columns(std::max(1, columns)) {}

namespace {
struct GridMetrics {
    std::vector<float> col_w, row_h;
    Vec2 total;
};

GridMetrics grid_metrics(const std::vector<Control*>& kids, int columns, float h_sep, float v_sep) {
    GridMetrics g;
    if (kids.empty()) return g;
    // Columns that no child reaches are dropped, so they add no separation: two children in a
    // 4-column grid give 2 columns. Rows round up: 5 children in 3 columns give (5 + 2) / 3 = 2.
    size_t cols = std::min(kids.size(), size_t(columns));
    size_t rows = (kids.size() + size_t(columns) - 1) / size_t(columns);
    g.col_w.assign(cols, 0);
    g.row_h.assign(rows, 0);
    for (size_t i = 0; i < kids.size(); ++i) {
        Vec2 m = kids[i]->minimum_size();
        g.col_w[i % size_t(columns)] = std::max(g.col_w[i % size_t(columns)], m.x);
        g.row_h[i / size_t(columns)] = std::max(g.row_h[i / size_t(columns)], m.y);
    }
    for (float w : g.col_w) g.total.x += w;
    for (float h : g.row_h) g.total.y += h;
    g.total.x += h_sep * float(cols - 1);
    g.total.y += v_sep * float(rows - 1);
    return g;
}
}  // namespace

Vec2 Grid::_content_minimum_size() const {
    return grid_metrics(visible_children(*this), _columns, _h_sep, _v_sep).total;
}

void Grid::_layout_children() {
    auto kids = visible_children(*this);
    GridMetrics g = grid_metrics(kids, _columns, _h_sep, _v_sep);
    float y = 0;
    for (size_t row = 0; row < g.row_h.size(); ++row) {
        float x = 0;
        for (size_t col = 0; col < g.col_w.size(); ++col) {
            size_t i = row * size_t(_columns) + col;
            if (i >= kids.size()) break;
            Rect slot{x, y, g.col_w[col], g.row_h[row]};
            _place_child(kids[i], _fit_in_slot(kids[i], slot, kids[i]->minimum_size()));
            x += g.col_w[col] + _h_sep;
        }
        y += g.row_h[row] + _v_sep;
    }
}

// ---------------------------------------------------------------- CenterContainer

CenterContainer::CenterContainer() = default;

Vec2 CenterContainer::_content_minimum_size() const {
    Vec2 m;
    for (Control* c : visible_children(*this)) {
        Vec2 cm = c->minimum_size();
        m = {std::max(m.x, cm.x), std::max(m.y, cm.y)};
    }
    return m;
}

void CenterContainer::_layout_children() {
    for (Control* c : visible_children(*this)) {
        Vec2 m = c->minimum_size();
        // Rounded down to whole pixels; a child larger than the container gets a negative position
        // and sticks out on both sides.
        Vec2 at{std::floor((size().x - m.x) * 0.5f), std::floor((size().y - m.y) * 0.5f)};
        _place_child(c, {at, m});
    }
}

// ---------------------------------------------------------------- ScrollArea

ScrollArea::ScrollArea() {
    set_mouse_filter(MouseFilter::Stop);
}

Control* ScrollArea::content() const {
    for (Control* c : child_controls())
        if (c->visible()) return c;
    return nullptr;
}

void ScrollArea::set_scroll(float s) {
    layout();  // the clamp needs the content's current height
    _scroll = std::clamp(s, 0.0f, _max_scroll);
    // Places the content at the new offset without a full layout pass. As the area clips its
    // children, _place_child() then refreshes only this control's hit bounds.
    _layout_children();
}

void ScrollArea::reveal(const Control& c) {
    layout();
    Rect view = global_rect();
    Rect r = c.global_rect();
    // The bottom overhang is capped by the distance to the top edge, so a control taller than the
    // view is shown from its top: in a view from 0 to 100, one from 80 to 200 scrolls by min(100,
    // 80) = 80.
    if (r.position.y < view.position.y)
        set_scroll(_scroll - (view.position.y - r.position.y));
    else if (r.end().y > view.end().y)
        set_scroll(_scroll + std::min(r.end().y - view.end().y, r.position.y - view.position.y));
}

Vec2 ScrollArea::_content_minimum_size() const {
    Control* c = content();
    return {(c ? c->minimum_size().x : 0.0f) + SCROLL_GUTTER, 0};
}

void ScrollArea::_layout_children() {
    Control* c = content();
    for (Control* k : child_controls())
        if (k != c) _layout_free_child(k);
    if (!c) {
        _max_scroll = _scroll = 0;
        return;
    }
    float h = std::max(c->minimum_size().y, size().y);
    _max_scroll = std::max(0.0f, h - size().y);
    // Content that became shorter pulls the offset back into range.
    _scroll = std::clamp(_scroll, 0.0f, _max_scroll);
    // Only the placement is rounded; _scroll keeps its fraction, so small drag steps add up.
    _place_child(c, {{0, -std::round(_scroll)}, {std::max(0.0f, size().x - SCROLL_GUTTER), h}});
}

void ScrollArea::_draw(Canvas& canvas) {
    if (_max_scroll <= 0) return;
    Rect r = global_rect();
    float track_h = r.size.y - 4;
    // The thumb's share of the track is the visible share of the content, with a floor of 24: an
    // area 204 high with 204 more below has a track of 200 and a thumb of 100.
    float thumb_h = std::max(24.0f, track_h * r.size.y / (r.size.y + _max_scroll));
    float thumb_y = (track_h - thumb_h) * (_scroll / _max_scroll);
    Rect track{{r.end().x - 7, r.position.y + 2}, {4, track_h}};
    canvas.draw_rounded_rect(track, 2, {0, 0, 0, 0.35f});
    canvas.draw_rounded_rect({{track.position.x, track.position.y + thumb_y}, {4, thumb_h}}, 2,
                             ui_theme::BUTTON_BORDER.with_alpha(_dragging ? 0.95f : 0.7f));
}

void ScrollArea::_end_drag() {
    _dragging = false;
    _drag_travel = 0;
}

bool ScrollArea::_gui_input(const InputEvent& ev) {
    float dy = 0;
    if (auto* w = std::get_if<WheelEvent>(&ev)) {
        _scroll = std::clamp(_scroll - w->delta * WHEEL_STEP, 0.0f, _max_scroll);
        _layout_children();
        return true;
    }
    if (std::holds_alternative<MouseButtonEvent>(ev) || std::holds_alternative<TouchEvent>(ev)) {
        // The flag is read before _end_drag() clears it. A release that ends a drag returns true;
        // a press returns false and starts the travel count from zero.
        bool was_dragging = _dragging;
        _end_drag();
        return was_dragging && !is_press_event(ev);
    }
    if (auto* m = std::get_if<MouseMotionEvent>(&ev)) {
        if (!m->left_held) return false;
        dy = m->relative.y;
    } else if (auto* d = std::get_if<DragEvent>(&ev)) {
        dy = d->relative.y;
    } else {
        return false;
    }
    if (!_dragging) {
        // Travel is signed, so moving back and forth cancels out. Steps of -3, -3 and -3 return
        // false twice, then reach -9, pass the threshold of 8 and scroll by 9 at once.
        _drag_travel += dy;
        if (std::abs(_drag_travel) < DRAG_THRESHOLD) return false;
        _dragging = true;
        dy = _drag_travel;  // catch up with the finger
        if (UILayer* l = ui_layer()) l->capture_current_pointer(this);
    }
    _scroll = std::clamp(_scroll - dy, 0.0f, _max_scroll);
    _layout_children();
    return true;
}

}  // namespace eh
