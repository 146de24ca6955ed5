#pragma once
// Base of the retained UI: a rectangle in a screen layer that lays itself out, draws and takes pointer input.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/node.h"

namespace eh {

class UILayer;

// Who sees a pointer event inside a control.
enum class MouseFilter : uint8_t {
    Stop,    // receives it; nothing beneath does (its ancestors still may, if it declines)
    Pass,    // receives it; it then goes on to whatever lies beneath, the world included
    Ignore,  // never hit; its children still are
};

enum class HAlign : uint8_t { Left, Center, Right };
enum class VAlign : uint8_t { Top, Center, Bottom };
// Where a container puts a child inside the slot it gives it.
enum class SizeFlag : uint8_t { Fill, Begin, Center, End };

struct Margins {
    float left = 0, top = 0, right = 0, bottom = 0;
    static constexpr Margins all(float v) { return {v, v, v, v}; }
    static constexpr Margins symmetric(float h, float v) { return {h, v, h, v}; }
    constexpr Vec2 total() const { return {left + right, top + bottom}; }
    constexpr bool operator==(const Margins&) const = default;
};

// The shared look; every control draws from these so panels match without extra work.
namespace ui_theme {
constexpr Color PANEL_BG{0.08f, 0.07f, 0.06f, 0.88f};
constexpr Color PANEL_BORDER{0.58f, 0.44f, 0.26f, 0.85f};
constexpr Color BUTTON_BG{0.24f, 0.19f, 0.14f, 0.95f};
constexpr Color BUTTON_HOVER_BG{0.34f, 0.27f, 0.19f, 0.97f};
constexpr Color BUTTON_PRESSED_BG{0.16f, 0.12f, 0.09f, 0.97f};
constexpr Color BUTTON_DISABLED_BG{0.15f, 0.14f, 0.13f, 0.80f};
constexpr Color BUTTON_BORDER{0.66f, 0.50f, 0.30f, 0.90f};
constexpr Color BUTTON_HOVER_BORDER{0.95f, 0.76f, 0.42f, 1.0f};
constexpr Color TEXT{0.95f, 0.91f, 0.82f, 1.0f};
constexpr Color DISABLED_TEXT{0.52f, 0.50f, 0.46f, 1.0f};
constexpr Color PROGRESS_BG{0.05f, 0.045f, 0.04f, 0.85f};
constexpr Color PROGRESS_FILL{0.80f, 0.62f, 0.30f, 1.0f};
constexpr Color TOOLTIP_BG{0.05f, 0.045f, 0.04f, 0.95f};
constexpr Color TOOLTIP_TEXT{0.93f, 0.90f, 0.84f, 1.0f};
constexpr int FONT_SIZE = 18;
constexpr int TOOLTIP_FONT_SIZE = 15;
constexpr float PANEL_RADIUS = 8;
constexpr float BUTTON_RADIUS = 6;
constexpr float BORDER_WIDTH = 1.5f;
constexpr Margins BUTTON_PADDING{14, 8, 14, 8};
constexpr Margins PANEL_PADDING{14, 12, 14, 12};
constexpr float ICON_GAP = 6;
}  // namespace ui_theme

// Text broken into lines and measured, ready to draw.
struct TextBlock {
    std::vector<std::string> lines;
    std::vector<float> widths;
    float line_height = 0;
    Vec2 size;
};
// Breaks at '\n' and, with a wrap width > 0, before the word (or, in Chinese, the character)
// that would cross it.
TextBlock layout_text(const TextMeasurer& measurer, std::string_view text, int size, float wrap_width = 0);
// Draws each line aligned inside `area`, on whole pixels so glyphs stay crisp.
void draw_text_block(Canvas& canvas, const TextBlock& block, Rect area, HAlign h, VAlign v,
                     const TextStyle& style);
// A ring along a rounded rectangle's edge, inside it; unlike stacked fills it leaves translucent
// backgrounds untinted.
void draw_rounded_border(Canvas& canvas, Rect rect, float radius, float width, Color color);
Rect intersect_rects(const Rect& a, const Rect& b);

// Remembers the last text laid out so layout and drawing measure once per change.
class TextCache {
public:
    const TextBlock& get(const TextMeasurer& measurer, std::string_view text, int size, float wrap_width = 0);

private:
    const TextMeasurer* _measurer = nullptr;
    std::string _text;
    int _size = -1;
    float _wrap = -1;
    TextBlock _block;
};

// Position and size are relative to the parent control, or to the screen for a layer's direct children.
// Only Control children take part in layout, drawing and input.
//
// Inside a world, layout is kept until something that can change it does: the setters here and in
// the stock controls, children joining or leaving, a new text measurer. A control whose minimum
// size depends on its own state calls invalidate_layout() when that state changes.
class Control : public Node {
public:
    Control();
    explicit Control(std::string name);
    ~Control() override;

    Vec2 position() const { return _position; }
    void set_position(Vec2 p);
    // The size asked for; layout never makes a control smaller than its minimum size.
    Vec2 size() const { return _size; }
    void set_size(Vec2 s);
    Rect rect() const { return {_position, _size}; }
    void set_rect(Rect r);
    Vec2 global_position() const;
    Rect global_rect() const { return {global_position(), _size}; }
    // Keeps filling the parent's rect (the screen for a layer's direct child) at every layout.
    void anchor_full_rect();
    bool is_anchored_full() const { return _anchor_full; }

