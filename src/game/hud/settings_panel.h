#pragma once
// The settings: the switch that hides the movement stick, the way to the key settings, and "关闭".

#include "game/hud/modal_panel.h"

namespace eh {
class CheckButton;
class VBox;
}  // namespace eh

namespace eh::game {

class SettingsPanel final : public ModalPanel {
public:
    static constexpr std::string_view NAME = "SettingsPanel";
    static constexpr const char* HIDE_STICK_TEXT = "隐藏移动摇杆";
    static constexpr const char* KEYS_TEXT = "按键设置";
    std::string_view name() const override { return NAME; }
    std::unique_ptr<Control> build(PanelContext& ctx) override;

    // The stick's setting; false when there is no stick.
    static bool _is_joystick_hidden(const PanelContext& ctx);
    // Nothing happens without a stick.
    static void _on_toggle_hide_joystick(const PanelContext& ctx, bool value);
    // The stick's switch, centred at the end of `column`; also in "声音与显示".
    static CheckButton* _add_hide_joystick_switch(VBox* column, PanelContext& ctx);
};

}  // namespace eh::game
