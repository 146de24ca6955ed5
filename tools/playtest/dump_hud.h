#pragma once
// The runner's JSON picture of the HUD: what is on screen and what can be pressed.

#include <nlohmann/json.hpp>

#include "engine/world.h"

namespace eh {
class Control;
}

namespace eh::playtest {

// A control's rectangle on screen as [x, y, width, height]; null for no control.
nlohmann::json rect_of(const Control* c);

// Null when the playfield has no HUD.
nlohmann::json dump_hud(const World& world);

}  // namespace eh::playtest
