#pragma once
// Something lying on the ground that the player collects by walking near it.

#include <string>

#include "engine/physics_nodes.h"
#include "engine/sprite.h"
#include "game/world/ground_time.h"

namespace eh::game {

class ResourcePickup : public Area {
public:
    static constexpr double PICKUP_DELAY = 0.4;
    static constexpr double LIFETIME = 30.0;
    static constexpr Color WOOD_TINT{0.62f, 0.45f, 0.28f};
    static constexpr float PICKUP_RADIUS = 12.0f;

    ResourcePickup();

    std::string pickup_type = "gold";
    int64_t value = 1;
    Color color = colors::WHITE;

    // Called by the creator before the pickup enters the world.
    void setup(std::string t, int64_t v, Color c);
    void _ready() override;
    void _process(double delta) override;

    Sprite* sprite() const { return _sprite; }
    // The grace before it can be collected, then the time it lies there once collectable.
    double pickup_delay() const { return _time.pickup_delay(); }
    double lifetime() const { return _time.lifetime(); }

private:
    void _collect();
    GroundTime _time{PICKUP_DELAY, LIFETIME};
    Sprite* _sprite = nullptr;
};

}  // namespace eh::game
