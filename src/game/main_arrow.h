#pragma once
// One bow arrow: pierces, explodes and splits as its weapon says.

#include "engine/physics_nodes.h"
#include "engine/sprite.h"

namespace eh::game {

class MainArrow : public Area {
public:
    static constexpr double SPEED = 620.0;
    static constexpr double LIFETIME = 2.0;

    MainArrow();

    Vec2 direction;
    double speed = SPEED;
    int64_t damage = 1;
    double lifetime = LIFETIME;
    double explode_radius = 0.0;
    int64_t split_count = 0;
    int64_t pierce_left = 0;

    // Called right after the arrow is added to the playfield.
    void setup(Vec2 pos, Vec2 dir, int64_t dmg, double explode_radius = 0.0, int64_t split_count = 0,
               int64_t pierce_count = 0);
    void _ready() override;
    void _physics_process(double delta) override;

private:
    void _on_body_entered(CollisionObject* body);
    void _explode(Node* hit);
    void _split();
    Sprite* _sprite = nullptr;
    bool _spent = false;
};

}  // namespace eh::game
