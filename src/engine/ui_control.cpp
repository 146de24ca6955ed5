/*
 * Lays out and draws text blocks, and runs the Control tree: sizing, placing, drawing and hit
 * testing. A setter that changes geometry marks the control and its ancestors dirty; the next
 * layout collects minimum sizes from the bottom up, then places from the top down through
 * _resize(), which ends by recording hit bounds. Drawing and _collect_hits() read the positions
 * and bounds this left. Cached child lists, minimum sizes and layer pointers are used only inside
 * a world, where entering and leaving keep them current.
 */
#include "engine/ui_control.h"

#include <cmath>

#include "engine/ui_layer.h"
#include "engine/world.h"

namespace eh {

namespace {

// Returns the index after the code point at i, its length read from the lead byte: 0xE4 >> 4 is
// 0xE, so 3 bytes. A stray continuation byte counts as 1, and a sequence cut off by the end of the
// text stops at s.size(). Needs i < s.size().
size_t utf8_step(std::string_view s, size_t i) {
    auto c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    return std::min(s.size(), i + n);
}

std::string_view trim_trailing_spaces(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Greedy: a line ends before the code point that would make it wider than `wrap`, or at the last
// space before it when there is one, so Latin words stay whole and Chinese breaks anywhere.
void wrap_paragraph(const TextMeasurer& m, std::string_view p, int size, float wrap,
                    std::vector<std::string>& out) {
    size_t start = 0, i = 0;
    size_t last_space = std::string_view::npos;
    while (i < p.size()) {
        size_t next = utf8_step(p, i);
        if (p[i] == ' ') last_space = i;
        // The i > start test lets a line take at least one code point even when that alone is too
        // wide; without it the loop would cut empty lines and not move on.
        if (i > start && m.measure(p.substr(start, next - start), size).x > wrap) {
            size_t cut = last_space != std::string_view::npos && last_space > start ? last_space : i;
            out.emplace_back(trim_trailing_spaces(p.substr(start, cut - start)));
            start = cut;
            while (start < p.size() && p[start] == ' ') ++start;
            last_space = std::string_view::npos;
            i = start;
            continue;
        }
        i = next;
    }
    out.emplace_back(p.substr(start));
}

// Same number of points for any radius, so an outer and an inner path pair up point by point.
std::vector<Vec2> rounded_path(Rect r, float radius) {
    constexpr int SEG = 6;
    // draw_rounded_border() passes radius - width, which can be negative; at 0 the 7 points of a
    // corner fall together but still pair up.
    radius = std::max(0.0f, std::min({radius, r.size.x * 0.5f, r.size.y * 0.5f}));
    const Vec2 corners[4] = {{r.end().x - radius, r.position.y + radius},
                             {r.end().x - radius, r.end().y - radius},
                             {r.position.x + radius, r.end().y - radius},
                             {r.position.x + radius, r.position.y + radius}};
    const float starts[4] = {-PI / 2, 0, PI / 2, PI};
    std::vector<Vec2> pts;
    pts.reserve(4 * (SEG + 1));
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= SEG; ++i)
            pts.push_back(corners[k] + Vec2::from_angle(starts[k] + (PI / 2) * float(i) / SEG) * radius);
    return pts;
}

// Hit bounds, relative to a parent's screen position. That position is summed on the way down,
// in another order than global_position() (which decides a hit), so a pixel of slack keeps
// rounding from ruling a control out.
constexpr float HIT_SLACK = 1;
// near_rect() accepts any ordinary screen point for EVERYWHERE and none for NOWHERE, whose
// negative size puts its far edge before its near one.
constexpr Rect EVERYWHERE{-1e30f, -1e30f, 2e30f, 2e30f};
constexpr Rect NOWHERE{0, 0, -1e30f, -1e30f};

bool near_rect(const Rect& r, Vec2 p) {
    return p.x >= r.position.x - HIT_SLACK && p.y >= r.position.y - HIT_SLACK &&
           p.x < r.position.x + r.size.x + HIT_SLACK && p.y < r.position.y + r.size.y + HIT_SLACK;
}

}  // namespace

TextBlock layout_text(const TextMeasurer& measurer, std::string_view text, int size, float wrap_width) {
    TextBlock b;
    b.line_height = measurer.measure("A", size).y;
    if (b.line_height <= 0) b.line_height = std::ceil(float(size) * 1.25f);
    size_t start = 0;
    // Runs once even for empty text, so a block has at least one line; a text of "a" and a newline
    // gives two, the second empty.
    while (true) {
        size_t nl = text.find('\n', start);
        std::string_view para = text.substr(start, nl == std::string_view::npos ? text.npos : nl - start);
        if (wrap_width > 0 && measurer.measure(para, size).x > wrap_width)
            wrap_paragraph(measurer, para, size, wrap_width, b.lines);
        else
            b.lines.emplace_back(para);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    for (auto& line : b.lines) {
        float w = line.empty() ? 0.0f : measurer.measure(line, size).x;
        b.widths.push_back(w);
        b.size.x = std::max(b.size.x, w);
    }
    b.size.y = b.line_height * float(b.lines.size());
    return b;
}

void draw_text_block(Canvas& canvas, const TextBlock& block, Rect area, HAlign h, VAlign v,
                     const TextStyle& style) {
    float top = area.position.y;
    if (v == VAlign::Center) top += (area.size.y - block.size.y) * 0.5f;
    if (v == VAlign::Bottom) top += area.size.y - block.size.y;
    for (size_t i = 0; i < block.lines.size(); ++i) {
        // An empty line draws nothing but keeps its row, because positions come from the index i.
        if (block.lines[i].empty()) continue;
        float x = area.position.x;
        if (h == HAlign::Center) x += (area.size.x - block.widths[i]) * 0.5f;
        if (h == HAlign::Right) x += area.size.x - block.widths[i];
        Vec2 pos{std::round(x), std::round(top + block.line_height * float(i))};
        canvas.draw_text(block.lines[i], pos, style);
    }
}

void draw_rounded_border(Canvas& canvas, Rect rect, float radius, float width, Color color) {
    if (width <= 0 || color.a <= 0 || rect.size.x <= 0 || rect.size.y <= 0) return;
    width = std::min({width, rect.size.x * 0.5f, rect.size.y * 0.5f});
    Rect inner{rect.position + Vec2{width, width}, rect.size - Vec2{width, width} * 2};
    std::vector<Vec2> outer_pts = rounded_path(rect, radius);
    std::vector<Vec2> inner_pts = rounded_path(inner, radius - width);
    std::vector<Vec2> tris;
    tris.reserve(outer_pts.size() * 6);
    // Each pair of neighbouring points, outer and inner, forms a quad of two triangles; j wraps to
    // 0 to close the ring. 28 points give 168 vertices.
    for (size_t i = 0; i < outer_pts.size(); ++i) {
        size_t j = (i + 1) % outer_pts.size();
        tris.insert(tris.end(),
                    {outer_pts[i], outer_pts[j], inner_pts[j], outer_pts[i], inner_pts[j], inner_pts[i]});
    }
    canvas.draw_triangles(tris, std::vector<Color>(tris.size(), color));
}

Rect intersect_rects(const Rect& a, const Rect& b) {
    Vec2 p{std::max(a.position.x, b.position.x), std::max(a.position.y, b.position.y)};
    Vec2 e{std::min(a.end().x, b.end().x), std::min(a.end().y, b.end().y)};
    return {p, {std::max(0.0f, e.x - p.x), std::max(0.0f, e.y - p.y)}};
}

// Lays the text out again only when an argument differs from the last call; the measurer is
// compared by address. The result refers to the one stored block, so a later call with other
// arguments overwrites it.
const TextBlock& TextCache::get(const TextMeasurer& measurer, std::string_view text, int size, float wrap) {
    if (&measurer != _measurer || size != _size || wrap != _wrap || text != _text) {
        _measurer = &measurer;
        _text = text;
        _size = size;
        _wrap = wrap;
        _block = layout_text(measurer, text, size, wrap);
    }
    return _block;
}

// ---------------------------------------------------------------- Control

Control::Control() : _handle(std::make_shared<Control*>(this)) {}

Control::Control(std::string name) : Node(std::move(name)), _handle(std::make_shared<Control*>(this)) {}

// The shared handle points back at this control until it is cleared here, so a holder of the
// handle can tell that the control is gone.
Control::~Control() {
    *_handle = nullptr;
}

void Control::set_position(Vec2 p) {
    if (p == _position) return;
    _position = p;
    invalidate_layout();
}

void Control::set_size(Vec2 s) {
    // Both are compared because a container or a minimum can have given the control another size
    // than requested; asking for the same size again must then still apply.
    if (s == _requested_size && s == _size) return;
    _requested_size = s;
    _size = s;
    invalidate_layout();
}

void Control::set_rect(Rect r) {
    // The anchor has to go first: while it is set, _layout_free() puts the control back at the
    // origin at its parent's size.
    if (_anchor_full) {
        _anchor_full = false;
        invalidate_layout();
    }
    set_position(r.position);
    set_size(r.size);
}

void Control::anchor_full_rect() {
    if (_anchor_full && _position == Vec2{}) return;
    _anchor_full = true;
    _position = {};
    invalidate_layout();
}

void Control::set_custom_minimum_size(Vec2 s) {
    if (s == _custom_minimum_size) return;
    _custom_minimum_size = s;
    invalidate_layout();
}

void Control::set_visible(bool v) {
    if (v == _visible) return;
    _visible = v;
    invalidate_layout();
}

void Control::set_h_size_flag(SizeFlag f) {
    if (f == _h_flag) return;
    _h_flag = f;
    invalidate_layout();
}

void Control::set_v_size_flag(SizeFlag f) {
    if (f == _v_flag) return;
    _v_flag = f;
    invalidate_layout();
}

void Control::set_expand_h(bool e) {
    if (e == _expand_h) return;
    _expand_h = e;
    invalidate_layout();
}

void Control::set_expand_v(bool e) {
    if (e == _expand_v) return;
    _expand_v = e;
    invalidate_layout();
}

Vec2 Control::global_position() const {
    Vec2 p = _position;
    for (Control* c = parent_control(); c; c = c->parent_control()) p += c->_position;
    return p;
}

Vec2 Control::minimum_size() const {
    // Out of a world nobody reports children joining or leaving, so nothing is kept there.
    World* w = world();
    if (_min_valid && w && _min_generation == w->text_measurer_generation()) return _min_cache;
    Vec2 c = _content_minimum_size();
    _min_cache = {std::max(c.x, _custom_minimum_size.x), std::max(c.y, _custom_minimum_size.y)};
    _min_generation = w ? w->text_measurer_generation() : 0;
    _min_valid = true;
    return _min_cache;
}

bool Control::is_visible_in_tree() const {
    for (const Node* n = this; n; n = n->parent()) {
        if (auto* c = dynamic_cast<const Control*>(n)) {
            if (!c->_visible) return false;
        } else if (auto* l = dynamic_cast<const ScreenLayer*>(n)) {
            if (!l->visible()) return false;
        }
    }
    return true;
}

float Control::effective_alpha() const {
    float a = _alpha;
    for (Control* c = parent_control(); c; c = c->parent_control()) a *= c->_alpha;
    return a;
}

UILayer* Control::ui_layer() const {
    if (world()) return _layer;
    for (Node* n = parent(); n; n = n->parent())
        if (auto* l = dynamic_cast<UILayer*>(n)) return l;
    return nullptr;
}

std::vector<Control*> Control::child_controls() const {
    return _child_list();
}

// The pointers do not own the children. Entering or leaving a world marks the list stale, and out
// of a world it is rebuilt on each call. The reference is to that one list, while child_controls()
// hands out a copy that a rebuild does not touch.
const std::vector<Control*>& Control::_child_list() const {
    if (_kids_stale || !world()) {
        _kids.clear();
        for (auto& c : children())
            if (auto* ctl = dynamic_cast<Control*>(c.get())) _kids.push_back(ctl);
        _kids_stale = false;
    }
    return _kids;
}

void Control::layout() {
    if (UILayer* l = ui_layer()) {
        l->layout();
        return;
    }
    // Not in a layer: nothing tells this subtree about changes, so it is laid out afresh.
    _invalidate_subtree();
    Control* p = parent_control();
    _layout_free(p ? p->_size : World::SCREEN_SIZE);
}

// Goes up to the topmost control because a child's minimum size can feed its ancestors' minimums,
// and because _resize() skips a clean control of unchanged size, so a dirty one below it would not
// be reached.
void Control::invalidate_layout() {
    for (Control* c = this; c; c = c->parent_control()) {
        c->_layout_dirty = true;
        c->_min_valid = false;
    }
    if (UILayer* l = ui_layer()) l->_layout_dirty = true;
}

void Control::_invalidate_subtree() {
    _layout_dirty = true;
    _min_valid = false;
    for (Control* c : child_controls()) c->_invalidate_subtree();
}

void Control::_on_enter_world() {
    _kids_stale = true;
    if (Control* p = parent_control()) p->_kids_stale = true;
    _layer = nullptr;
    for (Node* n = parent(); n; n = n->parent()) {
        if (auto* c = dynamic_cast<Control*>(n)) {
            _layer = c->_layer;  // entered the world before this control did
            break;
        }
        if (auto* l = dynamic_cast<UILayer*>(n)) {
            _layer = l;
            break;
        }
    }
    invalidate_layout();
}

void Control::_on_exit_world() {
    // Still attached here: the parent loses a child to lay out.
    if (Control* p = parent_control()) {
        p->_kids_stale = true;
        p->invalidate_layout();
    } else if (_layer) {
        _layer->_layout_dirty = true;
    }
    _layer = nullptr;
}

bool Control::is_hovered() const {
    UILayer* l = ui_layer();
    return l && l->hovered_control() == this;
}

void Control::_layout_free(Vec2 parent_size) {
    Vec2 min = minimum_size();
    // Starts from the requested size, not the current one, so a control that grew to its minimum
    // shrinks again when the minimum does: requested 50 with minimum 80 gives 80, and 50 once the
    // minimum is 40.
    Vec2 want = _anchor_full ? parent_size : _requested_size;
    if (_anchor_full) _position = {};
    _resize({std::max(want.x, min.x), std::max(want.y, min.y)});
}

void Control::_resize(Vec2 s) {
    // A clean subtree given the same size would be placed exactly as it is.
    if (!_layout_dirty && s == _size) return;
    _layout_dirty = false;
    _size = s;
    // While this is set, _children_moved() ignores the placements made here; otherwise a layout
    // could mark itself dirty again. The hit bounds come last, as they are built from the
    // children's final positions and bounds.
    _laying_out = true;
    _layout_children();
    _laying_out = false;
    _update_hit_bounds();
}

void Control::_layout_children() {
    for (Control* c : child_controls()) _layout_free_child(c);
}

void Control::_place_child(Control* child, Rect slot) {
    child->_position = slot.position;
    child->_resize(slot.size);
    _children_moved();
}

void Control::_children_moved() {
    if (_laying_out) return;
    // A clipping control's own bounds are its rect wherever the children went; anything else
    // changes its ancestors' bounds too.
    if (_clips_children())
        _update_hit_bounds();
    else
        invalidate_layout();
}

// Records, in local coordinates, the area where this control or a visible descendant can be hit,
// plus one rect per child in _child_list() order. A 100 wide control with a child at x 90 that is
// 30 wide gets bounds from 0 to 120. With clipping, the control's own rect is enough.
void Control::_update_hit_bounds() {
    Rect b{{}, _size};
    bool known = true;
    const bool clips = _clips_children();
    const auto& kids = _child_list();
    _kid_bounds.clear();
    _kid_bounds.reserve(kids.size());
    for (const Control* c : kids) {
        if (!c->_visible) {
            _kid_bounds.push_back(NOWHERE);
            continue;
        }
        if (!c->_hit_bounds_known) {
            // A visible child without known bounds could reach anywhere, so it is not ruled out,
            // and this control's bounds are unknown too unless it clips.
            _kid_bounds.push_back(EVERYWHERE);
            known = known && clips;
            continue;
        }
        Rect r{c->_position + c->_hit_bounds.position, c->_hit_bounds.size};
        _kid_bounds.push_back(r);
        if (clips) continue;
        Vec2 lo{std::min(b.position.x, r.position.x), std::min(b.position.y, r.position.y)};
        Vec2 hi{std::max(b.end().x, r.end().x), std::max(b.end().y, r.end().y)};
        b = {lo, hi - lo};
    }
    _hit_bounds = b;
    _hit_bounds_known = known;
}

Rect Control::_fit_in_slot(const Control* child, Rect slot, Vec2 min) {
    auto axis = [](SizeFlag f, float pos, float len, float want, float& out_pos, float& out_len) {
        // A minimum as large as the slot or larger starts at the slot's edge and may run past it,
        // whatever the flag. Otherwise Center in a slot of 100 with a minimum of 41 moves the
        // child by floor(29.5) = 29.
        if (f == SizeFlag::Fill || want >= len) {
            out_pos = pos;
            out_len = std::max(len, want);
            return;
        }
        out_len = want;
        out_pos = pos;
        if (f == SizeFlag::Center) out_pos += std::floor((len - want) * 0.5f);
        if (f == SizeFlag::End) out_pos += len - want;
    };
    Rect r;
    axis(child->_h_flag, slot.position.x, slot.size.x, min.x, r.position.x, r.size.x);
    axis(child->_v_flag, slot.position.y, slot.size.y, min.y, r.position.y, r.size.y);
    return r;
}

const TextMeasurer& Control::_text_measurer() const {
    static const TextMeasurer FALLBACK;
    return world() ? world()->text_measurer() : FALLBACK;
}

void Control::_draw_tree(Canvas& canvas, float parent_alpha, std::vector<Rect>& clips) {
    if (!_visible) return;
    float a = parent_alpha * _alpha;
    if (a <= 0) return;
    Rect g = global_rect();
    // Outside the clip only this control's own drawing is skipped; its children may lie beyond its
    // rect, so they are still visited.
    if (clips.empty() || g.intersects(clips.back())) {
        canvas.set_modulate({1, 1, 1, a});
        _draw(canvas);
    }
    bool clip = _clips_children();
    if (clip) {
        // Nested clips are intersected, so an inner area cannot widen an outer one.
        clips.push_back(clips.empty() ? g : intersect_rects(clips.back(), g));
        canvas.set_clip(clips.back());
    }
    for (Control* c : child_controls()) c->_draw_tree(canvas, a, clips);
    if (clip) {
        clips.pop_back();
        canvas.set_clip(clips.empty() ? std::nullopt : std::optional<Rect>(clips.back()));
    }
}

// Appends the controls under p with the topmost first: children go from last to first, the reverse
// of drawing order, and before their parent. `origin` is the parent's screen position, summed on
// the way down so that the quick bounds test needs no walk up the tree.
void Control::_collect_hits(Vec2 p, Vec2 origin, std::vector<Control*>& out) {
    if (!_visible) return;
    const Vec2 at = origin + _position;
    if (_hit_bounds_known && !near_rect(_hit_bounds, p - at)) return;
    bool inside = global_rect().contains(p);
    if (_clips_children() && !inside) return;
    const auto& kids = _child_list();
    // The children's bounds side by side, as of the last layout: most children are ruled out
    // without touching them.
    const bool bounds_current = world() && !_layout_dirty && _kid_bounds.size() == kids.size();
    // When a layout is due or the child count no longer matches, the stored bounds do not apply
    // and each child is asked itself.
    for (size_t i = kids.size(); i-- > 0;)
        if (!bounds_current || near_rect(_kid_bounds[i], p - at)) kids[i]->_collect_hits(p, at, out);
    if (inside && _mouse_filter != MouseFilter::Ignore) out.push_back(this);
}

}  // namespace eh
