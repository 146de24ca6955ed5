/*
 * Runs the tower's firing cycle and the flight and hit of its bolts. Each frame the tower counts
 * its timer down, picks the nearest enemy in range and adds a bolt to its own parent, handing over
 * the damage of that moment. From then on the bolt is independent: a later upgrade does not change
 * it, and it ends by hitting an enemy or running out of flight. Damage is dealt through a deferred
 * call, not inside the contact callback.
 */
#include "game/world/tower.h"

#include <algorithm>

#include "engine/timer.h"
#include "engine/world.h"
#include "game/rules/text_format.h"
#include "game/world/damageable.h"
#include "game/world/enemy.h"
#include "game/world/layers.h"
#include "game/world/player.h"

namespace eh::game {

// ---------------------------------------------------------------- tower

Tower::Tower() : StaticBody("Tower") {
    // Only an obstacle: strikes, arrows and bolts pass it by.
    set_collision_layer(LAYER_OBSTACLES);
    set_collision_mask(0);
    add_shape(CircleShape{FOOT_RADIUS}, FOOT_OFFSET);
    _sprite = make_child<Sprite>("assets/tower_1.png", "Sprite");
    _sprite->set_scale({SPRITE_SCALE, SPRITE_SCALE});
    _sprite->set_texture_density(SPRITE_SCALE);
}

void Tower::_ready() {
    set_pause_mode(PauseMode::WhenRunning);
    add_to_group("towers");
    _enemies = world()->group_handle("enemies");
    // Derived again from the level, which may have been changed directly before the tower entered
    // the world.
    damage = tower_damage(level);
    _update_sprite();
}

void Tower::_update_sprite() {
    _sprite->set_texture(format_text(IMAGE_FORMAT, level));
}

// The rectangle is relative to the tower's position and spans x from -30 to 30 and y from -54 to
// 54. A press 20 right and 50 down is inside; one 40 right is not.
bool Tower::contains_point(Vec2 world_pos) const {
    Vec2 local = world_pos - global_position();
    return PICK_RECT.contains(local);
}

void Tower::_process(double delta) {
    if (_flash > 0) {
        _flash = count_down(_flash, delta);
        _sprite->set_modulate(FIRE_TINT);
    } else {
        _sprite->set_modulate(colors::WHITE);
    }
    _attack_timer -= delta;
    // The small tolerance keeps a rounding remainder in the timer from delaying the shot by a
    // frame.
    if (_attack_timer > TIMER_EPSILON) return;
    Node2D* target = _find_target();
    // Without a target the timer keeps falling, so the first enemy in range is shot at once.
    if (!target) return;
    _attack_timer = TOWER_ATTACK_INTERVAL;
    _shoot(*target);
    _flash = FLASH_TIME;
}

Node2D* Tower::_find_target() const {
    Vec2 at = global_position();
    Node2D* best = nullptr;
    // Starting at the range itself makes one comparison do both jobs: it rejects enemies beyond
    // it, accepts one exactly on it, and then narrows to the nearest.
    double best_d = TOWER_RANGE;
    for (Node* n : world()->group(_enemies)) {
        Node2D* e = n->as_node2d();
        if (!e) continue;
        double d = at.distance_to(e->global_position());
        // On a tie the later member wins.
        if (d <= best_d) {
            best_d = d;
            best = e;
        }
    }
    return best;
}

void Tower::_shoot(const Node2D& target) {
    Node* playfield = parent();
    if (!playfield) return;
    Vec2 at = global_position();
    Vec2 dir = (target.global_position() - at).normalized();
    auto bolt = std::make_unique<TowerProjectile>();
    // The playfield takes ownership; the raw pointer is kept only to set the bolt up.
    TowerProjectile* raw = playfield->add(std::move(bolt));
    raw->setup(at, dir, damage);
}

bool Tower::upgrade() {
    if (level >= TOWER_MAX_LEVEL) return false;
    Player* player = world() ? world()->first<Player>("player") : nullptr;
    if (!player) return false;
    // Comes last of the checks, so no wood is spent at the top level or without a player. The
    // price is that of the current level, before it rises.
    if (!player->status().spend_wood(tower_upgrade_cost(level))) return false;
    set_level(level + 1);
    return true;
}

void Tower::set_level(int64_t new_level) {
    // Out-of-range levels are pulled in, so 0 becomes 1; damage and image then follow the clamped
    // value.
    level = std::clamp<int64_t>(new_level, 1, TOWER_MAX_LEVEL);
    damage = tower_damage(level);
    _update_sprite();
}

// ---------------------------------------------------------------- bolt

TowerProjectile::TowerProjectile() : Area("TowerProjectile") {
    set_collision_layer(0);
    set_collision_mask(LAYER_ENEMIES_AND_TREES);
    add_shape(CircleShape{RADIUS});
    make_child<Sprite>("assets/tower_bolt.png", "Sprite");
    on_body_entered = [this](CollisionObject* body) { _on_body_entered(body); };
}

void TowerProjectile::setup(Vec2 pos, Vec2 dir, int64_t damage) {
    set_position(pos);
    _flight.direction = dir;
    _damage = damage;
    // A bolt flying along {1, 0} has angle 0, so the picture is turned by just the 50 degrees of
    // SPRITE_TURN_DEG.
    set_rotation(dir.angle() + deg_to_rad(SPRITE_TURN_DEG));
}

void TowerProjectile::_ready() {
    set_pause_mode(PauseMode::WhenRunning);
}

void TowerProjectile::_physics_process(double delta) {
    if (_spent) return;
    if (_flight.step(*this, delta)) {
        _spent = true;
        queue_free();
    }
}

void TowerProjectile::_on_body_entered(CollisionObject* body) {
    // Every enemy entered in the step of the hit is struck; the bolt goes at the end of the frame.
    if (!body->is_in_group("enemies")) return;
    auto* target = dynamic_cast<Damageable*>(body);
    if (!target) return;
    // The id and the amount are captured instead of pointers, since both enemy and bolt may be
    // gone when the call runs; find then yields nothing and the hit is dropped.
    NodeId victim = body->id();
    int64_t amount = _damage;
    World* w = world();
    // No damage number: the towers' steady fire would bury the character's own.
    call_deferred([w, victim, amount] {
        if (auto* e = w->find<Enemy>(victim)) e->take_damage(double(amount));
    });
    _spent = true;
    queue_free();
}

}  // namespace eh::game
