/*
 * Shows one tower and upgrades it. The panel stores the tower's id only, and both build() and the
 * upgrade handler resolve it through target(), so neither holds on to a tower that has gone. A
 * successful upgrade rebuilds the panel with the new level, damage and cost.
 */
#include "game/hud/tower_panel.h"

#include "engine/world.h"
#include "game/hud/modal_host.h"
#include "game/hud/panel_kit.h"
#include "game/hud/tower_list_panel.h"
#include "game/records/player_status.h"
#include "game/rules/text_format.h"
#include "game/world/tower.h"

namespace eh::game {

namespace {
constexpr Vec2 BUTTON_MIN{360, 42};
}

// Null without a world or when the id finds no tower; callers must test it.
Tower* TowerPanel::target(const PanelContext& ctx) const {
    return ctx.world ? ctx.world->find<Tower>(_tower_panel_target) : nullptr;
}

std::unique_ptr<Control> TowerPanel::build(PanelContext& ctx) {
    Tower* t = target(ctx);
    VBox* column = nullptr;
    auto panel = _make_panel_box("箭塔", column);
    // A tower gone with its world leaves only the way back.
    if (t) {
        centred_line(column, format_text("等级 Lv.%lld  伤害 %lld", t->level, t->damage))
            ->set_name("TowerLine");
        Button* upgrade = nullptr;
        // Guards the look ahead too: tower_damage(level + 1) is asked for only while a next level
        // exists.
        if (t->level < TOWER_MAX_LEVEL) {
            int64_t cost = tower_upgrade_cost(t->level);
            const PlayerStatus* s = ctx.status();
            upgrade = centred_button(column,
                                     format_text("升级（消耗 %lld 木材，伤害 %lld → %lld）", cost, t->damage,
                                                 tower_damage(t->level + 1)),
                                     BUTTON_MIN, [this, &ctx] { _on_upgrade_tower(ctx); });
            // Wood equal to the cost is enough: at a cost of 50, 50 enables the button and 49 does
            // not.
            upgrade->set_disabled(!s || s->wood() < cost);
        } else {
            upgrade = centred_button(column, "已满级", BUTTON_MIN, {});
            upgrade->set_disabled(true);
        }
        upgrade->set_name(UPGRADE_BUTTON);
    }
    centred_button(column, "返回箭塔列表", BUTTON_MIN, [&ctx] {
        _back_tower_to_list(ctx);
    })->set_name(BACK_BUTTON);
    return panel;
}

void TowerPanel::_on_upgrade_tower(PanelContext& ctx) {
    Tower* t = target(ctx);
    // A refused upgrade changes nothing on the panel.
    if (t && t->upgrade()) ctx.host->rebuild();
}

void TowerPanel::_back_tower_to_list(PanelContext& ctx) {
    ctx.host->switch_to(std::make_unique<TowerListPanel>());
}

}  // namespace eh::game
