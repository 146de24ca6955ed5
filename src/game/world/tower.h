#pragma once
// An arrow tower: an obstacle built with wood that shoots bolts at the nearest enemy in range,
// upgraded in three levels from the HUD's tower panel.

#include "engine/physics_nodes.h"
#include "engine/sprite.h"
#include "game/rules/game_data.h"
#include "game/world/flight.h"

namespace eh::game {

class Tower : public StaticBody {
public:
    static constexpr const char* IMAGE_FORMAT = "assets/tower_%lld.png";
    // The images are stored at twice their size, so the scale shows them at their own pixels.
    static constexpr float SPRITE_SCALE = 2.0f;
    static constexpr double FLASH_TIME = 0.12;
    static constexpr Color FIRE_TINT{1.6f, 1.6f, 1.6f};
    // The footing the walkers go around, under the drawn tower.
    static constexpr float FOOT_RADIUS = 22.0f;
    static constexpr Vec2 FOOT_OFFSET{0, 34};
    // The part of the picture a press lands on, around the tower's position.
    static constexpr Rect PICK_RECT{{-30, -54}, {60, 108}};

    Tower();

    int64_t level = 1;
    int64_t damage = tower_damage(1);
    double _attack_timer = 0;
    double _flash = 0;

    void _ready() override;
    void _process(double delta) override;
    bool upgrade();
    // The level's damage and image.
    void set_level(int64_t new_level);
    void _update_sprite();
    // Whether a world point lies on the drawn tower (where a press opens its panel).
    bool contains_point(Vec2 world_pos) const;

    Sprite* sprite() const { return _sprite; }

private:
    Node2D* _find_target() const;
    void _shoot(const Node2D& target);

    Sprite* _sprite = nullptr;
    // Scanned every frame while no enemy is in range.
    GroupHandle _enemies;
};

// A tower's bolt: flies straight, hurts the first enemies it meets and passes everything else.
class TowerProjectile : public Area {
public:
    static constexpr double SPEED = 530.0;
    static constexpr double LIFETIME = 3.0;
    static constexpr float RADIUS = 8.0f;
    // The picture points up-right; this turns it onto the flight direction.
    static constexpr float SPRITE_TURN_DEG = 90.0f - 40.0f;

    TowerProjectile();

    // Called by the tower right after it adds the bolt to the playfield.
    void setup(Vec2 pos, Vec2 dir, int64_t damage);
    void _ready() override;
    void _physics_process(double delta) override;

    // Direction, speed and the seconds it has left.
    const Flight& flight() const { return _flight; }
    int64_t damage() const { return _damage; }

private:
    void _on_body_entered(CollisionObject* body);
    Flight _flight = Flight::for_seconds({}, SPEED, LIFETIME);
    int64_t _damage = 1;
    bool _spent = false;
};

}  // namespace eh::game
