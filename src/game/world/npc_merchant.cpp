/*
 * Shows the merchant as an idle animation and puts it in the group "merchant" for lookup. The
 * constructor makes the sprite, and _ready gives it its frames before starting "idle".
 */
#include "game/world/npc_merchant.h"

namespace eh::game {

NpcMerchant::NpcMerchant() : Node2D("NpcMerchant") {
    _sprite = make_child<AnimatedSprite>("AnimatedSprite");
    _sprite->set_scale({SPRITE_SCALE, SPRITE_SCALE});
    _sprite->set_texture_density(SPRITE_SCALE);  // the frames are stored at their on-screen size
}

void NpcMerchant::_ready() {
    add_to_group("merchant");
    SpriteFrames frames;
    frames.add("idle", SpriteFrames::numbered("assets/npc_merchant/idle_%d.png", 3, 4, true));
    _sprite->set_frames(std::move(frames));
    _sprite->play("idle");
}

}  // namespace eh::game
