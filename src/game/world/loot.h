#pragma once
// A piece of armour lying where an enemy fell, until the player walks over it or its time is up.

#include <optional>

#include "engine/physics_nodes.h"
#include "engine/sprite.h"
#include "game/rules/game_data.h"
#include "game/world/ground_time.h"

namespace eh::game {

class Loot : public Area {
public:
    static constexpr double PICKUP_DELAY = 0.5;
    static constexpr double LIFETIME = 30.0;
    static constexpr float RADIUS = 14.0f;
    static constexpr float ICON_SCALE = 0.7f;

    // Rolls its own piece on entering the world; a piece given here (a scripted scene) is kept instead.
    explicit Loot(std::optional<EquipmentItem> item = std::nullopt);

    EquipmentItem equipment;

    void _ready() override;
    void _process(double delta) override;

    Sprite* sprite() const { return _sprite; }
    // The grace before it can be collected, then the time it lies there once collectable.
    double pickup_delay() const { return _time.pickup_delay(); }
    double lifetime() const { return _time.lifetime(); }
    double seconds_left() const { return _time.seconds_left(); }

private:
    GroundTime _time{PICKUP_DELAY, LIFETIME};
    std::optional<EquipmentItem> _given;
    Sprite* _sprite = nullptr;
};

}  // namespace eh::game
