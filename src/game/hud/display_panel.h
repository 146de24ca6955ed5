#pragma once
// "声音与显示" of the pause menu: the window switch and the movement stick's setting; "返回" (and
// Escape) go back to the menu. Sound comes later.

#include "game/hud/modal_panel.h"

namespace eh::game {

class DisplayPanel final : public ModalPanel {
public:
    static constexpr std::string_view NAME = "DisplayPanel";
    static constexpr const char* TITLE = "声音与显示";
    static constexpr const char* BACK_TEXT = "返回";

    std::string_view name() const override { return NAME; }
    std::unique_ptr<Control> build(PanelContext& ctx) override;
    void _on_escape(PanelContext& ctx) override { _back_to_pause(ctx); }
    static void _back_to_pause(PanelContext& ctx);
};

}  // namespace eh::game
