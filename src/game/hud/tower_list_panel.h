#pragma once
// Every tower at a glance, in the order they were built; a line leads to that tower's panel.

#include "game/hud/modal_panel.h"

namespace eh::game {

class Tower;

class TowerListPanel final : public ModalPanel {
public:
    static constexpr std::string_view NAME = "TowerListPanel";
    // A tower's line is named this and the tower's index in build order.
    static constexpr const char* TOWER_LINE_PREFIX = "Tower_";
    std::string_view name() const override { return NAME; }
    std::unique_ptr<Control> build(PanelContext& ctx) override;

    static void _on_tower_list_clicked(PanelContext& ctx, Tower& tower);
};

}  // namespace eh::game
