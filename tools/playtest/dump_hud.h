#pragma once
// The runner's JSON picture of the HUD: what is on screen and what can be pressed.

#include <nlohmann/json.hpp>

#include "engine/world.h"

namespace eh::playtest {

// Null when the playfield has no HUD.
nlohmann::json dump_hud(const World& world);

}  // namespace eh::playtest
