/*
 * Builds the settings panel and ties its switch to the movement stick found in the world. The
 * stick itself holds the setting: the switch is filled from it when built and read back from it
 * after each toggle. The helpers are static, so another panel can add the same switch to its own
 * column.
 */
#include "game/hud/settings_panel.h"

#include "engine/world.h"
#include "game/hud/key_settings_panel.h"
#include "game/hud/modal_host.h"
#include "game/hud/panel_kit.h"
#include "game/touch/joystick.h"

namespace eh::game {

namespace {
constexpr Vec2 CLOSE_BUTTON_MIN{140, 42};
constexpr Vec2 SWITCH_MIN{240, 42};

Joystick* stick(const PanelContext& ctx) {
    // Looked up on each call, so no pointer to a stick is kept between frames. Callers must expect
    // null.
    return ctx.world ? ctx.world->first<Joystick>("joystick") : nullptr;
}
}  // namespace

bool SettingsPanel::_is_joystick_hidden(const PanelContext& ctx) {
    Joystick* j = stick(ctx);
    return j && j->is_hide_visual();
}

void SettingsPanel::_on_toggle_hide_joystick(const PanelContext& ctx, bool value) {
    if (Joystick* j = stick(ctx)) j->set_hide_visual(value);
}

CheckButton* SettingsPanel::_add_hide_joystick_switch(VBox* column, PanelContext& ctx) {
    auto check = std::make_unique<CheckButton>(HIDE_STICK_TEXT, _is_joystick_hidden(ctx));
    check->set_name("HideJoystick");
    check->set_custom_minimum_size(SWITCH_MIN);
    check->set_h_size_flag(SizeFlag::Center);
    // Taken before the switch moves into the column. The handler that captures it is stored in the
    // switch itself, so the pointer is valid whenever the handler is called by it.
    CheckButton* raw = check.get();
    check->on_toggled = [&ctx, raw](bool value) {
        _on_toggle_hide_joystick(ctx, value);
        // The switch shows what the stick kept, which is not the click's value when that could
        // not be stored, nor anything but off without a stick.
        raw->set_checked(_is_joystick_hidden(ctx));
    };
    column->add(std::move(check));
    return raw;
}

std::unique_ptr<Control> SettingsPanel::build(PanelContext& ctx) {
    VBox* column = nullptr;
    auto panel = _make_panel_box("设置", column);
    _add_hide_joystick_switch(column, ctx);
    centred_button(column, KEYS_TEXT, SWITCH_MIN, [&ctx] {
        // The factory makes a new settings panel for the way back, as this one is replaced by the
        // switch.
        ctx.host->switch_to(
            std::make_unique<KeySettingsPanel>([] { return std::make_unique<SettingsPanel>(); }));
    });
    centred_button(column, CLOSE_TEXT, CLOSE_BUTTON_MIN, [&ctx] { ctx.host->close(); });
    return panel;
}

}  // namespace eh::game
