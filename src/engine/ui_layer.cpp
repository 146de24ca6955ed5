/*
 * Routes pointer input to the controls of a screen layer, keeps their layout current and draws
 * them with a tooltip on top. A positioned event first brings rects up to date, then goes either
 * to the controls under the point, topmost first, or to those that saw the matching press, which
 * are kept as a capture per pointer id. Handlers may remove controls or destroy the layer itself,
 * so delivery works on Refs resolved just before use and checks a shared alive flag after each
 * call. Hover, its timer and the last pointer position are kept between events and decide what the
 * tooltip shows and where.
 */
#include "engine/ui_layer.h"

#include <algorithm>
#include <cmath>

namespace eh {

namespace {

// Finger ids start here: finger 2 gets 18 for its press, drags and release alike, so they all find
// the same capture.
constexpr int TOUCH_POINTER_BASE = 16;
constexpr int LEFT_POINTER = static_cast<int>(MouseButton::Left);

bool is_release(const InputEvent& ev) {
    if (auto* m = std::get_if<MouseButtonEvent>(&ev)) return !m->pressed;
    if (auto* t = std::get_if<TouchEvent>(&ev)) return !t->pressed;
    return false;
}

}  // namespace

// Motion with the left button held takes that button's id, so a handler that calls
// capture_current_pointer() during a mouse drag takes over the left press. Wheel events and motion
// without it give -1, for which that call does nothing.
int ui_pointer_id(const InputEvent& ev) {
    if (auto* m = std::get_if<MouseButtonEvent>(&ev)) return static_cast<int>(m->button);
    if (auto* t = std::get_if<TouchEvent>(&ev)) return TOUCH_POINTER_BASE + t->index;
    if (auto* d = std::get_if<DragEvent>(&ev)) return TOUCH_POINTER_BASE + d->index;
    if (auto* mm = std::get_if<MouseMotionEvent>(&ev)) return mm->left_held ? LEFT_POINTER : -1;
    return -1;
}

UILayer::UILayer() : ScreenLayer("UILayer") {}

UILayer::UILayer(std::string name) : ScreenLayer(std::move(name)) {}

// Delivery code further up the stack holds its own copy of this shared flag, so it can still read
// it once the layer's members are gone.
UILayer::~UILayer() {
    *_alive = false;
}

void UILayer::layout() {
    if (World* w = world()) {
        // Minimum sizes measured with the old text measurer no longer hold, so every subtree is
        // invalidated, not just the layer.
        if (w->text_measurer_generation() != _measurer_generation) {
            _measurer_generation = w->text_measurer_generation();
            for (auto& c : children())
                if (auto* ctl = dynamic_cast<Control*>(c.get())) ctl->_invalidate_subtree();
            _layout_dirty = true;
        }
        if (!_layout_dirty) return;
    } else {
        // Out of a world nothing reports changes: lay out everything.
        for (auto& c : children())
            if (auto* ctl = dynamic_cast<Control*>(c.get())) ctl->_invalidate_subtree();
    }
    // Cleared before the pass, so that a mark set while laying out survives for the next call.
    _layout_dirty = false;
    for (auto& c : children())
        if (auto* ctl = dynamic_cast<Control*>(c.get())) ctl->_layout_free(World::SCREEN_SIZE);
}

UILayer::Ref UILayer::_ref(Control* c) const {
    return c ? Ref{c->_handle} : Ref{};
}

// Gives null for a control that has died and also for one that now sits in another layer or none,
// so stale refs in captures and hover drop out by themselves.
Control* UILayer::_resolve(const Ref& r) const {
    Control* c = r.get();
    return c && c->ui_layer() == this ? c : nullptr;
}

// Goes through the children backwards because later ones are drawn over earlier ones; the front of
// the list is thus the topmost hit.
void UILayer::_hits(Vec2 p, std::vector<Control*>& out) {
    out.clear();
    auto& ch = children();
    for (size_t i = ch.size(); i-- > 0;)
        if (auto* ctl = dynamic_cast<Control*>(ch[i].get())) ctl->_collect_hits(p, {}, out);
}

Control* UILayer::control_at(Vec2 p) {
    layout();
    _hits(p, _hit_buffer);
    return _hit_buffer.empty() ? nullptr : _hit_buffer.front();
}

// Runs the public handler first, then the control's own. If the first destroyed the control or
// took it out of the layer, the event counts as not accepted; the caller must check its own alive
// flag before going on.
bool UILayer::_deliver(Control* c, const InputEvent& ev) {
    if (c->on_gui_input) {
        Ref r = _ref(c);
        auto alive = _alive;
        auto fn = c->on_gui_input;  // a copy: the handler may destroy the control
        fn(ev);
        if (!*alive || !(c = _resolve(r))) return false;
    }
    return c->_gui_input(ev);
}

bool UILayer::_deliver_hits(const InputEvent& ev, Vec2 p, Capture* record) {
    _hits(p, _hit_buffer);
    return _deliver_found(ev, record);
}

// Works on the hits already in _hit_buffer. The first Stop control that declines narrows the rest
// to its ancestors: with a button in a panel above a map, the panel still hears the event but the
// map does not. Acceptance ends the loop at once. The result is true in both cases, so a declined
// event over a Stop control is still consumed.
bool UILayer::_deliver_found(const InputEvent& ev, Capture* record) {
    auto alive = _alive;
    // Refs, not pointers: any handler below may remove controls.
    std::vector<Ref> hits;
    hits.reserve(_hit_buffer.size());
    // Copied out before any handler runs, since a nested hit test would overwrite the shared
    // buffer.
    for (Control* c : _hit_buffer) hits.push_back(_ref(c));
    bool stopped = false;
    std::vector<Control*> allowed;  // after a Stop: its ancestors
    std::vector<Ref> last_ancestors;
    for (const Ref& h : hits) {
        Control* c = _resolve(h);
        if (!c) continue;
        if (stopped && std::find(allowed.begin(), allowed.end(), c) == allowed.end()) continue;
        MouseFilter filter = c->mouse_filter();
        std::vector<Ref> ancestors;
        for (Control* a = c->parent_control(); a; a = a->parent_control()) ancestors.push_back(_ref(a));
        if (record) record->controls.push_back(h);
        bool accepted = _deliver(c, ev);
        if (!*alive) return true;
        if (accepted || (!stopped && filter == MouseFilter::Stop)) last_ancestors = ancestors;
        if (accepted) {
            stopped = true;
            break;
        }
        if (!stopped && filter == MouseFilter::Stop) {
            stopped = true;
            for (auto& a : ancestors) allowed.push_back(a.get());
        }
    }
    if (record && stopped) {
        // The press's taker and everything holding it hear how the gesture goes on (scroll drags).
        for (const Ref& a : last_ancestors) {
            Control* c = _resolve(a);
            if (!c || c->mouse_filter() == MouseFilter::Ignore) continue;
            bool known =
                std::find(record->controls.begin(), record->controls.end(), a) != record->controls.end();
            if (!known) record->controls.push_back(a);
        }
    }
    return stopped;
}

bool UILayer::_deliver_captured(const InputEvent& ev, int pointer) {
    auto alive = _alive;
    auto it = _captures.find(pointer);
    if (it == _captures.end()) return false;
    // A copy, because a handler may change the capture map while this loop runs.
    Capture cap = it->second;
    uint64_t epoch = _capture_epoch;
    bool release = is_release(ev);
    bool accepted_any = false;
    for (const Ref& r : cap.controls) {
        Control* c = _resolve(r);
        if (!c) continue;
        bool accepted = _deliver(c, ev);
        if (!*alive) return true;
        if (_capture_epoch != epoch) return true;  // a control took the pointer for itself
        accepted_any = accepted_any || accepted;
        // Every holder of a press must hear its release to reset; other events stop at the taker.
        if (accepted && !release) break;
    }
    return cap.consumed || accepted_any;
}

// Makes `taker` the sole holder of the pointer being dispatched and cancels the other holders, as
// when a scroll drag takes over from a pressed button. The new capture is in place and the epoch
// raised before they are told, so a running _deliver_captured() stops rather than go on through
// its old list.
void UILayer::capture_current_pointer(Control* taker) {
    if (_current_pointer < 0 || !taker) return;
    Capture& cap = _captures[_current_pointer];
    std::vector<Ref> others = cap.controls;
    cap.controls = {_ref(taker)};
    cap.consumed = true;
    ++_capture_epoch;
    auto alive = _alive;
    for (const Ref& r : others) {
        if (r.get() == taker) continue;
        if (Control* c = _resolve(r)) c->_pointer_cancelled();
        if (!*alive) return;
    }
}

void UILayer::_update_hover(Vec2 p) {
    _pointer = p;
    _hits(p, _hit_buffer);
    Control* top = _hit_buffer.empty() ? nullptr : _hit_buffer.front();
    // The second test also resets when nothing is hit, which clears a ref whose control has died.
    // Moving within the same control keeps the timer and any suppression by a press.
    if (_resolve(_hovered) != top || !top) {
        _hovered = _ref(top);
        _hover_time = 0;
        _tooltip_suppressed = false;
    }
}

bool UILayer::_hover_current() const {
    // The world tracks the mouse for every event; when it moved without this layer seeing it, a
    // layer above took the motion and nothing here is under the pointer any more.
    return !world() || world()->input().mouse_position() == _pointer;
}

Control* UILayer::hovered_control() const {
    if (!visible() || !_hover_current()) return nullptr;
    return _resolve(_hovered);
}

std::string UILayer::current_tooltip() const {
    if (_tooltip_suppressed || _hover_time < TOOLTIP_DELAY) return {};
    Control* c = hovered_control();
    if (!c || !c->is_visible_in_tree()) return {};
    // A control without a tooltip shows that of its nearest ancestor that has one.
    for (; c; c = c->parent_control())
        if (!c->tooltip().empty()) return c->tooltip();
    return {};
}

void UILayer::_process(double delta) {
    if (_hovered.handle) _hover_time += delta;
}

bool UILayer::dispatch_input(const InputEvent& ev) {
    if (!visible()) return false;
    auto pos = event_position(ev);
    if (!pos) return false;
    layout();
    auto alive = _alive;
    const Vec2 p = *pos;
    const int pointer = ui_pointer_id(ev);
    // Restored at the end, so a handler that dispatches another event leaves the outer one with
    // its own pointer id.
    int saved_pointer = _current_pointer;
    _current_pointer = pointer;
    bool consumed = false;

    if (auto* mm = std::get_if<MouseMotionEvent>(&ev)) {
        _update_hover(p);
        auto it = _captures.find(LEFT_POINTER);
        // A press that nobody consumed does not hold the pointer: its motion goes to whatever is
        // under it now, using the hits _update_hover() has just collected.
        if (mm->left_held && it != _captures.end() && it->second.consumed)
            consumed = _deliver_captured(ev, LEFT_POINTER);
        else
            consumed = _deliver_found(ev, nullptr);
    } else if (std::holds_alternative<DragEvent>(ev)) {
        auto it = _captures.find(pointer);
        if (it != _captures.end() && it->second.consumed)
            consumed = _deliver_captured(ev, pointer);
        else
            consumed = _deliver_hits(ev, p, nullptr);
    } else if (std::holds_alternative<WheelEvent>(ev)) {
        consumed = _deliver_hits(ev, p, nullptr);
    } else if (is_press_event(ev)) {
        if (std::holds_alternative<MouseButtonEvent>(ev)) _pointer = p;
        // Lasts until the hovered control changes.
        _tooltip_suppressed = true;
        // A press whose release never came: let its holders forget it first.
        if (auto it = _captures.find(pointer); it != _captures.end()) {
            Capture stale = std::move(it->second);
            _captures.erase(it);
            for (const Ref& r : stale.controls) {
                if (Control* c = _resolve(r)) c->_pointer_cancelled();
                if (!*alive) return true;
            }
        }
        Capture cap;
        consumed = _deliver_hits(ev, p, &cap);
        if (!*alive) return true;
        cap.consumed = consumed;
        // Kept even when empty: the release must follow its press to the world as well.
        _captures[pointer] = std::move(cap);
    } else {
        if (std::holds_alternative<MouseButtonEvent>(ev)) _pointer = p;
        // The release goes to the press's holders wherever the pointer is now, so a button hears
        // it even after the pointer slid off. The capture is erased only after delivery, and by
        // key, as handlers may have altered the map.
        if (_captures.count(pointer)) {
            consumed = _deliver_captured(ev, pointer);
            if (!*alive) return true;
            _captures.erase(pointer);
        } else {
            consumed = _deliver_hits(ev, p, nullptr);
        }
    }
    if (!*alive) return true;
    _current_pointer = saved_pointer;
    return consumed;
}

void UILayer::draw_layer(Canvas& canvas) {
    if (!visible()) return;
    layout();
    canvas.set_transform(Transform2D{});
    canvas.set_clip(std::nullopt);
    std::vector<Rect> clips;
    // Collects the list first, so a child added while drawing does not disturb the loop.
    for (Control* c : [&] {
             std::vector<Control*> v;
             for (auto& ch : children())
                 if (auto* ctl = dynamic_cast<Control*>(ch.get())) v.push_back(ctl);
             return v;
         }())
        c->_draw_tree(canvas, 1.0f, clips);
    canvas.set_clip(std::nullopt);
    // Drawing the controls sets their alpha as modulate; without this reset the tooltip would
    // inherit it.
    canvas.set_modulate(colors::WHITE);
    _draw_tooltip(canvas);
    canvas.set_modulate(colors::WHITE);
}

void UILayer::_draw_tooltip(Canvas& canvas) {
    std::string text = current_tooltip();
    if (text.empty()) return;
    static const TextMeasurer FALLBACK;
    const TextMeasurer& m = world() ? world()->text_measurer() : FALLBACK;
    const TextBlock& block = _tooltip_text.get(m, text, ui_theme::TOOLTIP_FONT_SIZE, 420);
    const Margins pad{10, 7, 10, 7};
    Vec2 size = block.size + pad.total();
    Vec2 at = _pointer + Vec2{14, 20};
    const Vec2 screen = World::SCREEN_SIZE;
    // Flip to the other side of the pointer rather than run off the screen.
    if (at.x + size.x > screen.x) at.x = std::max(0.0f, _pointer.x - 8 - size.x);
    // With the pointer at y 700 and a box 34 high, flipping puts its top at 658; the max keeps a
    // box taller than that room from starting above the screen.
    if (at.y + size.y > screen.y) at.y = std::max(0.0f, _pointer.y - 8 - size.y);
    Rect box{{std::round(at.x), std::round(at.y)}, size};
    canvas.draw_rounded_rect(box, 5, ui_theme::TOOLTIP_BG);
    draw_rounded_border(canvas, box, 5, 1, ui_theme::PANEL_BORDER);
    Rect inner{box.position + Vec2{pad.left, pad.top}, block.size};
    draw_text_block(canvas, block, inner, HAlign::Left, VAlign::Top,
                    {ui_theme::TOOLTIP_FONT_SIZE, ui_theme::TOOLTIP_TEXT});
}

}  // namespace eh
