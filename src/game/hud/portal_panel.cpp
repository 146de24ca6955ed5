/*
 * Reads the playfield's state once, turns it into a title and a list of destinations, and makes
 * one button for each. Every journey closes the portal panel before acting and does nothing when
 * that panel is no longer the open one. The playfield is looked up again at the press, since it
 * may have gone after the panel was built.
 */
#include "game/hud/portal_panel.h"

#include <utility>
#include <vector>

#include "game/hud/modal_host.h"
#include "game/hud/panel_kit.h"
#include "game/hud/return_confirm_panel.h"
#include "game/playfield/main.h"

namespace eh::game {

namespace {

constexpr Vec2 BUTTON_MIN{240, 42};

using Journey = void (*)(PanelContext&);

// Closes the portal panel; false when it was not the open one (the press came too late).
bool close_portal(PanelContext& ctx) {
    return ctx.host->close_if(PortalPanel::NAME);
}

}  // namespace

std::unique_ptr<Control> PortalPanel::build(PanelContext& ctx) {
    // Asked once: the rows below follow this one state.
    Main* m = ctx.main();
    // Without a playfield all three flags are false, so the panel falls through to the home title
    // with the first level alone.
    bool abroad = m && m->is_in_other_world();
    bool level2_waiting = m && m->is_other_level2_portal_waiting();
    bool level2_cleared = m && m->is_other_level2_cleared();

    const char* title = HOME_TITLE;
    std::vector<std::pair<const char*, Journey>> destinations;
    // Being abroad is tested first, so a cleared second level matters only at home. There it gives
    // two buttons, level one and level two, where an uncleared one gives just the first.
    if (abroad && level2_waiting) {
        title = LEVEL2_TITLE;
        destinations = {{LEVEL2_TEXT, &_portal_to_level2_from_level1}};
    } else if (abroad) {
        // Only the level-2 portal stands abroad; should another ever be met, it leads home.
        title = ABROAD_TITLE;
        destinations = {{RETURN_TEXT, &_portal_to_camp}};
    } else if (level2_cleared) {
        title = HOME_BOTH_TITLE;
        destinations = {{LEVEL1_TEXT, &_portal_to_level1}, {LEVEL2_TEXT, &_portal_to_level2}};
    } else {
        destinations = {{LEVEL1_TEXT, &_portal_to_level1}};
    }

    VBox* column = nullptr;
    auto panel = _make_panel_box(title, column);
    // The journey is captured by value because the list is local to this build, while the handler
    // runs long after it.
    for (auto [text, journey] : destinations)
        centred_button(column, text, BUTTON_MIN, [&ctx, journey] { journey(ctx); });
    // Being abroad already implies a playfield, so m needs no check of its own here. The warning
    // is left out when nothing lies on the ground.
    if (abroad && level2_waiting && m->drops_left_behind() > 0)
        centred_line(column, DROPS_WARNING, 16, REFUSED_COLOR)->set_name(DROPS_WARNING_NAME);
    centred_button(column, CANCEL_TEXT, BUTTON_MIN, [&ctx] { ctx.host->close(); });
    return panel;
}

void PortalPanel::_portal_to_level1(PanelContext& ctx) {
    if (!close_portal(ctx)) return;
    if (Main* m = ctx.main()) m->enter_other_world(1);
}

void PortalPanel::_portal_to_level2(PanelContext& ctx) {
    if (!close_portal(ctx)) return;
    if (Main* m = ctx.main()) m->enter_other_world(2);
}

void PortalPanel::_portal_to_level2_from_level1(PanelContext& ctx) {
    if (!close_portal(ctx)) return;
    if (Main* m = ctx.main()) m->on_portal_used();
}

void PortalPanel::_portal_to_camp(PanelContext& ctx) {
    // Closing must come first: the request may open the confirmation panel, and the host drops a
    // panel that is opened while another stands.
    if (!close_portal(ctx)) return;
    ReturnConfirmPanel::_request_return(ctx);
}

}  // namespace eh::game
