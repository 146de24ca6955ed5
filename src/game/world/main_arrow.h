#pragma once
// One bow arrow: pierces, explodes and splits as its weapon says.

#include "engine/physics_nodes.h"
#include "engine/sprite.h"
#include "game/world/flight.h"

namespace eh::game {

class MainArrow : public Area {
public:
    static constexpr double SPEED = 620.0;
    static constexpr double LIFETIME = 2.0;
    static constexpr float RADIUS = 9.0f;
    // The picture points up-right; this turns it onto the flight direction.
    static constexpr float SPRITE_TURN_DEG = 90.0f - 40.0f;
    static constexpr const char* BLAST_FRAMES = "assets/fireball_player/burn_%d.png";
    static constexpr double BLAST_FPS = 30.0;
    static constexpr float BLAST_SCALE = 1.6f;
    static constexpr float BLAST_ALPHA = 0.9f;
    // Above the playfield's ordinary objects.
    static constexpr int BLAST_Z = 50;

    MainArrow();

    Flight flight = Flight::for_seconds({}, SPEED, LIFETIME);
    int64_t damage = 1;
    double explode_radius = 0.0;
    int64_t split_count = 0;
    int64_t pierce_left = 0;
    // The body the parent of a split arrow struck: its children fan out past it instead of
    // all landing in it again on their first step.
    BodyId spared_body = 0;

    // Called right after the arrow is added to the playfield.
    void setup(Vec2 pos, Vec2 dir, int64_t dmg, double explode_radius = 0.0, int64_t split_count = 0,
               int64_t pierce_count = 0);
    void _ready() override;
    void _physics_process(double delta) override;

    Sprite* sprite() const { return _sprite; }

private:
    void _on_body_entered(CollisionObject* body);
    void _explode(Node* hit);
    void _split(CollisionObject* hit);
    void _show_blast();
    Sprite* _sprite = nullptr;
    bool _spent = false;
};

}  // namespace eh::game
