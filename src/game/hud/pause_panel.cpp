/*
 * Builds the pause menu and carries out its choices through the modal host and the playfield's
 * desktop switches. Button handlers capture the context and not the panel, and look the playfield
 * up again when they run. Resume closes the menu, keys and display replace it with another panel,
 * and restart and quit put a confirming dialog above it. The window button is kept current by a
 * small child node as well as by a rebuild.
 */
#include "game/hud/pause_panel.h"

#include <memory>

#include "game/hud/confirm_dialog.h"
#include "game/hud/display_panel.h"
#include "game/hud/key_settings_panel.h"
#include "game/hud/modal_host.h"
#include "game/hud/panel_kit.h"
#include "game/playfield/main.h"

namespace eh::game {

// The pointer leads into the playfield's own options, so it is fetched anew for each use and not
// kept.
const DesktopControl* PausePanel::desktop(const PanelContext& ctx) {
    Main* m = ctx.main();
    return m ? &m->options().desktop : nullptr;
}

namespace {

// F11 switches the window behind the open menu: the button's name follows it every frame.
class FullscreenLabel final : public Node {
public:
    // The node is added as a child of the very button it refers to, so the reference lasts as long
    // as the node does.
    FullscreenLabel(Button& button, PanelContext& ctx) : _button(button), _ctx(ctx) {}

protected:
    void _process(double) override {
        // Looked up each frame, as the menu may outlive the playfield that built it.
        if (const DesktopControl* d = PausePanel::desktop(_ctx))
            _button.set_text(PausePanel::fullscreen_text(*d));
    }

private:
    Button& _button;
    PanelContext& _ctx;
};

}  // namespace

const char* PausePanel::fullscreen_text(const DesktopControl& d) {
    // The query is optional. When it is unset the window counts as not full screen, and the button
    // offers full screen.
    return d.is_fullscreen && d.is_fullscreen() ? WINDOWED_TEXT : FULLSCREEN_TEXT;
}

Button* PausePanel::_add_fullscreen_button(VBox* column, PanelContext& ctx) {
    const DesktopControl* d = desktop(ctx);
    Button* b = centred_button(column, d ? fullscreen_text(*d) : FULLSCREEN_TEXT, BUTTON_MIN,
                               [&ctx] { _on_fullscreen(ctx); });
    b->set_name("FullscreenButton");
    // Decided once per build, unlike the text, which follows the window each frame. A rebuild
    // decides it again.
    b->set_disabled(!d || !d->toggle_fullscreen);
    b->add_child(std::make_unique<FullscreenLabel>(*b, ctx));
    return b;
}

void PausePanel::_on_fullscreen(PanelContext& ctx) {
    const DesktopControl* d = desktop(ctx);
    // Checked again at the press, because the playfield or its switch may have changed since the
    // button was built.
    if (!d || !d->toggle_fullscreen) return;
    d->toggle_fullscreen();
    // The button names the other state now.
    ctx.host->rebuild();
}

void PausePanel::_ask_restart(PanelContext& ctx) {
    // The menu stays open beneath the question, so cancelling can fall back to it. A yes goes to
    // restart_run, which closes the open panel itself.
    ctx.host->open_dialog(std::make_unique<ConfirmDialog>(RESTART_QUESTION, [&ctx] { ctx.restart_run(); }));
}

void PausePanel::_ask_quit(PanelContext& ctx) {
    ctx.host->open_dialog(std::make_unique<ConfirmDialog>(QUIT_QUESTION, [&ctx] {
        // The dialog goes first, so it is gone even when there is no quit switch to call.
        ctx.host->close_dialog();
        // Looked up again: the answer may come long after the menu was built.
        if (const DesktopControl* d = desktop(ctx); d && d->quit) d->quit();
    }));
}

std::unique_ptr<Control> PausePanel::build(PanelContext& ctx) {
    VBox* column = nullptr;
    auto panel = _make_panel_box(TITLE, column);
    centred_button(column, RESUME_TEXT, BUTTON_MIN, [&ctx] { ctx.host->close(); })->set_name("ResumeButton");
    centred_button(column, KEYS_TEXT, BUTTON_MIN, [&ctx] {
        // The key settings receive a factory and not this panel, because the switch replaces this
        // one. Each call of the factory makes a fresh menu.
        ctx.host->switch_to(
            std::make_unique<KeySettingsPanel>([] { return std::make_unique<PausePanel>(); }));
    })->set_name("KeysButton");
    centred_button(column, DISPLAY_TEXT, BUTTON_MIN, [&ctx] {
        ctx.host->switch_to(std::make_unique<DisplayPanel>());
    })->set_name("DisplayButton");
    _add_fullscreen_button(column, ctx);
    centred_button(column, RESTART_TEXT, BUTTON_MIN, [&ctx] {
        _ask_restart(ctx);
    })->set_name("RestartButton");
    const DesktopControl* d = desktop(ctx);
    Button* quit = centred_button(column, QUIT_TEXT, BUTTON_MIN, [&ctx] { _ask_quit(ctx); });
    quit->set_name("QuitButton");
    quit->set_disabled(!d || !d->quit);
    return panel;
}

}  // namespace eh::game
