#pragma once
// "按键设置" of the pause menu. For now only the way back: "返回" (and Escape) go back to the menu.

#include "game/hud/modal_panel.h"

namespace eh::game {

class KeySettingsPanel final : public ModalPanel {
public:
    static constexpr std::string_view NAME = "KeySettingsPanel";
    static constexpr const char* TITLE = "按键设置";
    static constexpr const char* BACK_TEXT = "返回";

    std::string_view name() const override { return NAME; }
    std::unique_ptr<Control> build(PanelContext& ctx) override;
    void _on_escape(PanelContext& ctx) override { _back_to_pause(ctx); }
    static void _back_to_pause(PanelContext& ctx);
};

}  // namespace eh::game
