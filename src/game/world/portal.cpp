#include "game/world/portal.h"

namespace eh::game {

Portal::Portal() : Node2D("Portal") {
    _sprite = make_child<Sprite>(IMAGE, "Sprite");
    _sprite->set_scale({SPRITE_SCALE, SPRITE_SCALE});
    set_z_index(Z_INDEX);
}

void Portal::_ready() {
    add_to_group("portal");
}

}  // namespace eh::game
