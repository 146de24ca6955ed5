/*
 * Moves a club along its flight until the range is used up or it strikes something. setup() aims
 * it, the physics step advances it, and the contact callback may end it earlier. Both paths check
 * `hit`, so a spent club neither moves on nor strikes again.
 */
#include "game/world/club_throw.h"

#include "engine/canvas.h"
#include "engine/world.h"
#include "game/world/damageable.h"
#include "game/world/hud_port.h"
#include "game/world/layers.h"

namespace eh::game {

namespace {
constexpr float HALF_LENGTH = 21.0f;
constexpr Color OUTLINE_COLOR{0.42f, 0.28f, 0.16f};
constexpr Color WOOD_COLOR{0.63f, 0.45f, 0.28f};
constexpr Color KNOB_COLOR{0.85f, 0.7f, 0.5f};
}  // namespace

ClubThrow::ClubThrow() : Area("ClubThrow") {
    // On no layer, so other bodies' masks cannot find the club; it does the finding.
    set_collision_layer(0);
    set_collision_mask(LAYER_ENEMIES_AND_TREES);
    add_shape(CircleShape{RADIUS});
    on_body_entered = [this](CollisionObject* body) { _on_body_entered(body); };
}

void ClubThrow::setup(Vec2 pos, Vec2 dir, int64_t dmg, double max_range) {
    set_position(pos);
    // Must be of length 1: a longer vector would move the club farther than `travelled` counts.
    flight.direction = dir.normalized();
    damage = dmg;
    flight.range = max_range;
    set_rotation(flight.direction.angle());
}

void ClubThrow::_ready() {
    set_pause_mode(PauseMode::WhenRunning);
}

void ClubThrow::_physics_process(double delta) {
    if (hit) return;
    if (flight.step(*this, delta)) queue_free();
}

void ClubThrow::_on_body_entered(CollisionObject* body) {
    // Removal is only queued, so a second body touched in the same step can still arrive here.
    if (hit) return;
    if (!body->is_in_group("enemies") && !body->is_in_group("trees")) return;
    auto* target = dynamic_cast<Damageable*>(body);
    if (!target) return;
    hit = true;
    target->take_damage(double(damage), {});
    if (HudPort* hud = find_hud(world())) hud->spawn_damage_number(global_position(), damage);
    queue_free();
}

void ClubThrow::_draw(Canvas& canvas) {
    // The wider dark line goes first, leaving a rim of 1.5 on each side of the wood.
    canvas.draw_line({-HALF_LENGTH, 0}, {HALF_LENGTH, 0}, OUTLINE_COLOR, 9.0f);
    canvas.draw_line({-HALF_LENGTH, 0}, {HALF_LENGTH, 0}, WOOD_COLOR, 6.0f);
    canvas.draw_circle({HALF_LENGTH, 0}, 4.5f, KNOB_COLOR);
}

}  // namespace eh::game
