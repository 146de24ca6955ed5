#pragma once
// Going home from the other world loses what still lies on its ground: asked before it happens.

#include "game/hud/modal_panel.h"
#include "game/hud/panel_kit.h"

namespace eh::game {

class ReturnConfirmPanel final : public ModalPanel {
public:
    static constexpr std::string_view NAME = "ReturnConfirmPanel";
    static constexpr const char* TITLE = "回营地";
    static constexpr const char* LINE = "地上还有未拾取的掉落，离开后将消失";
    static constexpr const char* CONFIRM_TEXT = "仍然回营地";
    static constexpr const char* CANCEL_TEXT = game::CANCEL_TEXT;

    std::string_view name() const override { return NAME; }
    std::unique_ptr<Control> build(PanelContext& ctx) override;

    // The way home, for the HUD's button and the portal panel alike: with drops still lying it
    // opens this panel (nothing while another stands), else the journey starts at once.
    static void _request_return(PanelContext& ctx);
    static void _on_confirm(PanelContext& ctx);
};

}  // namespace eh::game
