#pragma once
// The modal layer and its rule: one panel open at a time, at most one dialog above it, requests
// dropped (not queued) while a panel is open, a dark overlay under each that swallows presses,
// the touch controls released on opening, and the pause that panels cause.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/ui_layer.h"
#include "game/hud/modal_panel.h"

namespace eh::game {

class ModalHost : public UILayer {
public:
    static constexpr int LAYER_INDEX = 10;

    ModalHost();
    void _ready() override;
    void _process(double delta) override;
    // Keys go to the topmost panel first, so one that waits for a key keeps it from the game.
    bool dispatch_input(const InputEvent& ev) override;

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

    // Releases the move and attack actions and the stick's finger: the touch controls see no input
    // while the world is paused, so a finger lifted under a panel would otherwise go unseen.
    void _release_touch_controls();

private:
    struct Slot {
        std::unique_ptr<ModalPanel> panel;
        Control* view = nullptr;
    };

    void _show(Slot& slot, std::unique_ptr<ModalPanel> panel, std::string_view reason);
    void _hide(Slot& slot, std::string_view reason);
    void _build_view(Slot& slot);

    PanelContext _ctx;
    Slot _panel;
    Slot _dialog;
    // Closed panels live to the next frame: a panel's own button may be what closed it.
    std::vector<std::unique_ptr<ModalPanel>> _retired;
};

}  // namespace eh::game
