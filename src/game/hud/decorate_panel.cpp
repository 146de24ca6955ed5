#include "game/hud/decorate_panel.h"

#include "game/hud/modal_host.h"
#include "game/hud/panel_kit.h"
#include "game/playfield/main.h"

namespace eh::game {

namespace {
constexpr Vec2 BUTTON_MIN{240, 42};
}  // namespace

std::unique_ptr<Control> DecoratePanel::build(PanelContext& ctx) {
    VBox* column = nullptr;
    auto panel = _make_panel_box(TITLE, column);
    for (const Choice& c : CHOICES)
        centred_button(column, c.text, BUTTON_MIN, [&ctx, target = c.target] {
            _on_start_move(ctx, target);
        })->set_name(c.name);
    centred_button(column, CLOSE_TEXT, BUTTON_MIN, [&ctx] { ctx.host->close(); });
    return panel;
}

void DecoratePanel::_on_start_move(PanelContext& ctx, const char* target) {
    // A press that comes after the panel closed starts nothing.
    if (!ctx.host->close_if(NAME)) return;
    if (Main* m = ctx.main()) m->start_decorate_mode(target);
}

}  // namespace eh::game
