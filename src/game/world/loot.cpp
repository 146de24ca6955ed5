#include "game/world/loot.h"

#include <cmath>

#include "engine/timer.h"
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
    if (is_queued_for_deletion()) return;
    if (_pickup_delay > 0) {
        _pickup_delay = count_down(_pickup_delay, delta);
        return;
    }
    _lifetime = count_down(_lifetime, delta);
    if (_lifetime <= 0) {
        queue_free();
        return;
    }
    if (_lifetime < 1.0) _sprite->set_modulate(equipment.color.with_alpha(float(_lifetime)));
    Player* player = world()->first<Player>("player");
    if (!player) return;
    Vec2 d = player->global_position() - global_position();
    // A full bag leaves the piece here; the same attempt comes again next frame.
    if (std::hypot(double(d.x), double(d.y)) < player->status().pickup_range() &&
        player->status().add_to_inventory(equipment))
        queue_free();
}

}  // namespace eh::game
