#pragma once
// The build panel: the wood at hand and the button that starts placing an arrow tower.

#include "game/hud/modal_panel.h"

namespace eh::game {

class BuildPanel final : public ModalPanel {
public:
    static constexpr std::string_view NAME = "BuildPanel";
    static constexpr const char* BUILD_TOWER_BUTTON = "BuildTowerButton";
    std::string_view name() const override { return NAME; }
    std::unique_ptr<Control> build(PanelContext& ctx) override;

    static void _on_build_tower(PanelContext& ctx);
};

}  // namespace eh::game
