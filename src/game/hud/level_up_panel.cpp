/*
 * Rolls a set of buffs once, offers each as a button, and applies the chosen one to the player
 * before closing.
 */
#include "game/hud/level_up_panel.h"

#include "game/hud/modal_host.h"
#include "game/hud/panel_kit.h"
#include "game/records/player_status.h"

namespace eh::game {

namespace {
constexpr Vec2 BUFF_BUTTON_MIN{340, 64};
}

std::unique_ptr<Control> LevelUpPanel::build(PanelContext& ctx) {
    // The roll happens once, so a rebuild of the view shows the same choices again.
    if (!_rolled) {
        _choices = roll_buffs(BUFF_CHOICES);
        _rolled = true;
    }
    VBox* column = nullptr;
    auto panel = _make_panel_box("升级！选择一个增益", column);
    for (const Buff& buff : _choices) {
        Button* b = centred_button(column, buff.name + "\n" + buff.desc, BUFF_BUTTON_MIN,
                                   [this, &ctx, buff] { _on_buff_chosen(ctx, buff); });
        b->set_name("Buff_" + buff.id);
    }
    return panel;
}

void LevelUpPanel::_on_buff_chosen(PanelContext& ctx, const Buff& buff) {
    // Without a player the choice is dropped, yet the panel still closes.
    if (PlayerStatus* s = ctx.status()) s->apply_buff(buff);
    ctx.host->close();
}

}  // namespace eh::game
