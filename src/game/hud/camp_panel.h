#pragma once
// The camp's panel: its level and health, repair and upgrade for wood, and the way to the towers.

#include "game/hud/modal_panel.h"

namespace eh::game {

class CampPanel final : public ModalPanel {
public:
    static constexpr std::string_view NAME = "CampPanel";
    static constexpr const char* REPAIR_BUTTON = "RepairButton";
    static constexpr const char* UPGRADE_BUTTON = "UpgradeButton";
    static constexpr const char* TOWER_LIST_BUTTON = "TowerListButton";
    std::string_view name() const override { return NAME; }
    std::unique_ptr<Control> build(PanelContext& ctx) override;

    static void _on_repair_camp(PanelContext& ctx);
    static void _on_upgrade_camp(PanelContext& ctx);
};

}  // namespace eh::game
