#include "engine/ui_control.h"

#include <cmath>

#include "engine/ui_layer.h"
#include "engine/world.h"

namespace eh {

namespace {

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

uint64_t g_next_serial = 1;

}  // namespace

TextBlock layout_text(const TextMeasurer& measurer, std::string_view text, int size, float wrap_width) {
    TextBlock b;
    b.line_height = measurer.measure("A", size).y;
    if (b.line_height <= 0) b.line_height = std::ceil(float(size) * 1.25f);
    size_t start = 0;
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

Control::Control() : _serial(g_next_serial++) {}

Control::Control(std::string name) : Node(std::move(name)), _serial(g_next_serial++) {}

void Control::set_size(Vec2 s) {
    _requested_size = s;
    _size = s;
}

void Control::set_rect(Rect r) {
    _anchor_full = false;
    _position = r.position;
    set_size(r.size);
}

void Control::anchor_full_rect() {
    _anchor_full = true;
    _position = {};
}

Vec2 Control::global_position() const {
    Vec2 p = _position;
    for (Control* c = parent_control(); c; c = c->parent_control()) p += c->_position;
    return p;
}

Vec2 Control::minimum_size() const {
    Vec2 c = _content_minimum_size();
    return {std::max(c.x, _custom_minimum_size.x), std::max(c.y, _custom_minimum_size.y)};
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
    for (Node* n = parent(); n; n = n->parent())
        if (auto* l = dynamic_cast<UILayer*>(n)) return l;
    return nullptr;
}

std::vector<Control*> Control::child_controls() const {
    std::vector<Control*> out;
    out.reserve(children().size());
    for (auto& c : children())
        if (auto* ctl = dynamic_cast<Control*>(c.get())) out.push_back(ctl);
    return out;
}

void Control::layout() {
    if (UILayer* l = ui_layer()) {
        l->layout();
        return;
    }
    Control* p = parent_control();
    _layout_free(p ? p->_size : World::SCREEN_SIZE);
}

bool Control::is_hovered() const {
    UILayer* l = ui_layer();
    return l && l->hovered_control() == this;
}

void Control::_layout_free(Vec2 parent_size) {
    Vec2 min = minimum_size();
    Vec2 want = _anchor_full ? parent_size : _requested_size;
    if (_anchor_full) _position = {};
    _size = {std::max(want.x, min.x), std::max(want.y, min.y)};
    _layout_children();
}

void Control::_layout_children() {
    for (Control* c : child_controls()) c->_layout_free(_size);
}

void Control::_place_child(Control* child, Rect slot) {
    child->_position = slot.position;
    child->_size = slot.size;
    child->_layout_children();
}

Rect Control::_fit_in_slot(const Control* child, Rect slot, Vec2 min) {
    auto axis = [](SizeFlag f, float pos, float len, float want, float& out_pos, float& out_len) {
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
    if (clips.empty() || g.intersects(clips.back())) {
        canvas.set_modulate({1, 1, 1, a});
        _draw(canvas);
    }
    bool clip = _clips_children();
    if (clip) {
        clips.push_back(clips.empty() ? g : intersect_rects(clips.back(), g));
        canvas.set_clip(clips.back());
    }
    for (Control* c : child_controls()) c->_draw_tree(canvas, a, clips);
    if (clip) {
        clips.pop_back();
        canvas.set_clip(clips.empty() ? std::nullopt : std::optional<Rect>(clips.back()));
    }
}

void Control::_collect_hits(Vec2 p, std::vector<Control*>& out) {
    if (!_visible) return;
    bool inside = global_rect().contains(p);
    if (_clips_children() && !inside) return;
    auto kids = child_controls();
    for (size_t i = kids.size(); i-- > 0;) kids[i]->_collect_hits(p, out);
    if (inside && _mouse_filter != MouseFilter::Ignore) out.push_back(this);
}

}  // namespace eh
