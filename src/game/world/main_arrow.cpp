/*
 * Flies an arrow through the playfield and settles what each body it meets does to it. The physics
 * step moves it until its flight ends, while the entry callback deals damage and then lets it
 * pierce on or stop. Only a stopping hit sets off the blast and the split, whose new nodes go to
 * the arrow's parent and so outlive it. Both ways of ending set _spent, which shuts out further
 * movement and hits until the queued removal happens.
 */
#include "game/world/main_arrow.h"

#include <cmath>
#include <vector>

#include "engine/world.h"
#include "game/rules/game_data.h"
#include "game/world/damageable.h"
#include "game/world/hud_port.h"
#include "game/world/layers.h"

namespace eh::game {

namespace {

void show_damage_number(World* world, Vec2 at, int64_t amount) {
    if (HudPort* hud = find_hud(world)) hud->spawn_damage_number(at, amount);
}

}  // namespace

MainArrow::MainArrow() : Area("MainArrow") {
    // On no layer itself, the arrow is never found by other bodies' masks; it only looks for what
    // it can hit.
    set_collision_layer(0);
    set_collision_mask(LAYER_ENEMIES_AND_TREES);
    add_shape(CircleShape{RADIUS});
    _sprite = make_child<Sprite>("assets/arrow.png", "Sprite");
    on_body_entered = [this](CollisionObject* body) { _on_body_entered(body); };
}

void MainArrow::setup(Vec2 pos, Vec2 dir, int64_t dmg, double explode_radius_, int64_t split_count_,
                      int64_t pierce_count) {
    set_position(pos);
    flight.direction = dir;
    damage = dmg;
    explode_radius = explode_radius_;
    split_count = split_count_;
    pierce_left = pierce_count;
    // A shot along (1, 0) has angle 0, so its picture is turned by the 50 degrees of
    // SPRITE_TURN_DEG alone.
    _sprite->set_rotation(dir.angle() + deg_to_rad(SPRITE_TURN_DEG));
}

void MainArrow::_ready() {
    set_pause_mode(PauseMode::WhenRunning);
}

void MainArrow::_physics_process(double delta) {
    if (_spent) return;
    if (flight.step(*this, delta)) {
        _spent = true;
        queue_free();
    }
}

void MainArrow::_on_body_entered(CollisionObject* body) {
    // Several bodies can enter in one step; once stopped the arrow is gone for all of them.
    if (_spent || (spared_body && body->body_id() == spared_body)) return;
    bool enemy = body->is_in_group("enemies");
    if (!enemy && !body->is_in_group("trees")) return;
    // Group membership alone is not enough: a member that cannot take damage is passed through and
    // uses up no pierce.
    auto* target = dynamic_cast<Damageable*>(body);
    if (!target) return;
    target->take_damage(double(damage), {});
    show_damage_number(world(), body->global_position(), damage);
    // Only enemies use up pierce; a tree stops the arrow whatever is left. With pierce_left 2 it
    // passes two enemies and stops in the third.
    if (pierce_left > 0 && enemy) {
        --pierce_left;
        return;
    }
    _spent = true;
    if (explode_radius > 0) _explode(body);
    if (split_count > 0) _split(body);
    queue_free();
}

// Deals the arrow's full damage, without falloff, to members whose centre lies within
// explode_radius of the arrow, the boundary included. The struck body is skipped because it has
// already taken the direct hit.
void MainArrow::_explode(Node* hit) {
    _show_blast();
    Vec2 at = global_position();
    for (const char* group : {"enemies", "trees"}) {
        // A copy: a hit may take its victim out of the group.
        std::vector<Node*> members = world()->group(group);
        for (Node* n : members) {
            if (n == hit) continue;
            Node2D* body = n->as_node2d();
            if (!body) continue;
            Vec2 p = body->global_position();
            double dx = double(p.x) - at.x, dy = double(p.y) - at.y;
            if (std::sqrt(dx * dx + dy * dy) > explode_radius) continue;
            // Only members within the blast are worth the type check.
            auto* target = dynamic_cast<Damageable*>(n);
            if (!target) continue;
            target->take_damage(double(damage), {});
            show_damage_number(world(), p, damage);
        }
    }
}

void MainArrow::_split(CollisionObject* hit) {
    Node* playfield = parent();
    if (!playfield) return;
    int64_t child_damage = split_damage(damage);
    Vec2 at = global_position();
    for (int64_t i = 0; i < split_count; ++i) {
        // Spreads the children evenly over a full circle, starting at the +x axis whatever way the
        // parent flew: a split_count of 3 gives 0, 120 and 240 degrees.
        Vec2 dir = Vec2{1, 0}.rotated(deg_to_rad(360.0f * float(i) / float(split_count)));
        auto child = std::make_unique<MainArrow>();
        // Blast, split and pierce keep their zero defaults, so a child cannot split again.
        child->setup(at, dir, child_damage);
        child->spared_body = hit->body_id();
        // Inside a physics report: the playfield takes new bodies at the end of the frame.
        playfield->add_child_deferred(std::move(child));
    }
}

void MainArrow::_show_blast() {
    Node* playfield = parent();
    if (!playfield) return;
    Animation burn = SpriteFrames::numbered_until_missing(world()->assets(), BLAST_FRAMES, BLAST_FPS, false);
    // Without pictures no node is made; the blast is only a show, and the damage in _explode does
    // not depend on it.
    if (burn.frames.empty()) return;
    SpriteFrames frames;
    frames.add("burn", std::move(burn));
    auto blast = std::make_unique<AnimatedSprite>("Blast");
    blast->set_frames(std::move(frames));
    blast->set_position(global_position());
    blast->set_scale({BLAST_SCALE, BLAST_SCALE});
    blast->set_modulate(colors::WHITE.with_alpha(BLAST_ALPHA));
    blast->set_z_index(BLAST_Z);
    blast->set_pause_mode(PauseMode::WhenRunning);
    // The pointer is taken before ownership moves to the playfield. The callback belongs to the
    // same node it points to, so it can remove the node when the animation ends.
    AnimatedSprite* raw = blast.get();
    blast->on_finished = [raw] { raw->queue_free(); };
    blast->play("burn");
    playfield->add_child_deferred(std::move(blast));
}

}  // namespace eh::game
