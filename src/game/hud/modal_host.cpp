/*
 * Holds one panel and one dialog above it, routes keys and pad input to the topmost, and keeps the
 * world paused while they stand. Each slot pairs a panel object, which keeps its state, with a
 * view that can be thrown away and built again from it. Opening builds the view, lets go of the
 * movement controls and takes the pause; closing removes the view, releases the pause and parks
 * the object in _retired until the next _process. Pad focus is stored as an index and a button
 * text and found again in the current view when it is used.
 */
#include "game/hud/modal_host.h"

#include <algorithm>
#include <cmath>

#include "engine/ui_containers.h"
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

// A hidden control takes its whole subtree out of the list, and a button's own children are not
// searched.
void collect_buttons(Control* c, std::vector<BaseButton*>& out) {
    if (!c->visible()) return;
    if (auto* b = dynamic_cast<BaseButton*>(c)) {
        if (!b->disabled()) out.push_back(b);
        return;
    }
    for (Control* child : c->child_controls()) collect_buttons(child, out);
}

float middle_y(const BaseButton* b) {
    Rect r = b->global_rect();
    return r.position.y + r.size.y * 0.5f;
}

float middle_x(const BaseButton* b) {
    Rect r = b->global_rect();
    return r.position.x + r.size.x * 0.5f;
}

