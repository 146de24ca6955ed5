#pragma once
// The home world is safe: after this message the portal to the other world stands by the camp.

#include "game/hud/modal_panel.h"
#include "game/rules/game_data.h"

namespace eh::game {

class VictoryPanel final : public ModalPanel {
public:
    static constexpr std::string_view NAME = "VictoryPanel";
    static constexpr const char* TITLE = "哦，你成功守住了家园";
    static constexpr const char* LINE = "是时候去异界冒险了";
    static constexpr const char* CONTINUE_TEXT = "继续";
    static constexpr Color TITLE_COLOR{1.0f, 0.85f, 0.4f};

    std::string_view name() const override { return NAME; }
    std::unique_ptr<Control> build(PanelContext& ctx) override;
    // "继续" places the portal: leaving any other way would lose it.
    void _on_escape(PanelContext&) override {}

    // The only way out: closes the panel and only then places the portal, once.
    static void _close_victory(PanelContext& ctx);
};

}  // namespace eh::game
