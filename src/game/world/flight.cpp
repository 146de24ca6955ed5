#include "game/world/flight.h"

#include "engine/node.h"
#include "engine/timer.h"

namespace eh::game {

Flight Flight::for_seconds(Vec2 direction, double speed, double seconds) {
    Flight f;
    f.direction = direction;
    f.speed = speed;
    f.ends_by = End::Lifetime;
    f.lifetime = seconds;
    return f;
}

Flight Flight::for_distance(Vec2 direction, double speed, double range) {
    Flight f;
    f.direction = direction;
    f.speed = speed;
    f.ends_by = End::Range;
    f.range = range;
    return f;
}

bool Flight::step(Node2D& body, double delta) {
    double length = speed * delta;
    body.set_position(body.position() + direction * float(length));
    travelled += length;
    if (ends_by == End::Range) return travelled >= range;
    // Counted down like every timer, so a whole number of steps ends exactly on its last one.
    lifetime = count_down(lifetime, delta);
    return lifetime <= 0;
}

}  // namespace eh::game