// Focus indexes count through this reading order: rows {A, B} and {C} give A 0, B 1 and C 2.
std::vector<BaseButton*> flatten(const std::vector<std::vector<BaseButton*>>& rows) {
    std::vector<BaseButton*> out;
    for (const auto& row : rows) out.insert(out.end(), row.begin(), row.end());
    return out;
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

// Closing comes first, so the panel's pause is released before the run restarts.
void PanelContext::restart_run() const {
    if (host) host->close();
    if (Main* m = main()) m->restart();
}

void ModalPanel::_on_escape(PanelContext& ctx) {
    if (ctx.host) ctx.host->dismiss(*this);
}

ModalHost::ModalHost() : UILayer("ModalLayer") {
    set_layer_index(LAYER_INDEX);
    _ctx.host = this;
}

void ModalHost::_ready() {
    // The host must keep running under the pause its own panels hold.
    set_pause_mode(PauseMode::Always);
    _ctx.world = world();
}

bool ModalHost::dispatch_input(const InputEvent& ev) {
    // Keys go to the topmost panel first, so one that waits for a key keeps it from the game.
    if (const auto* k = std::get_if<KeyEvent>(&ev); k && visible()) {
        Slot& top = _dialog.view ? _dialog : _panel;
        if (top.view && top.panel->_key_input(_ctx, *k)) return true;
    }
    if (const auto* a = std::get_if<GamepadAxisEvent>(&ev)) {
        // Followed with no panel too: a stick held while walking when the bag opens has not moved
        // the focus yet.
        std::optional<Step> step;
        if (a->axis == GamepadAxis::LeftX) step = _stick(_stick_x, a->value, Step::Left, Step::Right);
        if (a->axis == GamepadAxis::LeftY) step = _stick(_stick_y, a->value, Step::Up, Step::Down);
        if (!is_open()) return UILayer::dispatch_input(ev);
        if (step) move_focus(*step);
        return true;
    }
    const auto* b = std::get_if<GamepadButtonEvent>(&ev);
    if (!b || !is_open()) return UILayer::dispatch_input(ev);
    if (!b->pressed) return true;
    switch (b->button) {
        case GamepadButton::DPadLeft:
            move_focus(Step::Left);
            break;
        case GamepadButton::DPadRight:
            move_focus(Step::Right);
            break;
        case GamepadButton::DPadUp:
            move_focus(Step::Up);
            break;
        case GamepadButton::DPadDown:
            move_focus(Step::Down);
            break;
        case GamepadButton::A:
            press_focused();
            break;
        case GamepadButton::B:
            // The pad's way back is Escape's, panel by panel.
            escape();
            break;
        default:
            break;
    }
    return true;
}

// Turns a stick axis into single steps. Past STICK_STEP to the negative side held becomes -1 and
// one step comes out; staying there gives none until the stick returns to the middle or crosses to
// +1.
std::optional<ModalHost::Step> ModalHost::_stick(int& held, float value, Step negative, Step positive) {
    const int half = std::fabs(value) > STICK_STEP ? (value < 0 ? -1 : 1) : 0;
    const int was = held;
    held = half;
    if (half == 0 || half == was) return std::nullopt;
    return half < 0 ? negative : positive;
}

std::vector<std::vector<BaseButton*>> ModalHost::focus_rows() {
    std::vector<std::vector<BaseButton*>> rows;
    Slot& slot = _top();
    if (!slot.view) return rows;
    // Positions are read below, so a view that was just built has to be laid out first.
    layout();
    std::vector<BaseButton*> all;
    collect_buttons(slot.view, all);
    std::stable_sort(all.begin(), all.end(),
                     [](const BaseButton* a, const BaseButton* b) { return middle_y(a) < middle_y(b); });
    for (BaseButton* b : all) {
        // A row is the buttons whose middles lie within the height of its first one.
        if (!rows.empty()) {
            // With a first button from y 100, 40 high, a middle at 135 joins its row and one at
            // 141 starts the next.
            Rect first = rows.back().front()->global_rect();
            if (middle_y(b) <= first.position.y + first.size.y) {
                rows.back().push_back(b);
                continue;
            }
        }
        rows.push_back({b});
    }
    // Done after the grouping, which relies on front() being the first button of its row by
    // height.
    for (auto& row : rows)
        std::stable_sort(row.begin(), row.end(),
                         [](const BaseButton* a, const BaseButton* b) { return middle_x(a) < middle_x(b); });
    return rows;
}

// Keeps the text beside the index, which must lie within order, so that _resolve can notice a
// changed view.
void ModalHost::_focus_on(Slot& slot, const std::vector<BaseButton*>& order, int index) {
    slot.focus = {index, order[size_t(index)]->text()};
}

BaseButton* ModalHost::_resolve(Slot& slot) {
    if (slot.focus.index < 0 || &slot != &_top()) return nullptr;
    std::vector<BaseButton*> order = flatten(focus_rows());
    if (order.empty()) return nullptr;
    int i = slot.focus.index;
    if (i >= int(order.size()) || order[size_t(i)]->text() != slot.focus.text) {
        // Rebuilt or changed: the same text elsewhere, else the nearest place that still exists.
        auto same = std::find_if(order.begin(), order.end(),
                                 [&](const BaseButton* b) { return b->text() == slot.focus.text; });
        // With index 4, three buttons left and no equal text this gives min(4, 2) = 2. If several
        // share the text, the first one wins.
        i = same != order.end() ? int(same - order.begin()) : std::min(i, int(order.size()) - 1);
    }
    _focus_on(slot, order, i);
    return order[size_t(i)];
}

BaseButton* ModalHost::focused() {
    World* w = world();
    // No ring is drawn while the last input came from elsewhere than a pad, though the stored
    // focus stays.
    if (!w || !w->input().gamepad_last_used()) return nullptr;
    return _resolve(_top());
}

void ModalHost::move_focus(Step step) {
    _step_focus(step);
    BaseButton* b = _resolve(_top());
    // A focus moved onto a button scrolled out of its list brings it into view.
    for (Control* c = b ? b->parent_control() : nullptr; c; c = c->parent_control())
        if (auto* area = dynamic_cast<ScrollArea*>(c)) area->reveal(*b);
}

void ModalHost::_step_focus(Step step) {
    Slot& slot = _top();
    std::vector<std::vector<BaseButton*>> rows = focus_rows();
    std::vector<BaseButton*> order = flatten(rows);
    if (order.empty()) return;
    BaseButton* current = _resolve(slot);
    if (!current) {
        _focus_on(slot, order, 0);
        return;
    }
    const int n = int(order.size());
    const int at = slot.focus.index;
    if (step == Step::Left || step == Step::Right) {
        // Wraps around through all rows: of 5 buttons, left from 0 is (0 + 4) % 5 = 4 and right
        // from 4 is 0.
        _focus_on(slot, order, (at + (step == Step::Right ? 1 : n - 1)) % n);
        return;
    }
    // The search has no end test because current is one of the buttons in rows.
    size_t row = 0;
    while (std::find(rows[row].begin(), rows[row].end(), current) == rows[row].end()) ++row;
    const size_t r = rows.size();
    // Up from the top row wraps to the last. With a single row the next row is the same one and
    // the focus stays put, as the current button is nearest to itself.
    const auto& next = rows[(row + (step == Step::Down ? 1 : r - 1)) % r];
    const float x = middle_x(current);
    BaseButton* nearest =
        *std::min_element(next.begin(), next.end(), [x](const BaseButton* a, const BaseButton* b) {
            return std::fabs(middle_x(a) - x) < std::fabs(middle_x(b) - x);
        });
    _focus_on(slot, order, int(std::find(order.begin(), order.end(), nearest) - order.begin()));
}

void ModalHost::press_focused() {
    BaseButton* b = _resolve(_top());
    if (!b) {
        // The first press of a pad under a panel opened otherwise shows where the focus is.
        move_focus(Step::Right);
        return;
    }
    b->press();
}

void ModalHost::draw_layer(Canvas& canvas) {
    UILayer::draw_layer(canvas);
    BaseButton* b = focused();
    if (!b) return;
    Rect r = b->global_rect();
    r.position -= Vec2{FOCUS_RING_GAP, FOCUS_RING_GAP};
    r.size += Vec2{2 * FOCUS_RING_GAP, 2 * FOCUS_RING_GAP};
    // Drawing the layer may have left a transform or a clip that would shift or cut the ring.
    canvas.set_transform(Transform2D{});
    canvas.set_clip(std::nullopt);
    draw_rounded_border(canvas, r, ui_theme::BUTTON_RADIUS + FOCUS_RING_GAP, FOCUS_RING_WIDTH,
                        FOCUS_RING_COLOR);
}

void ModalHost::_process(double delta) {
    UILayer::_process(delta);
    // The panels closed since the last frame are destroyed here, outside their own button and key
    // handlers.
    _retired.clear();
    // Whatever let go of the world while a panel stands, the panel keeps it paused.
    if (_panel.view && !world()->pause_held(_panel.panel->pause_reason()))
        world()->hold_pause(_panel.panel->pause_reason());
}

std::string_view ModalHost::open_name() const {
    return _panel.panel && _panel.view ? _panel.panel->name() : std::string_view();
}

void ModalHost::_build_view(Slot& slot) {
    // Stays empty for a panel that must not close this way. A press beside a dialog closes just
    // the dialog.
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
    // _build_view reads the panel from the slot, and the first focus needs the finished view,
    // which fixes this order.
    slot.panel = std::move(panel);
    slot.focus = {};
    _build_view(slot);
    // Opened from a pad: the focus waits on the first button.
    if (World* w = world(); w && w->input().gamepad_last_used())
        if (std::vector<BaseButton*> order = flatten(focus_rows()); !order.empty()) _focus_on(slot, order, 0);
    _release_touch_controls();
    if (World* w = world()) w->hold_pause(reason);
}

void ModalHost::_hide(Slot& slot, std::string_view reason) {
    if (slot.view) {
        // Removed at once: a panel built next in the same call must not sit beside it.
        remove_child(slot.view).reset();
        slot.view = nullptr;
    }
    // The object may be in the middle of the very call that closes it, so it is parked here and
    // not destroyed.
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

// The panel object, its pause and the stored focus stay; _resolve finds the focus again in the new
// view.
void ModalHost::rebuild() {
    if (!_panel.view) return;
    remove_child(_panel.view).reset();
    _build_view(_panel);
    // The dialog stays above the panel it belongs to.
    rebuild_dialog();
}

// With a panel open the new one is discarded, and the open one closes just when it has the same
// name.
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
    // PAUSE_DIALOG is used whatever the dialog's own pause_reason says, so it matches the release
    // in close_dialog.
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

// A panel in neither slot, such as one already retired, is ignored.
void ModalHost::dismiss(const ModalPanel& panel) {
    if (_dialog.panel.get() == &panel)
        close_dialog();
    else if (_panel.panel.get() == &panel)
        close();
}

bool ModalHost::escape() {
    ModalPanel* top = _dialog.view ? _dialog.panel.get() : _panel.view ? _panel.panel.get() : nullptr;
    if (!top) return false;
    // A panel that closes itself here lives on among the retired to the next frame.
    top->_on_escape(_ctx);
    // True even when the panel chose to stay, as LevelUpPanel does, so Escape counts as handled.
    return true;
}

// An action or touch held as a panel opens would otherwise still count as held under it.
void ModalHost::_release_touch_controls() {
    World* w = world();
    if (!w) return;
    Input& in = w->input();
    for (const char* a : {"move_left", "move_right", "move_up", "move_down", "attack"}) in.action_release(a);
    if (auto* stick = w->first<Joystick>("joystick")) stick->release_touch();
}

}  // namespace eh::game
