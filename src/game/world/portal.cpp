/*
 * Builds the portal's picture, plain or golden, and puts the node in the "portal" group on entry.
 */
#include "game/world/portal.h"

namespace eh::game {

Portal::Portal(bool golden) : Node2D("Portal"), _golden(golden) {
    _sprite = make_child<Sprite>(golden ? GOLDEN_IMAGE : IMAGE, "Sprite");
    _sprite->set_scale({SPRITE_SCALE, SPRITE_SCALE});
    set_z_index(Z_INDEX);
}

void Portal::_ready() {
    add_to_group("portal");
}

}  // namespace eh::game
