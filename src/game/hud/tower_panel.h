#pragma once
// One tower's panel: its level and damage and the upgrade; left only through the tower list.

#include "engine/node.h"
#include "game/hud/modal_panel.h"

namespace eh::game {

class Tower;

class TowerPanel final : public ModalPanel {
public:
    static constexpr std::string_view NAME = "TowerPanel";
    static constexpr const char* UPGRADE_BUTTON = "UpgradeButton";
    static constexpr const char* BACK_BUTTON = "BackButton";
    explicit TowerPanel(NodeId tower) : _tower_panel_target(tower) {}
    std::string_view name() const override { return NAME; }
    std::unique_ptr<Control> build(PanelContext& ctx) override;

    // The tower shown, while it stands.
    Tower* target(const PanelContext& ctx) const;
    void _on_upgrade_tower(PanelContext& ctx);
    static void _back_tower_to_list(PanelContext& ctx);
    // Its only way out.
    void _on_escape(PanelContext& ctx) override { _back_tower_to_list(ctx); }

private:
    NodeId _tower_panel_target;
};

}  // namespace eh::game
