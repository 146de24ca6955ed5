/*
 * Finds the status display through its group; a null world simply yields no display.
 */
#include "game/world/hud_port.h"

#include "engine/world.h"

namespace eh::game {

HudPort* find_hud(const World* world) {
    return world ? world->first<HudPort>("hud") : nullptr;
}

}  // namespace eh::game
