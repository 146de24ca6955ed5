#include "game/hud/modal_host.h"

#include "engine/world.h"
#include "game/hud/panel_kit.h"
#include "game/playfield/main.h"
#include "game/touch/joystick.h"
#include "game/world/player.h"

namespace eh::game {

namespace {
Player* find_player(const PanelContext& ctx) {
    return ctx.world ? ctx.world->find<Player>(ctx.player_id) : nullptr;
}
}  // namespace

PlayerStatus* PanelContext::status() const {
    Player* p = find_player(*this);
    return p ? &p->status() : nullptr;
}

void PanelContext::revive_player() const {
    // Abroad the packs stand around the fallen character; a moment's grace lets it get away.
    Main* m = main();
    if (Player* p = find_player(*this)) p->revive(m && m->is_in_other_world());
}

bool PanelContext::repair_camp() const {
    Player* p = find_player(*this);
    return p && p->repair_camp();
}

Main* PanelContext::main() const {
    return world ? world->first<Main>("main") : nullptr;
}

void PanelContext::restart_run() const {
    if (host) host->close();
    if (Main* m = main()) m->restart();
}

ModalHost::ModalHost() : UILayer("ModalLayer") {
    set_layer_index(LAYER_INDEX);
    _ctx.host = this;
}

void ModalHost::_ready() {
    set_pause_mode(PauseMode::Always);
    _ctx.world = world();
}

void ModalHost::_process(double delta) {
    UILayer::_process(delta);
    _retired.clear();
    // Whatever let go of the world while a panel stands, the panel keeps it paused.
    if (_panel.view && !world()->pause_held(_panel.panel->pause_reason()))
        world()->hold_pause(_panel.panel->pause_reason());
}

bool ModalHost::dispatch_input(const InputEvent& ev) {
    if (const auto* k = std::get_if<KeyEvent>(&ev); k && visible()) {
        Slot& top = _dialog.view ? _dialog : _panel;
        if (top.view && top.panel->_key_input(_ctx, *k)) return true;
    }
    return UILayer::dispatch_input(ev);
}

std::string_view ModalHost::open_name() const {
    return _panel.panel && _panel.view ? _panel.panel->name() : std::string_view();
}

void ModalHost::_build_view(Slot& slot) {
    std::function<void()> dismiss;
    if (slot.panel->closes_on_outside_press()) {
        if (&slot == &_dialog)
            dismiss = [this] { close_dialog(); };
        else
            dismiss = [this] { close(); };
    }
    slot.view = add(_make_modal_container(std::string(slot.panel->name()), slot.panel->build(_ctx),
                                          slot.panel->overlay_alpha(), std::move(dismiss)));
}

void ModalHost::_show(Slot& slot, std::unique_ptr<ModalPanel> panel, std::string_view reason) {
    slot.panel = std::move(panel);
    _build_view(slot);
    _release_touch_controls();
    if (World* w = world()) w->hold_pause(reason);
}

void ModalHost::_hide(Slot& slot, std::string_view reason) {
    if (slot.view) {
        // Removed at once: a panel built next in the same call must not sit beside it.
        remove_child(slot.view).reset();
        slot.view = nullptr;
    }
    if (slot.panel) _retired.push_back(std::move(slot.panel));
    if (World* w = world()) w->release_pause(reason);
}

bool ModalHost::open(std::unique_ptr<ModalPanel> panel) {
    if (is_open() || !panel) return false;
    std::string_view reason = panel->pause_reason();
    _show(_panel, std::move(panel), reason);
    return true;
}

void ModalHost::close() {
    close_dialog();
    if (!_panel.panel) return;
    std::string_view reason = _panel.panel->pause_reason();
    _hide(_panel, reason);
}

bool ModalHost::close_if(std::string_view name) {
    if (!is_open(name)) return false;
    close();
    return true;
}

void ModalHost::rebuild() {
    if (!_panel.view) return;
    remove_child(_panel.view).reset();
    _build_view(_panel);
    // The dialog stays above the panel it belongs to.
    rebuild_dialog();
}

void ModalHost::toggle(std::unique_ptr<ModalPanel> panel) {
    if (!panel) return;
    if (is_open()) {
        close_if(panel->name());
        return;
    }
    open(std::move(panel));
}

void ModalHost::switch_to(std::unique_ptr<ModalPanel> next) {
    close();
    open(std::move(next));
}

void ModalHost::open_dialog(std::unique_ptr<ModalPanel> dialog) {
    if (!dialog) return;
    close_dialog();
    _show(_dialog, std::move(dialog), PAUSE_DIALOG);
}

void ModalHost::close_dialog() {
    if (_dialog.panel) _hide(_dialog, PAUSE_DIALOG);
}

void ModalHost::rebuild_dialog() {
    if (!_dialog.view) return;
    remove_child(_dialog.view).reset();
    _build_view(_dialog);
}

void ModalHost::_release_touch_controls() {
    World* w = world();
    if (!w) return;
    Input& in = w->input();
    for (const char* a : {"move_left", "move_right", "move_up", "move_down", "attack"}) in.action_release(a);
    if (auto* stick = w->first<Joystick>("joystick")) stick->release_touch();
}

}  // namespace eh::game
