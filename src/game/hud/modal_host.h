#pragma once
// The modal layer and its rule: one panel open at a time, at most one dialog above it, requests
// dropped (not queued) while a panel is open, a dark overlay under each that swallows presses,
// the touch controls released on opening, and the pause that panels cause. Also the pad's focus
// on the buttons of the panel or its dialog.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui_layer.h"
#include "engine/ui_widgets.h"
#include "game/hud/modal_panel.h"

namespace eh::game {

class ModalHost : public UILayer {
public:
    static constexpr int LAYER_INDEX = 10;

    ModalHost();
    // A deflection past this moves the focus once; the stick must come back before it moves again.
    static constexpr float STICK_STEP = 0.5f;
    static constexpr Color FOCUS_RING_COLOR{1.0f, 0.93f, 0.45f, 1.0f};
    static constexpr float FOCUS_RING_WIDTH = 3;
    static constexpr float FOCUS_RING_GAP = 3;

    void _ready() override;
    void _process(double delta) override;
    // Keys go to the topmost panel first, so one that waits for a key keeps it from the game;
    // pads steer the focus while a panel stands; pointers go to the controls as in any layer.
    bool dispatch_input(const InputEvent& ev) override;
    void draw_layer(Canvas& canvas) override;

    void set_player(NodeId player) { _ctx.player_id = player; }
    PanelContext& context() { return _ctx; }

    // ---- the panel
    bool is_open() const { return _panel.view != nullptr; }
    // The open panel's name, empty when none.
    std::string_view open_name() const;
    bool is_open(std::string_view name) const { return is_open() && open_name() == name; }
    // The open panel's full-screen container, or null.
    Control* panel_view() const { return _panel.view; }
    // False when a panel is already open: the request is dropped.
    bool open(std::unique_ptr<ModalPanel> panel);
    // Closes the panel and its dialog; releases only the panel's own pause.
    void close();
    // Closes the panel when it is the open one.
    bool close_if(std::string_view name);
    // Builds the open panel again from the state it shows; the pause stays.
    void rebuild();
    // Closes the panel when it is this one, does nothing while another is open, else opens it.
    void toggle(std::unique_ptr<ModalPanel> panel);
    // Straight from the open panel to the next, with no frame of running world in between.
    void switch_to(std::unique_ptr<ModalPanel> next);

    // ---- the dialog above it (item details)
    bool dialog_open() const { return _dialog.view != nullptr; }
    Control* dialog_view() const { return _dialog.view; }
    // Replaces an open dialog, closing it first.
    void open_dialog(std::unique_ptr<ModalPanel> dialog);
    void close_dialog();
    void rebuild_dialog();
    // Closes `panel` when it is the dialog or the panel shown.
    void dismiss(const ModalPanel& panel);

    // Escape goes to the top of the layer, the dialog before the panel; false when neither is open.
    bool escape();

    // ---- the pad's focus, on the dialog when one is open, else on the panel
    // Enabled, visible buttons of the top view in reading order: rows top to bottom (buttons
    // whose middles share a height), each left to right.
    std::vector<std::vector<BaseButton*>> focus_rows();
    // The focused button while a pad was the last device used, else null.
    BaseButton* focused();
    // D-pad or stick: left and right step through the reading order, up and down go to the
    // nearest button of the row above or below. Without a focus, any of them shows it first.
    enum class Step : uint8_t { Left, Right, Up, Down };
    void move_focus(Step step);
    // A presses the focused button.
    void press_focused();

    // Releases the move and attack actions and the stick's finger: the touch controls see no input
    // while the world is paused, so a finger lifted under a panel would otherwise go unseen.
    void _release_touch_controls();

private:
    // Kept by place and text, so that it finds its button again after a rebuild.
    struct Focus {
        int index = -1;  // none
        std::string text;
    };
    struct Slot {
        std::unique_ptr<ModalPanel> panel;
        Control* view = nullptr;
        Focus focus;
    };

    void _show(Slot& slot, std::unique_ptr<ModalPanel> panel, std::string_view reason);
    void _hide(Slot& slot, std::string_view reason);
    void _build_view(Slot& slot);
    Slot& _top() { return _dialog.view ? _dialog : _panel; }
    // The slot's focused button, its index brought up to date; null without one.
    BaseButton* _resolve(Slot& slot);
    void _step_focus(Step step);
    void _focus_on(Slot& slot, const std::vector<BaseButton*>& order, int index);
    // The step a stick's new value makes, once per push past STICK_STEP.
    std::optional<Step> _stick(int& held, float value, Step negative, Step positive);

    PanelContext _ctx;
    Slot _panel;
    Slot _dialog;
    // Closed panels live to the next frame: a panel's own button may be what closed it.
    std::vector<std::unique_ptr<ModalPanel>> _retired;
    // The left stick's half past STICK_STEP on each axis: -1, 0 or 1.
    int _stick_x = 0;
    int _stick_y = 0;
};

}  // namespace eh::game
