#pragma once
// A thrown club: flies straight and strikes the first enemy or tree it touches.

#include "engine/physics_nodes.h"
#include "game/rules/game_data.h"
#include "game/world/flight.h"

namespace eh::game {

class ClubThrow : public Area {
public:
    static constexpr double SPEED = 560.0;
    static constexpr float RADIUS = 9.0f;

    ClubThrow();

    Flight flight = Flight::for_distance({1, 0}, SPEED, THROW_RANGE);
    int64_t damage = 1;
    bool hit = false;

    void setup(Vec2 pos, Vec2 dir, int64_t dmg, double max_range);
    void _ready() override;
    void _physics_process(double delta) override;
    void _draw(Canvas& canvas) override;

private:
    void _on_body_entered(CollisionObject* body);
};

}  // namespace eh::game
