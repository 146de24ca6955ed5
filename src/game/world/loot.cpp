#include "game/world/loot.h"

#include "engine/world.h"
#include "game/world/player.h"

namespace eh::game {

Loot::Loot(std::optional<EquipmentItem> item) : Area("Loot"), _given(std::move(item)) {
    // Collected by the player's pickup range, not by contact: the area tests nothing.
    set_collision_layer(0);
    set_collision_mask(0);
    add_shape(CircleShape{RADIUS});
    _sprite = make_child<Sprite>("", "Sprite");
    _sprite->set_scale({ICON_SCALE, ICON_SCALE});
}

void Loot::_ready() {
    set_pause_mode(PauseMode::WhenRunning);
    add_to_group("loot");
    equipment = _given ? *_given : _roll_equipment();
    _sprite->set_texture("assets/" + equipment.slot + ".png");
    _sprite->set_modulate(equipment.color);
}

void Loot::_process(double delta) {
    if (!_time.lying(*this, delta)) return;
    if (auto alpha = _time.fade()) _sprite->set_modulate(equipment.color.with_alpha(*alpha));
    // A full bag leaves the piece here; the same attempt comes again next frame.
    if (Player* player = player_in_reach(*this); player && player->status().add_to_inventory(equipment))
        queue_free();
}

}  // namespace eh::game
