#pragma once
// A fireball: flies straight and burns the first body it touches on its mask.

#include <string>

#include "engine/physics_nodes.h"
#include "engine/sprite.h"
#include "game/world/flight.h"

namespace eh::game {

class Projectile : public Area {
public:
    static constexpr double ENEMY_SPEED = 160.0;
    static constexpr double PLAYER_SIDE_SPEED = 400.0;
    static constexpr double LIFETIME = 4.0;
    static constexpr float RADIUS = 8.0f;
    static constexpr double BURN_FPS = 24.0;

    Projectile();

    // Called by the thrower right after adding the fireball to the playfield.
    void setup(Vec2 pos, Vec2 dir, int64_t damage, bool hit_enemies = false);
    void _ready() override;
    void _physics_process(double delta) override;

    AnimatedSprite* sprite() const { return _sprite; }
    // Direction, speed and the seconds it has left.
    const Flight& flight() const { return _flight; }
    int64_t damage() const { return _damage; }

private:
    void _on_body_entered(CollisionObject* body);
    void _build_animation();
    Flight _flight = Flight::for_seconds({}, ENEMY_SPEED, LIFETIME);
    int64_t _damage = 1;
    AnimatedSprite* _sprite = nullptr;
    std::string _frame_folder = "fireball_enemy";
    bool _set_up = false;
};

}  // namespace eh::game