    Vec2 custom_minimum_size() const { return _custom_minimum_size; }
    void set_custom_minimum_size(Vec2 s);
    // Own content, max'ed with the custom minimum size.
    Vec2 minimum_size() const;

    bool visible() const { return _visible; }
    void set_visible(bool v);
    // Also false when an ancestor control or the layer is hidden.
    bool is_visible_in_tree() const;
    // Opacity for this control and its children.
    float alpha() const { return _alpha; }
    void set_alpha(float a) { _alpha = std::clamp(a, 0.0f, 1.0f); }
    float effective_alpha() const;

    MouseFilter mouse_filter() const { return _mouse_filter; }
    void set_mouse_filter(MouseFilter f) { _mouse_filter = f; }
    // Shown near the pointer after it rests on the control for a moment; '\n' breaks lines.
    const std::string& tooltip() const { return _tooltip; }
    void set_tooltip(std::string t) { _tooltip = std::move(t); }

    // Placement inside a container's slot, and whether the child takes a share of a box's spare
    // room along the box's direction.
    SizeFlag h_size_flag() const { return _h_flag; }
    void set_h_size_flag(SizeFlag f);
    SizeFlag v_size_flag() const { return _v_flag; }
    void set_v_size_flag(SizeFlag f);
    bool expand_h() const { return _expand_h; }
    void set_expand_h(bool e);
    bool expand_v() const { return _expand_v; }
    void set_expand_v(bool e);

    // Any pointer event this control receives, before its own handling.
    std::function<void(const InputEvent&)> on_gui_input;

    Control* parent_control() const { return dynamic_cast<Control*>(parent()); }
    UILayer* ui_layer() const;
    std::vector<Control*> child_controls() const;
    // Brings rects up to date: the whole layer when inside one, else this subtree on the screen.
    void layout();
    // Marks this control and its ancestors for layout and forgets their minimum sizes.
    void invalidate_layout();
    // Under the mouse pointer and topmost there.
    bool is_hovered() const;

protected:
    virtual Vec2 _content_minimum_size() const { return {}; }
    // Places the children inside this control's current size; by default they are free.
    virtual void _layout_children();
    // Draws in screen coordinates (see global_rect()); the layer has set the alpha as modulate.
    virtual void _draw(Canvas& canvas) { (void)canvas; }
    // A pointer event inside the control (or one it captured by taking the press).
    // True accepts it: nobody else sees it.
    virtual bool _gui_input(const InputEvent& ev) {
        (void)ev;
        return false;
    }
    // The press this control saw went to someone else (a scroll drag took it over).
    virtual void _pointer_cancelled() {}
    // Children outside the rect are neither drawn nor hit.
    virtual bool _clips_children() const { return false; }

    // For containers: gives a child its rect and lays out below it.
    void _place_child(Control* child, Rect slot);
    // For containers: lets a child keep its own position and size, as the default layout does.
    void _layout_free_child(Control* child) {
        child->_layout_free(_size);
        _children_moved();
    }
    // Puts a child of minimum size `min` inside `slot` by its size flags.
    static Rect _fit_in_slot(const Control* child, Rect slot, Vec2 min);
    const TextMeasurer& _text_measurer() const;

    // Keep the layer reference and the layout marks; overrides must call these.
    void _on_enter_world() override;
    void _on_exit_world() override;

private:
    friend class UILayer;
    void _layout_free(Vec2 parent_size);
    // Takes the size and lays out the children, unless neither it nor anything below changed.
    void _resize(Vec2 s);
    // Outside this control's own layout, children placed anew may lie elsewhere than the hit
    // bounds say.
    void _children_moved();
    void _update_hit_bounds();
    void _invalidate_subtree();
    // The Control children in order; only hit testing and bounds read it in place, as they
    // run no handlers that could change the children.
    const std::vector<Control*>& _child_list() const;
    void _draw_tree(Canvas& canvas, float parent_alpha, std::vector<Rect>& clips);
    // `origin` is the parent's screen position, summed on the way down.
    void _collect_hits(Vec2 p, Vec2 origin, std::vector<Control*>& out);

    Vec2 _position;
    Vec2 _size;
    Vec2 _requested_size;
    Vec2 _custom_minimum_size;
    std::string _tooltip;
    float _alpha = 1;
    // Points at this control while it lives; the layer keeps copies to refer to it safely.
    std::shared_ptr<Control*> _handle;
    // The layer this control is in, kept while inside a world.
    UILayer* _layer = nullptr;
    // Kept while inside a world, where children joining or leaving mark it stale.
    mutable std::vector<Control*> _kids;
    mutable bool _kids_stale = true;
    // Where this control and its visible descendants can be hit, relative to its position, and
    // the same for each child relative to this control, in _kids order.
    Rect _hit_bounds;
    std::vector<Rect> _kid_bounds;
    mutable Vec2 _min_cache;
    mutable uint64_t _min_generation = 0;
    mutable bool _min_valid = false;
    bool _layout_dirty = true;
    bool _laying_out = false;
    bool _hit_bounds_known = false;
    MouseFilter _mouse_filter = MouseFilter::Pass;
    SizeFlag _h_flag = SizeFlag::Fill;
    SizeFlag _v_flag = SizeFlag::Fill;
    bool _expand_h = false;
    bool _expand_v = false;
    bool _visible = true;
    bool _anchor_full = false;
};

}  // namespace eh
