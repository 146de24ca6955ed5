#include "game/world/projectile.h"

#include "engine/world.h"
#include "game/world/damageable.h"
#include "game/world/layers.h"

namespace eh::game {

namespace {
constexpr uint32_t ENEMY_FIRE_MASK = LAYER_PLAYER | LAYER_CAMP;
constexpr uint32_t PLAYER_SIDE_MASK = LAYER_ENEMIES_AND_TREES;
}  // namespace

Projectile::Projectile() : Area("Projectile") {
    // Nothing looks for fireballs; they only look.
    set_collision_layer(0);
    set_collision_mask(ENEMY_FIRE_MASK);
    add_shape(CircleShape{RADIUS});
    _sprite = make_child<AnimatedSprite>("AnimatedSprite");
    on_body_entered = [this](CollisionObject* body) { _on_body_entered(body); };
}

void Projectile::setup(Vec2 pos, Vec2 dir, int64_t damage, bool hit_enemies) {
    set_global_position(pos);
    _flight.direction = dir;
    _damage = damage;
    _flight.speed = hit_enemies ? PLAYER_SIDE_SPEED : ENEMY_SPEED;
    set_collision_mask(hit_enemies ? PLAYER_SIDE_MASK : ENEMY_FIRE_MASK);
    // The player-side frames are drawn a quarter turn from the enemy's.
    _sprite->set_rotation(dir.angle() + (hit_enemies ? PI / 2 : 0.0f));
    _frame_folder = hit_enemies ? "fireball_player" : "fireball_enemy";
    _set_up = true;
    if (is_inside_world()) _build_animation();
}

void Projectile::_ready() {
    set_pause_mode(PauseMode::WhenRunning);
    if (_set_up) _build_animation();
}

void Projectile::_build_animation() {
    SpriteFrames frames;
    frames.add("burn", SpriteFrames::numbered_until_missing(
                           world()->assets(), "assets/" + _frame_folder + "/burn_%d.png", BURN_FPS, true));
    _sprite->set_frames(std::move(frames));
    _sprite->restart("burn");
}

void Projectile::_physics_process(double delta) {
    // Flies on through the frame's later steps once spent: it is gone at the frame's end.
    if (_flight.step(*this, delta)) queue_free();
}

void Projectile::_on_body_entered(CollisionObject* body) {
    if (!dynamic_cast<Damageable*>(body)) return;
    // The hit lands at the end of the frame, when the body may already be gone: look it up again then.
    World* w = world();
    BodyId id = body->body_id();
    double damage = double(_damage);
    call_deferred([w, id, damage] {
        if (auto* victim = dynamic_cast<Damageable*>(w->body_object(id))) victim->take_damage(damage, {});
    });
    queue_free();
}

}  // namespace eh::game
