#pragma once
// The portal's panel: the destinations the playfield's state allows at the moment it opens.

#include "game/hud/modal_panel.h"
#include "game/hud/panel_kit.h"

namespace eh::game {

class PortalPanel final : public ModalPanel {
public:
    static constexpr std::string_view NAME = "PortalPanel";
    static constexpr const char* HOME_TITLE = "异界冒险";
    static constexpr const char* HOME_BOTH_TITLE = "异界冒险（可选关）";
    static constexpr const char* LEVEL2_TITLE = "异界第二关";
    static constexpr const char* ABROAD_TITLE = "异界";
    static constexpr const char* LEVEL1_TEXT = "进入第一关";
    static constexpr const char* LEVEL2_TEXT = "进入第二关";
    static constexpr const char* RETURN_TEXT = "回营地";
    static constexpr const char* CANCEL_TEXT = game::CANCEL_TEXT;
    static constexpr const char* DROPS_WARNING = "地上还有未拾取的掉落，进入第二关后将消失";
    static constexpr const char* DROPS_WARNING_NAME = "DropsWarning";

    std::string_view name() const override { return NAME; }
    std::unique_ptr<Control> build(PanelContext& ctx) override;

    // Each closes the panel first, then starts the journey.
    static void _portal_to_level1(PanelContext& ctx);
    static void _portal_to_level2(PanelContext& ctx);
    static void _portal_to_level2_from_level1(PanelContext& ctx);
    static void _portal_to_camp(PanelContext& ctx);
};

}  // namespace eh::game
