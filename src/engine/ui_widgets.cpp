/*
 * Measures, draws and handles input for the leaf controls. Setters that can change a minimum size
 * return early on an equal value and otherwise invalidate the layout. Text is measured and drawn
 * through the same cache lookup, so the room reserved by layout matches the block drawn later.
 * BaseButton turns pointer events into _clicked and _right_pressed, which its subclasses override
 * to run their callbacks.
 */
#include "engine/ui_widgets.h"

#include <cmath>

namespace eh {

namespace {

constexpr int LEFT_POINTER = static_cast<int>(MouseButton::Left);
// Keeps fingers apart from mouse button numbers, as ui_pointer_id describes: finger 0 is pointer
// 16, finger 1 is 17.
constexpr int TOUCH_POINTER_BASE = 16;
constexpr Margins CHECK_PADDING{4, 4, 6, 4};
constexpr float CHECK_GAP = 8;

// Margins wider than the rect give a size of zero, not a negative one: a width of 10 with 8 on
// both sides becomes 0, while the position still moves by 8.
Rect inset(Rect r, const Margins& m) {
    return {r.position + Vec2{m.left, m.top},
            {std::max(0.0f, r.size.x - m.left - m.right), std::max(0.0f, r.size.y - m.top - m.bottom)}};
}

}  // namespace

// ---------------------------------------------------------------- Label

Label::Label() {
    set_mouse_filter(MouseFilter::Ignore);
}

Label::Label(std::string text, int font_size, Color color) : _text(std::move(text)) {
    set_mouse_filter(MouseFilter::Ignore);
    _style.size = font_size;
    _style.color = color;
}

void Label::set_text(std::string t) {
    if (t == _text) return;
    _text = std::move(t);
    invalidate_layout();
}

void Label::set_font_size(int s) {
    if (s == _style.size) return;
    _style.size = s;
    invalidate_layout();
}

void Label::set_wrap_width(float w) {
    if (w == _wrap_width) return;
    _wrap_width = w;
    invalidate_layout();
}

Vec2 Label::_content_minimum_size() const {
    return _cache.get(_text_measurer(), _text, _style.size, _wrap_width).size;
}

void Label::_draw(Canvas& canvas) {
    const TextBlock& b = _cache.get(_text_measurer(), _text, _style.size, _wrap_width);
    draw_text_block(canvas, b, global_rect(), _h_align, _v_align, _style);
}

// ---------------------------------------------------------------- BaseButton

BaseButton::BaseButton() {
    set_mouse_filter(MouseFilter::Stop);
}

void BaseButton::set_text(std::string t) {
    if (t == _text) return;
    _text = std::move(t);
    invalidate_layout();
}

void BaseButton::set_font_size(int s) {
    if (s == _font_size) return;
    _font_size = s;
    invalidate_layout();
}

// Forgetting the held pointer means a button disabled in mid-press does not click on release, even
// if it is enabled again by then.
void BaseButton::set_disabled(bool d) {
    _disabled = d;
    if (d) _pressing_pointer = -1;
}

// Remembers which pointer pressed last and clicks only on that pointer's release. With finger 16
// down and then finger 17, releasing 16 does nothing and releasing 17 inside clicks.
bool BaseButton::_gui_input(const InputEvent& ev) {
    int pointer = -1;
    bool pressed = false;
    Vec2 at;
    if (auto* m = std::get_if<MouseButtonEvent>(&ev)) {
        // The right button acts on the press alone; its release is accepted without effect, and so
        // is a press while disabled.
        if (m->button == MouseButton::Right) {
            if (m->pressed && !_disabled) _right_pressed();
            return true;
        }
        if (m->button != MouseButton::Left) return true;
        pointer = LEFT_POINTER;
        pressed = m->pressed;
        at = m->position;
    } else if (auto* t = std::get_if<TouchEvent>(&ev)) {
        pointer = TOUCH_POINTER_BASE + t->index;
        pressed = t->pressed;
        at = t->position;
    } else {
        return false;  // motion, wheel and drags go on to the containers around (scrolling)
    }
    if (pressed) {
        if (!_disabled) _pressing_pointer = pointer;
        return true;
    }
    // Reached when the press came while disabled, was cancelled, or was replaced by another
    // pointer's press.
    if (_pressing_pointer != pointer) return true;
    // Cleared before _clicked, so is_pressing() is already false in the handler and no member is
    // written after it.
    _pressing_pointer = -1;
    // Last: the handler may remove this button.
    if (!_disabled && global_rect().contains(at)) _clicked();
    return true;
}

// For the fill, disabled wins over pressed and pressed over hovered. The border looks at hover
// alone, so a button held under the pointer keeps its hover border.
void BaseButton::_draw_frame(Canvas& canvas, Rect r) const {
    bool hovered = !_disabled && is_hovered();
    Color bg = _disabled       ? ui_theme::BUTTON_DISABLED_BG
               : is_pressing() ? ui_theme::BUTTON_PRESSED_BG
               : hovered       ? ui_theme::BUTTON_HOVER_BG
                               : ui_theme::BUTTON_BG;
    Color border = hovered ? ui_theme::BUTTON_HOVER_BORDER : ui_theme::BUTTON_BORDER;
    if (_disabled) border.a *= 0.45f;
    canvas.draw_rounded_rect(r, ui_theme::BUTTON_RADIUS, bg);
    // A faint sheen along the top edge gives the face some relief.
    if (!_disabled && !is_pressing() && r.size.x > 2 * ui_theme::BUTTON_RADIUS)
        canvas.draw_rect(
            {r.position + Vec2{ui_theme::BUTTON_RADIUS, 2}, {r.size.x - 2 * ui_theme::BUTTON_RADIUS, 1}},
            {1, 0.92f, 0.75f, hovered ? 0.16f : 0.08f});
    draw_rounded_border(canvas, r, ui_theme::BUTTON_RADIUS, hovered ? 1.5f : 1.0f, border);
}

const TextBlock& BaseButton::_text_block() const {
    return _cache.get(_text_measurer(), _text, _font_size);
}

// ---------------------------------------------------------------- Button

Button::Button() = default;

Button::Button(std::string text) {
    set_text(std::move(text));
}

void Button::set_icon(std::string asset_path) {
    if (asset_path == _icon) return;
    _icon = std::move(asset_path);
    invalidate_layout();
}

void Button::set_icon_size(Vec2 s) {
    if (s == _icon_size) return;
    _icon_size = s;
    invalidate_layout();
}

// The gap counts only when there is both an icon and a text. A 24 by 24 icon with a 50 by 18 text
// needs 74 plus the gap by 24, before padding.
Vec2 Button::_content_minimum_size() const {
    Vec2 s = _text_block().size;
    if (!_icon.empty()) {
        s.x += _icon_size.x + (text().empty() ? 0.0f : ui_theme::ICON_GAP);
        s.y = std::max(s.y, _icon_size.y);
    }
    return s + ui_theme::BUTTON_PADDING.total();
}

void Button::_draw(Canvas& canvas) {
    Rect r = global_rect();
    _draw_frame(canvas, r);
    Rect inner = inset(r, ui_theme::BUTTON_PADDING);
    const TextBlock& block = _text_block();
    float icon_w = _icon.empty() ? 0.0f : _icon_size.x + (text().empty() ? 0.0f : ui_theme::ICON_GAP);
    // Icon and text are aligned as one group, capped at the inner width. With an inner width of
    // 200, icon_w 30 and a text 70 wide, the centred group is 100 wide and starts 50 in, so the
    // text starts at 80.
    float group_w = std::min(inner.size.x, icon_w + block.size.x);
    float x = inner.position.x;
    if (_text_align == HAlign::Center) x += std::floor((inner.size.x - group_w) * 0.5f);
    if (_text_align == HAlign::Right) x += inner.size.x - group_w;
    if (!_icon.empty()) {
        Vec2 at{x, std::floor(inner.position.y + (inner.size.y - _icon_size.y) * 0.5f)};
        canvas.draw_texture_rect(_icon, {at, _icon_size}, disabled() ? Color{1, 1, 1, 0.45f} : colors::WHITE);
    }
    Rect text_area{{x + icon_w, inner.position.y}, {group_w - icon_w, inner.size.y}};
    TextStyle style{font_size(), _current_text_color()};
    draw_text_block(canvas, block, text_area, _text_align, VAlign::Center, style);
}

void Button::_clicked() {
    auto fn = on_pressed;  // a copy: the handler may destroy this button
    if (fn) fn();
}

// Copied for the same reason as in _clicked.
void Button::_right_pressed() {
    auto fn = on_right_pressed;
    if (fn) fn();
}

// ---------------------------------------------------------------- CheckButton

CheckButton::CheckButton() = default;

CheckButton::CheckButton(std::string text, bool checked) : _checked(checked) {
    set_text(std::move(text));
}

// Without text only the box counts. With a text 60 by 18 the content is 22 + 8 + 60 = 90 wide and
// 22 high, before padding.
Vec2 CheckButton::_content_minimum_size() const {
    Vec2 t = _text_block().size;
    Vec2 s{BOX_SIZE + (text().empty() ? 0.0f : CHECK_GAP + t.x), std::max(BOX_SIZE, t.y)};
    return s + CHECK_PADDING.total();
}

void CheckButton::_draw(Canvas& canvas) {
    Rect inner = inset(global_rect(), CHECK_PADDING);
    bool hovered = !disabled() && is_hovered();
    Rect box{{inner.position.x, std::floor(inner.position.y + (inner.size.y - BOX_SIZE) * 0.5f)},
             {BOX_SIZE, BOX_SIZE}};
    canvas.draw_rounded_rect(box, 4, disabled() ? ui_theme::BUTTON_DISABLED_BG : ui_theme::PROGRESS_BG);
    Color border = hovered ? ui_theme::BUTTON_HOVER_BORDER : ui_theme::BUTTON_BORDER;
    if (disabled()) border.a *= 0.45f;
    draw_rounded_border(canvas, box, 4, hovered ? 2.0f : 1.5f, border);
    if (_checked) {
        Color tick = disabled() ? ui_theme::DISABLED_TEXT : ui_theme::BUTTON_HOVER_BORDER;
        Vec2 o = box.position;
        float s = BOX_SIZE;
        // The points are fractions of the box size. For a box of 22 the tick runs from about (4.8,
        // 11.4) down to (9.2, 15.8) and up to (17.2, 6.2).
        canvas.draw_polyline(
            {o + Vec2{s * 0.22f, s * 0.52f}, o + Vec2{s * 0.42f, s * 0.72f}, o + Vec2{s * 0.78f, s * 0.28f}},
            tick, 3);
    }
    if (text().empty()) return;
    // The width is clamped because the control may be narrower than its box, gap and padding
    // together.
    Rect text_area{{box.end().x + CHECK_GAP, inner.position.y},
                   {std::max(0.0f, inner.end().x - box.end().x - CHECK_GAP), inner.size.y}};
    draw_text_block(canvas, _text_block(), text_area, HAlign::Left, VAlign::Center,
                    {font_size(), _current_text_color()});
}

// The new state and the handler are both copied to locals first, so nothing here reads the button
// once the handler runs and may have destroyed it.
void CheckButton::_clicked() {
    _checked = !_checked;
    bool now = _checked;
    auto fn = on_toggled;
    if (fn) fn(now);
}

// ---------------------------------------------------------------- Panel

Panel::Panel() {
    set_mouse_filter(MouseFilter::Stop);
}

void Panel::set_padding(Margins m) {
    if (m == _padding) return;
    _padding = m;
    invalidate_layout();
}

// Children share one slot and overlap, so the largest width and largest height count, not the sum:
// 100 by 20 and 40 by 50 need 100 by 50 plus padding. Hidden children take no room.
Vec2 Panel::_content_minimum_size() const {
    Vec2 m;
    for (Control* c : child_controls()) {
        if (!c->visible()) continue;
        Vec2 cm = c->minimum_size();
        m = {std::max(m.x, cm.x), std::max(m.y, cm.y)};
    }
    return m + _padding.total();
}

void Panel::_layout_children() {
    // Child rects are in the panel's own coordinates, starting at zero, whereas _draw works with
    // the global rect.
    Rect inner = inset({{}, size()}, _padding);
    for (Control* c : child_controls())
        if (c->visible()) _place_child(c, _fit_in_slot(c, inner, c->minimum_size()));
}

void Panel::_draw(Canvas& canvas) {
    Rect r = global_rect();
    if (_bg.a > 0) canvas.draw_rounded_rect(r, _radius, _bg);
    draw_rounded_border(canvas, r, _radius, _border_width, _border);
}

// ---------------------------------------------------------------- ProgressBar

ProgressBar::ProgressBar() {
    set_mouse_filter(MouseFilter::Ignore);
}

float ProgressBar::ratio() const {
    // The negated test also catches reversed and NaN bounds, and keeps the division below from
    // dividing by zero. With a range of 0 to 200, a value of 50 gives 0.25.
    if (!(_max > _min)) return 0;
    return static_cast<float>(std::clamp((_value - _min) / (_max - _min), 0.0, 1.0));
}

void ProgressBar::set_text(std::string t) {
    if (t == _text) return;
    _text = std::move(t);
    invalidate_layout();
}

void ProgressBar::set_font_size(int s) {
    if (s == _style.size) return;
    _style.size = s;
    invalidate_layout();
}

Vec2 ProgressBar::_content_minimum_size() const {
    // Without text there is nothing to measure, so a small fixed size keeps the bar from
    // collapsing.
    if (_text.empty()) return {16, 10};
    return _cache.get(_text_measurer(), _text, _style.size).size + Vec2{8, 4};
}

void ProgressBar::_draw(Canvas& canvas) {
    Rect r = global_rect();
    canvas.draw_rounded_rect(r, _radius, _bg);
    float w = std::round(r.size.x * ratio());
    // The radius is held to half the fill's width so that the corners fit: a fill 4 wide gets
    // radius 2, not the default 4. An empty fill is skipped.
    if (w > 0) canvas.draw_rounded_rect({r.position, {w, r.size.y}}, std::min(_radius, w * 0.5f), _fill);
    if (!_text.empty())
        draw_text_block(canvas, _cache.get(_text_measurer(), _text, _style.size), r, HAlign::Center,
                        VAlign::Center, _style);
}

// ---------------------------------------------------------------- ColorRect, TextureRect

ColorRect::ColorRect() = default;

// Sets no mouse filter, so Control's default stays in force, unlike TextureRect, which ignores the
// pointer.
ColorRect::ColorRect(Color c) : _color(c) {}

void ColorRect::_draw(Canvas& canvas) {
    if (_color.a > 0) canvas.draw_rect(global_rect(), _color);
}

TextureRect::TextureRect() {
    set_mouse_filter(MouseFilter::Ignore);
}

TextureRect::TextureRect(std::string asset_path) : _path(std::move(asset_path)) {
    set_mouse_filter(MouseFilter::Ignore);
}

void TextureRect::_draw(Canvas& canvas) {
    if (!_path.empty()) canvas.draw_texture_rect(_path, global_rect(), _tint);
}

}  // namespace eh
