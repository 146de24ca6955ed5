/*
 * Shows each known action with its key cells and turns clicks and key presses into new bindings. A
 * click marks a cell as capturing and rebuilds the view; the host then offers key events to
 * _key_input, which binds, empties or gives up. Changes go to the world's Input first and are then
 * saved from it, and they end in _change, which stores the capture state before the rebuild that
 * draws it. The notice survives rebuilds because it lives in the panel and not in the view.
 */
#include "game/hud/key_settings_panel.h"

#include "engine/canvas.h"
#include "engine/world.h"
#include "game/hud/modal_host.h"
#include "game/hud/panel_kit.h"
#include "game/playfield/main.h"
#include "game/records/controls.h"

namespace eh::game {

namespace {
constexpr Vec2 CELL_MIN{130, 40};
constexpr Vec2 FOOT_BUTTON_MIN{140, 42};
constexpr float LABEL_WIDTH = 110;
constexpr float OTHERS_WIDTH = 100;
constexpr Color CAPTURE_BORDER{1.0f, 0.86f, 0.35f, 1.0f};
constexpr Color CAPTURE_TEXT_COLOR{1.0f, 0.9f, 0.5f, 1.0f};
constexpr Color UNBOUND_COLOR{0.6f, 0.57f, 0.52f, 1.0f};
constexpr Color NOTICE_COLOR{1.0f, 0.75f, 0.45f, 1.0f};
constexpr Color OTHERS_COLOR{0.75f, 0.72f, 0.66f, 1.0f};

// A key cell; the one waiting for a key wears a bright ring.
class KeyCell final : public Button {
public:
    KeyCell(std::string text, bool capturing) : Button(std::move(text)), _capturing(capturing) {}

protected:
    // The ring is drawn after the button itself, so the button's own background cannot cover it.
    void _draw(Canvas& canvas) override {
        Button::_draw(canvas);
        if (_capturing)
            draw_rounded_border(canvas, global_rect(), ui_theme::BUTTON_RADIUS, 3.0f, CAPTURE_BORDER);
    }

private:
    bool _capturing;
};

const char* mouse_name(MouseButton b) {
    switch (b) {
        case MouseButton::Left:
            return "鼠标左键";
        case MouseButton::Middle:
            return "鼠标中键";
        case MouseButton::Right:
            return "鼠标右键";
    }
    return "";
}

// The mouse buttons the action also answers; pads are left out, as their buttons are fixed.
std::string others_text(const Input& input, std::string_view action) {
    // Several buttons are joined by a space, and an action with no mouse binding gives an empty
    // string, which build takes as the sign for a bare cell.
    std::string out;
    for (const Binding& b : input.bindings(action)) {
        if (b.type != Binding::Type::Mouse) continue;
        if (!out.empty()) out += " ";
        out += mouse_name(b.button);
    }
    return out;
}

const char* label_of(std::string_view action) {
    const ActionDefault* a = find_default_action(action);
    return a ? a->label : "";
}

Settings* settings_of(const PanelContext& ctx) {
    Main* m = ctx.main();
    return m ? m->settings() : nullptr;
}

void save(const PanelContext& ctx, const std::vector<std::string>& actions) {
    // Settings come from Main, and PanelContext::main gives null without a world, so ctx.world
    // needs no test of its own here. With no Settings the change still holds in Input but is not
    // stored.
    if (Settings* s = settings_of(ctx)) save_keys(*s, ctx.world->input(), actions);
}
}  // namespace

void KeySettingsPanel::_go_back(PanelContext& ctx) {
    // _back builds the next panel while this one is still open; switch_to then closes this one,
    // which the host keeps alive until its next frame.
    if (_back)
        ctx.host->switch_to(_back());
    else
        ctx.host->close();
}

std::unique_ptr<Control> KeySettingsPanel::build(PanelContext& ctx) {
    VBox* column = nullptr;
    auto panel = _make_panel_box(TITLE, column);
    // A row is the label, KEY_CELLS key cells and the mouse column, which makes KEY_CELLS + 2.
    // Every action listed must add exactly that many children, or the rows after it shift
    // sideways.
    auto grid = std::make_unique<Grid>(KEY_CELLS + 2);
    grid->set_separation(10, 6);
    const Input* input = ctx.world ? &ctx.world->input() : nullptr;
    for (const ActionDefault& a : default_actions()) {
        if (!input || !input->has_action(a.name)) continue;
        auto label = std::make_unique<Label>(a.label);
        label->set_custom_minimum_size({LABEL_WIDTH, 0});
        grid->add(std::move(label));
        const std::vector<Key> keys = action_keys(*input, a.name);
        for (std::size_t i = 0; i < KEY_CELLS; ++i) {
            const Cell cell{a.name, i};
            const bool capturing = _capturing == cell;
            // An action with one key shows it in cell 0 and the unbound text in cell 1.
            std::string text = capturing         ? CAPTURE_TEXT
                               : i < keys.size() ? std::string(key_name(keys[i]))
                                                 : UNBOUND_TEXT;
            auto button = std::make_unique<KeyCell>(std::move(text), capturing);
            button->set_name(CELL_PREFIX + cell.action + "_" + std::to_string(i));
            button->set_custom_minimum_size(CELL_MIN);
            if (capturing)
                button->set_text_color(CAPTURE_TEXT_COLOR);
            else if (i >= keys.size())
                button->set_text_color(UNBOUND_COLOR);
            // A second click on the waiting cell gives up, like Escape.
            button->on_pressed = [this, &ctx, cell, capturing] {
                _change(ctx, capturing ? std::nullopt : std::optional<Cell>(cell));
            };
            grid->add(std::move(button));
        }
        // A bare cell where there is nothing else, so the panel lists no empty line.
        const std::string others = others_text(*input, a.name);
        std::unique_ptr<Control> last =
            others.empty() ? std::make_unique<Control>() : std::make_unique<Label>(others, 15, OTHERS_COLOR);
        last->set_custom_minimum_size({OTHERS_WIDTH, 0});
        last->set_mouse_filter(MouseFilter::Ignore);
        grid->add(std::move(last));
    }
    auto centre = std::make_unique<CenterContainer>();
    centre->add(std::move(grid));
    column->add(std::move(centre));
    Label* notice = centred_line(column, _notice, 16, NOTICE_COLOR);
    notice->set_name("Notice");
    auto foot = std::make_unique<HBox>();
    foot->set_separation(16);
    foot->set_h_size_flag(SizeFlag::Center);
    auto restore = std::make_unique<Button>(RESTORE_TEXT);
    restore->set_custom_minimum_size(FOOT_BUTTON_MIN);
    restore->on_pressed = [this, &ctx] { _restore_defaults(ctx); };
    foot->add(std::move(restore));
    auto back = std::make_unique<Button>(BACK_TEXT);
    back->set_custom_minimum_size(FOOT_BUTTON_MIN);
    back->on_pressed = [this, &ctx] { _go_back(ctx); };
    foot->add(std::move(back));
    column->add(std::move(foot));
    return panel;
}

bool KeySettingsPanel::_key_input(PanelContext& ctx, const KeyEvent& ev) {
    // Checked before the capture state: the press that ended the capture has already cleared it,
    // and without this the matching release would reach the game.
    if (!ev.pressed && _swallow_release == ev.key) {
        _swallow_release.reset();
        return true;
    }
    if (!_capturing) return false;
    // Held keys repeat and other keys let go: only a fresh press decides, and nothing else passes.
    if (!ev.pressed || ev.echo) return true;
    // Remembered before acting on the key, for Escape, Delete and Backspace as much as for a key
    // that gets bound.
    _swallow_release = ev.key;
    if (ev.key == Key::Escape)
        _change(ctx, std::nullopt);
    else if (ev.key == Key::Delete || ev.key == Key::Backspace)
        _unbind(ctx);
    else
        _bind(ctx, ev.key);
    return true;
}

void KeySettingsPanel::_change(PanelContext& ctx, std::optional<Cell> capturing) {
    _capturing = std::move(capturing);
    ctx.host->rebuild();
}

void KeySettingsPanel::_bind(PanelContext& ctx, Key key) {
    // An unknown key is ignored and the cell goes on waiting.
    if (!_capturing || key == Key::Unknown) return;
    Input& input = ctx.world->input();
    const Cell cell = *_capturing;
    // bind_key reports the actions that lost the key; each gets a sentence in the notice, and they
    // are saved together with the action that gained it, so that no stale binding is stored for
    // them.
    std::vector<std::string> changed = bind_key(input, cell.action, cell.index, key);
    _notice.clear();
    for (const std::string& loser : changed) {
        if (!_notice.empty()) _notice += "  ";
        _notice +=
            std::string(key_name(key)) + " 已从“" + label_of(loser) + "”改到“" + label_of(cell.action) + "”";
    }
    changed.push_back(cell.action);
    save(ctx, changed);
    _change(ctx, std::nullopt);
}

void KeySettingsPanel::_unbind(PanelContext& ctx) {
    if (!_capturing) return;
    unbind_key(ctx.world->input(), _capturing->action, _capturing->index);
    _notice.clear();
    save(ctx, {_capturing->action});
    _change(ctx, std::nullopt);
}

void KeySettingsPanel::_restore_defaults(PanelContext& ctx) {
    Input& input = ctx.world->input();
    restore_default_keys(input);
    // Actions that Input does not know are left out, as they are in build.
    std::vector<std::string> all;
    for (const ActionDefault& a : default_actions())
        if (input.has_action(a.name)) all.push_back(a.name);
    save(ctx, all);
    _notice.clear();
    _change(ctx, std::nullopt);
}

}  // namespace eh::game
