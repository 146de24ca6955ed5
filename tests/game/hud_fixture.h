#pragma once
// The real playfield with the real HUD, quiet (no waves), stepped frame by frame.

#include <string>
#include <vector>

#include "engine/ui_testing.h"
#include "game/hud.h"
#include "game/hud_widgets.h"
#include "playfield_fixture.h"

namespace eh::game::testing {

// Stands in for a portal image: a point in the group "portal".
class PortalMark : public Node2D {
public:
    void _ready() override { add_to_group("portal"); }
};

class HudTest : public PlayfieldTest {
protected:
    // The composed playfield with its real HUD, after the first frame (the player has linked).
    Hud* start_hud() {
        auto* m = static_cast<Main*>(world.set_root(make_playfield(data_dir, true)));
        m->_stop_spawning = true;
        frames(1);
        real = world.first<Hud>("hud");
        return real;
    }
    const HudWidgets& w() const { return real->widgets(); }
    Control* panel() const { return real->open_panel(); }
    std::string panel_name() const { return panel() ? panel()->name() : std::string(); }
    Button* button_in(Node* root, const std::string& text) const {
        return dynamic_cast<Button*>(find_control_by_text(root, text));
    }
    // Every visible button of the open panel, in tree order.
    std::vector<Button*> panel_buttons() const {
        std::vector<Button*> out;
        for (Button* b : find_buttons(panel()))
            if (b->is_visible_in_tree()) out.push_back(b);
        return out;
    }
    bool click(Control* c) { return click_control(world, c); }

    Hud* real = nullptr;
};

}  // namespace eh::game::testing
