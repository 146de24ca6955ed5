#pragma once
// The runner's JSON picture of the running game.

#include <nlohmann/json.hpp>

#include "engine/world.h"

namespace eh::playtest {

nlohmann::json dump_world(const World& world);

}  // namespace eh::playtest
