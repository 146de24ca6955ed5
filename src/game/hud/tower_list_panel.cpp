/*
 * Lists the towers found in the world's "towers" group, with a button for each. A tower below the
 * top level gets a line that switches the host to its TowerPanel, where the upgrade is paid; a
 * tower at the top level gets a disabled line. Nothing is changed from here.
 */
#include "game/hud/tower_list_panel.h"

#include "engine/world.h"
#include "game/hud/modal_host.h"
#include "game/hud/panel_kit.h"
#include "game/hud/tower_panel.h"
#include "game/rules/text_format.h"
#include "game/world/tower.h"

namespace eh::game {

namespace {
constexpr Vec2 BUTTON_MIN{360, 42};
}

std::unique_ptr<Control> TowerListPanel::build(PanelContext& ctx) {
    VBox* column = nullptr;
    auto panel = _make_panel_box("升级箭塔", column);
    const std::vector<Node*> towers = ctx.world ? ctx.world->group("towers") : std::vector<Node*>{};
    if (towers.empty()) centred_line(column, "还没有建造箭塔")->set_name("EmptyLine");
    int index = 0;
    for (Node* n : towers) {
        // A node of the group that is not a Tower is passed over and uses up no index.
        auto* t = dynamic_cast<Tower*>(n);
        if (!t) continue;
        Button* line = nullptr;
        if (t->level < TOWER_MAX_LEVEL) {
            // Enabled whatever the wood: the tower's own panel says whether it can be paid.
            line = centred_button(column,
                                  format_text("箭塔 Lv.%lld（伤害 %lld）→ 升级 %lld 木材", t->level,
                                              t->damage, tower_upgrade_cost(t->level)),
                                  BUTTON_MIN, [&ctx, id = t->id()] {
                                      // The line keeps the tower's id instead of a pointer, so if
                                      // the tower is gone by the time of the click, the lookup
                                      // gives null and nothing happens.
                                      if (auto* tower = ctx.world->find<Tower>(id))
                                          _on_tower_list_clicked(ctx, *tower);
                                  });
        } else {
            line = centred_button(column, format_text("箭塔 Lv.%lld（伤害 %lld）已满级", t->level, t->damage),
                                  BUTTON_MIN, {});
            line->set_disabled(true);
        }
        // Counts lines made, not nodes seen: if the second of three nodes is skipped, the third
        // becomes Tower_1.
        line->set_name(TOWER_LINE_PREFIX + std::to_string(index++));
    }
    centred_button(column, CLOSE_TEXT, BUTTON_MIN, [&ctx] { ctx.host->close(); })->set_name("CloseButton");
    return panel;
}

void TowerListPanel::_on_tower_list_clicked(PanelContext& ctx, Tower& tower) {
    ctx.host->switch_to(std::make_unique<TowerPanel>(tower.id()));
}

}  // namespace eh::game
