#pragma once
// The real playfield with the real HUD, quiet (no waves), stepped frame by frame.

#include <string>
#include <vector>

#include "engine/ui_testing.h"
#include "game/hud/hud.h"
#include "game/hud/hud_widgets.h"
#include "playfield_fixture.h"

namespace eh::game::testing {

// The control named `name` under `root`, `root` included.
inline Control* named(Node* root, const std::string& name) {
    return find_control_by_name(root, name);
}

// Stands in for a portal image: a point in the group "portal".
class PortalMark : public Node2D {
public:
    void _ready() override { add_to_group("portal"); }
};

class HudTest : public PlayfieldTest {
protected:
    // The composed playfield with its real HUD and no waves, after the first frame (the player
    // has linked).
    Hud* start_hud(FieldSetup s = {.waves = false, .frames = 1}) {
        PlayfieldOptions o = options(s);
        o.make_hud = nullptr;
        start_playfield(std::move(o), s.frames);
        real = world.first<Hud>("hud");
        return real;
    }
    const HudWidgets& w() const { return real->widgets(); }
    Control* panel() const { return real->open_panel(); }
    std::string panel_name() const { return std::string(real->open_panel_name()); }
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
