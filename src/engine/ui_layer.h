#pragma once
// A screen layer of controls: lays them out, routes pointer events to them and draws them with tooltips.

#include <map>
#include <memory>
#include <string>

#include "engine/ui_control.h"
#include "engine/world.h"

namespace eh {

// Pointer routing:
// - Hit testing goes topmost first: later children before earlier ones, children before their
//   parent. Hidden controls and their subtrees, Ignore controls and anything outside a clipping
//   ancestor are skipped.
// - Each hit control gets the event in turn until one accepts it. After a Stop control, only its
//   ancestors still get it. The layer consumes the event when a control accepted it or a Stop
//   control was hit; otherwise it goes on to lower layers and the world.
// - A press is captured: its release (and, for a consumed press, motion while held) goes to the
//   controls that saw the press and their ancestors, wherever the pointer is by then, and is
//   consumed exactly when the press was.
// - Touch presses and releases count as left-button ones; each finger is its own pointer.
// Tooltips need the layer to process (it keeps the hover time in _process), as input does.
class UILayer : public ScreenLayer {
public:
    static constexpr float TOOLTIP_DELAY = 0.5f;

    UILayer();
    explicit UILayer(std::string name);
    ~UILayer() override;

    bool dispatch_input(const InputEvent& ev) override;
    void draw_layer(Canvas& canvas) override;
    void _process(double delta) override;

    // Brings every control's rect up to date from minimum sizes; dispatch and drawing call it
    // first. Only what changed since the last layout is laid out again.
    void layout();
    // The topmost control a pointer event at `p` would reach first, or nullptr.
    Control* control_at(Vec2 p);
    Control* hovered_control() const;
    // The tooltip text showing now (empty when none).
    std::string current_tooltip() const;

    // For a control handling an event: takes the pointer of the event being delivered for itself
    // alone; the others that saw its press get _pointer_cancelled().
    void capture_current_pointer(Control* taker);

private:
    friend class Control;
    // Reads null once the control is destroyed.
    struct Ref {
        std::shared_ptr<Control*> handle;
        Control* get() const { return handle ? *handle : nullptr; }
        bool operator==(const Ref&) const = default;
    };
    struct Capture {
        std::vector<Ref> controls;
        bool consumed = false;
    };

    Ref _ref(Control* c) const;
    // Null when the control has left the layer or been destroyed since.
    Control* _resolve(const Ref& r) const;
    void _hits(Vec2 p, std::vector<Control*>& out);
    // Runs the control's on_gui_input, then its own handling; true when it accepted.
    bool _deliver(Control* c, const InputEvent& ev);
    bool _deliver_hits(const InputEvent& ev, Vec2 p, Capture* record);
    // Delivers to the controls the last hit test left in _hit_buffer.
    bool _deliver_found(const InputEvent& ev, Capture* record);
    bool _deliver_captured(const InputEvent& ev, int pointer);
    // Also leaves the hits at `p` in _hit_buffer.
    void _update_hover(Vec2 p);
    bool _hover_current() const;
    void _draw_tooltip(Canvas& canvas);

    std::map<int, Capture> _captures;
    // Reused by hit tests so an event allocates nothing there.
    std::vector<Control*> _hit_buffer;
    bool _layout_dirty = true;
    uint64_t _measurer_generation = 0;
    Ref _hovered;
    Vec2 _pointer;
    double _hover_time = 0;
    bool _tooltip_suppressed = false;
    int _current_pointer = -1;
    uint64_t _capture_epoch = 0;
    // Cleared on destruction, so a handler that tears the layer down stops the dispatch safely.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    TextCache _tooltip_text;
};

// Pointer of a press, release, held motion or drag: mouse buttons by number, fingers from 16 up; -1 for
// others.
int ui_pointer_id(const InputEvent& ev);

}  // namespace eh
