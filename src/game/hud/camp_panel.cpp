/*
 * Builds the camp's box from the camp and the player's wood as they stand at that moment, and
 * handles its repair and upgrade presses. Texts and enabled states are worked out once per build,
 * so a handler whose action succeeds asks the host to rebuild, which brings the new numbers on
 * screen.
 */
#include "game/hud/camp_panel.h"

#include "engine/world.h"
#include "game/hud/modal_host.h"
#include "game/hud/panel_kit.h"
#include "game/hud/tower_list_panel.h"
#include "game/records/player_status.h"
#include "game/rules/text_format.h"
#include "game/world/camp.h"

namespace eh::game {

namespace {
constexpr Vec2 BUTTON_MIN{400, 42};
}

std::unique_ptr<Control> CampPanel::build(PanelContext& ctx) {
    // With no world or camp the box is still built, only with an empty status line.
    Camp* camp = ctx.world ? ctx.world->first<Camp>("camp") : nullptr;
    const PlayerStatus* s = ctx.status();
    int64_t wood = s ? s->wood() : 0;
    VBox* column = nullptr;
    auto panel = _make_panel_box("营地", column);
    Label* line = centred_line(
        column,
        camp ? format_text("营地 Lv.%lld  血量 %lld/%lld", camp->level, camp->health, camp->max_health) : "");
    line->set_name("CampLine");

    Button* repair =
        centred_button(column, format_text("修复（消耗 1 木材回 %lld 血）", CAMP_REPAIR_PER_WOOD), BUTTON_MIN,
                       [&ctx] { _on_repair_camp(ctx); });
    repair->set_name(REPAIR_BUTTON);
    repair->set_disabled(wood <= 0);

    Button* upgrade = nullptr;
    if (camp && camp->level < CAMP_MAX_LEVEL) {
        // The cost goes by the present level, the health shown by the next: at level 1 the text
        // reads 1 → 2 with level 2's maximum health.
        int64_t cost = camp_upgrade_cost(camp->level);
        upgrade = centred_button(column,
                                 format_text("升级（Lv.%lld → %lld，消耗 %lld 木材，血量 %lld）", camp->level,
                                             camp->level + 1, cost, camp_max_health(camp->level + 1)),
                                 BUTTON_MIN, [&ctx] { _on_upgrade_camp(ctx); });
        // Wood equal to the cost is enough: for a cost of 10, 10 enables the button and 9 does
        // not.
        upgrade->set_disabled(wood < cost);
    } else {
        upgrade = centred_button(column, "已满级", BUTTON_MIN, {});
        upgrade->set_disabled(true);
    }
    // Named after the branch, so either button is found under the same name.
    upgrade->set_name(UPGRADE_BUTTON);

    centred_button(column, "升级箭塔", BUTTON_MIN, [&ctx] {
        ctx.host->switch_to(std::make_unique<TowerListPanel>());
    })->set_name(TOWER_LIST_BUTTON);
    for (const char* later : {"强化装备（开发中）", "购买道具（开发中）"})
        centred_button(column, later, BUTTON_MIN, {})->set_disabled(true);
    centred_button(column, CLOSE_TEXT, BUTTON_MIN, [&ctx] { ctx.host->close(); })->set_name("CloseButton");
    return panel;
}

void CampPanel::_on_repair_camp(PanelContext& ctx) {
    if (ctx.repair_camp()) ctx.host->rebuild();
}

void CampPanel::_on_upgrade_camp(PanelContext& ctx) {
    Camp* camp = ctx.world ? ctx.world->first<Camp>("camp") : nullptr;
    if (camp && camp->upgrade()) ctx.host->rebuild();
}

}  // namespace eh::game
