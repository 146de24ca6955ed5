#include "game/world/main_weapon_drop.h"

#include "engine/sprite.h"
#include "engine/world.h"
#include "game/records/status_notices.h"
#include "game/world/hud_port.h"
#include "game/world/player.h"

namespace eh::game {

MainWeaponDrop::MainWeaponDrop() : Node2D("MainWeaponDrop") {
    _sprite = make_child<Sprite>(IMAGE, "Sprite");
}

void MainWeaponDrop::_ready() {
    set_pause_mode(PauseMode::WhenRunning);
    add_to_group("loot");
    Color tint = PLAIN_TINT;
    float scale = 1.0f;
    if (is_gem()) {
        tint = GEM_COLOR;
        scale = GEM_SCALE;
    } else if (std::get<MainWeapon>(item).dark) {
        tint = DARK_WEAPON_COLOR;
        scale = DARK_SCALE;
    }
    _sprite->set_modulate(tint);
    _sprite->set_scale({scale, scale});
}

void MainWeaponDrop::_process(double delta) {
    if (!_time.lying(*this, delta)) return;
    if (auto alpha = _time.fade()) set_modulate(colors::WHITE.with_alpha(*alpha));
    Player* player = player_in_reach(*this);
    if (!player) {
        _refusal_told = false;
        return;
    }
    // A full bag leaves it here; the same attempt comes again next frame, and the player hears
    // why once each time they step onto it.
    PlayerStatus& status = player->status();
    bool taken =
        is_gem() ? status.add_gem(std::get<Gem>(item)) : status.add_main_weapon(std::get<MainWeapon>(item));
    if (taken) {
        queue_free();
        return;
    }
    // Only a full bag is worth telling; a record no bag takes stays without a word.
    if (_refusal_told || !(is_gem() ? status.is_gem_bag_full() : status.is_bag_full())) return;
    _refusal_told = true;
    if (HudPort* h = player->hud())
        h->show_pickup_toast(is_gem() ? GEM_BAG_FULL_NOTICE : BAG_FULL_NOTICE, REFUSED_COLOR);
}

}  // namespace eh::game
