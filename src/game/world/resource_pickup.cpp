/*
 * Shows a drop on the ground, waits until it may be collected, then pays it out to the player. The
 * kind set in setup picks both the picture in _ready and the reward in _collect, so setup has to
 * run before the pickup enters the world. Each frame _time decides whether it still lies there and
 * how far it has faded.
 */
#include "game/world/resource_pickup.h"

#include <cstdio>

#include "engine/world.h"
#include "game/playfield/main.h"
#include "game/rules/game_data.h"
#include "game/world/hud_port.h"
#include "game/world/player.h"

namespace eh::game {

namespace {

struct KindLook {
    std::string_view kind;
    const char* image;
    float scale;
};

constexpr KindLook LOOKS[] = {
    {"gold", "assets/gold.png", 1.0f},      {"wood", "assets/wood.png", 1.5f},
    {"exp", "assets/exp.png", 1.0f},        {"heal", "assets/heal.png", 0.5f},
    {"chest", "assets/treasure.png", 1.5f},
};

}  // namespace

ResourcePickup::ResourcePickup() : Area("ResourcePickup") {
    // Collection goes by the player's pickup range, not by contact, so the area tests nothing.
    set_collision_layer(0);
    set_collision_mask(0);
    add_shape(CircleShape{PICKUP_RADIUS});
    _sprite = make_child<Sprite>("assets/gold.png", "Sprite");
}

void ResourcePickup::setup(std::string t, int64_t v, Color c) {
    pickup_type = std::move(t);
    value = v;
    color = c;
}

void ResourcePickup::_ready() {
    set_pause_mode(PauseMode::WhenRunning);
    _sprite->set_modulate(color);
    // A kind without a row keeps the gold picture given by the constructor, at its default scale.
    for (const KindLook& look : LOOKS) {
        if (look.kind != pickup_type) continue;
        _sprite->set_texture(look.image);
        _sprite->set_scale({look.scale, look.scale});
    }
}

void ResourcePickup::_process(double delta) {
    // The level's chest lies until it is collected.
    if (!_time.lying(*this, delta, pickup_type != "chest")) return;
    // The alpha is applied to the stored colour rather than to the sprite's current one, so the
    // tint survives and the fading does not compound from frame to frame.
    if (auto alpha = _time.fade()) _sprite->set_modulate(color.with_alpha(*alpha));
    if (player_in_reach(*this)) _collect();
}

void ResourcePickup::_collect() {
    PlayerStatus& status = world()->first<Player>("player")->status();
    if (pickup_type == "gold") {
        status.add_gold(value);
    } else if (pickup_type == "wood") {
        status.add_wood(value);
    } else if (pickup_type == "exp") {
        status.gain_exp(value);
    } else if (pickup_type == "heal") {
        // The value is ignored here: the healing is worked out from the player's maximum health.
        status.heal(heal_amount(status.max_health()));
    } else if (pickup_type == "chest") {
        // A chest pays its value in wood, with or without a HUD to announce it, and then reports
        // to Main if there is one.
        status.add_wood(value);
        if (HudPort* hud = find_hud(world())) {
            char text[64];
            std::snprintf(text, sizeof text, "宝箱开启：木材 +%lld", static_cast<long long>(value));
            hud->show_pickup_toast(text);
        }
        if (Main* main = world()->first<Main>("main")) main->on_chest_picked();
    }
    // Unknown kinds are simply gone.
    queue_free();
}

}  // namespace eh::game
