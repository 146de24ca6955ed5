/*
 * Runs one hostile unit from spawn to corpse. setup() fixes its kind and strength, and _ready()
 * finds the player and the HUD. After that the physics step walks or pushes the body while the
 * frame step counts down to the next attack; both pick the target and measure its reach through
 * the same two methods. Damage leaves a push for the physics step to use up. At zero health
 * `_dying` stops both steps and further damage, rewards are handed out, and the body goes when its
 * animation or a timer ends.
 */
#include "game/world/enemy.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

#include "engine/timer.h"
#include "engine/world.h"
#include "game/playfield/main.h"
#include "game/rules/game_data.h"
#include "game/world/hud_port.h"
#include "game/world/layers.h"
#include "game/world/loot.h"
#include "game/world/main_weapon_drop.h"
#include "game/world/player.h"
#include "game/world/projectile.h"
#include "game/world/resource_pickup.h"

namespace eh::game {

namespace {

// `name` is both the key the sprite is played by and the start of the file name: "walk" reads
// walk_%d.png from the folder of the enemy's kind.
struct AnimDef {
    const char* name;
    double fps;
    bool loop;
};
// "attack" and "hurt" must not loop: _update_animation() waits for them to stop playing, so a
// looping one would block walking and idling for good. "death" must end too, as its end removes
// the body.
constexpr AnimDef ANIMATIONS[] = {
    {"idle", 6, true}, {"walk", 8, true}, {"attack", 12, false}, {"death", 10, false}, {"hurt", 12, false},
};

constexpr float WALK_MIN_SPEED = 1.0f;

// Distance from a point to one shape of a body, zero inside it.
float distance_to_shape(Vec2 p, const ShapeDef& shape, const Transform2D& xf) {
    Vec2 scale = xf.get_scale();
    // Only origin and scale are used, so the result holds for bodies that are not rotated.
    Vec2 centre = xf.origin + shape.offset * scale;
    if (const auto* c = std::get_if<CircleShape>(&shape.geom)) {
        float r = c->radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
        return std::max(0.0f, p.distance_to(centre) - r);
    }
    const auto& rect = std::get<RectShape>(shape.geom);
    Vec2 half{rect.half_extents.x * std::fabs(scale.x), rect.half_extents.y * std::fabs(scale.y)};
    // How far the point lies beyond the edges on each axis. With 30 to the side and 40 above, the
    // distance to the corner is 50; inside, both parts are zero.
    Vec2 outside{std::max(0.0f, std::fabs(p.x - centre.x) - half.x),
                 std::max(0.0f, std::fabs(p.y - centre.y) - half.y)};
    return outside.length();
}

}  // namespace

Enemy::Enemy() : MovingBody("Enemy") {
    set_collision_layer(LAYER_ENEMIES_AND_TREES);
    set_collision_mask(WALK_BLOCKERS);
    add_shape(CircleShape{BODY_RADIUS});
    auto sprite = std::make_unique<AnimatedSprite>("AnimatedSprite");
    sprite->set_scale({SPRITE_SCALE, SPRITE_SCALE});
    sprite->set_texture_density(SPRITE_SCALE);  // the frames are stored at their on-screen size
    sprite->on_finished = [this] { _on_animation_finished(); };
    _sprite = add(std::move(sprite));
}

// If several flags are set, rare goes before boss and boss before ranged for the image folder, and
// rare before boss for strength. The flags still act on their own elsewhere: a ranged boss shoots
// and has the boss bar.
void Enemy::setup(double mult, bool boss, bool ranged, bool rare) {
    is_boss = boss;
    is_ranged = ranged;
    is_rare = rare;
    max_health = BASE_HEALTH * mult;
    health = max_health;
    contact_damage = int64_t(double(BASE_DAMAGE) * mult);
    speed = BASE_SPEED * mult;
    _stop_range = ranged ? RANGED_RANGE : CONTACT_RANGE;
    _anim_dir = rare ? "rare_anim" : boss ? "boss_anim" : ranged ? "ranged_anim" : "enemy_anim";
    // Frames are counted from files, which needs the world's asset folder; outside one they are
    // built on entering it.
    _animations_built = false;
    if (is_inside_world()) _build_animations();

    if (rare) {
        _sprite->set_scale({RARE_SPRITE_SCALE, RARE_SPRITE_SCALE});
        _sprite->set_texture_density(1.0f);  // no whole factor: the small frames are scaled
        max_health *= RARE_HEALTH_FACTOR;
        health = max_health;
        // The fraction is cut twice, here and above. With mult 2.5 the base damage becomes 2, and
        // 2 × 1.6 = 3.2 becomes 3, not the 4 that a single cut would give.
        contact_damage = int64_t(double(contact_damage) * RARE_DAMAGE_FACTOR);
        set_modulate(RARE_TINT);
    } else if (boss) {
        _sprite->set_scale({BOSS_SPRITE_SCALE, BOSS_SPRITE_SCALE});
        // The frames are stored at their on-screen size, the body's scale included.
        _sprite->set_texture_density(BOSS_SPRITE_SCALE * BOSS_BODY_SCALE);
        max_health *= BOSS_MULT;
        health = max_health;
        contact_damage = int64_t(double(contact_damage) * BOSS_MULT);
        // Only the striking reach grows. The stopping distance stays as set above, so a melee boss
        // starts hitting at 60 while still closing in to 30.
        contact_range = BOSS_CONTACT_RANGE;
        // Body scale and shape both double, so the circle measures 12 × 2 × 2 = 48 on the field.
        // The sprite shows at 1.5 × 2 = 3 times its size.
        set_scale({BOSS_BODY_SCALE, BOSS_BODY_SCALE});
        // Each enemy owns its shape, so widening it leaves every other enemy as it was.
        set_shape(0, CircleShape{BODY_RADIUS * 2.0f});
    } else {
        _sprite->set_scale({SPRITE_SCALE, SPRITE_SCALE});
        _sprite->set_texture_density(SPRITE_SCALE);  // the frames are stored at their on-screen size
    }
}

void Enemy::_ready() {
    set_pause_mode(PauseMode::WhenRunning);
    add_to_group("enemies");
    // Looked up only here. An enemy that finds no player now goes for the camp alone, and its
    // death pays no gold or experience.
    if (auto* p = dynamic_cast<Player*>(world()->first_in_group("player"))) {
        _player = p->id();
        _player_node = p;
    }
    if (Node* h = world()->first_in_group("hud")) _hud = h->id();
    if (!_animations_built) _build_animations();
    if (HudPort* hud = _live_hud(); hud && is_boss) hud->show_boss_bar(int64_t(health), int64_t(max_health));
}

Player* Enemy::_live_player() const {
    // The handle resolves to that very node while it lives in this world, and to nothing after.
    return world() && _player_node && world()->resolve(_player) == _player_node ? _player_node : nullptr;
}

HudPort* Enemy::_live_hud() const {
    return world() ? world()->find<HudPort>(_hud) : nullptr;
}

void Enemy::_build_animations() {
    SpriteFrames frames;
    for (const AnimDef& a : ANIMATIONS) {
        std::string pattern = "assets/" + _anim_dir + "/" + a.name + "_%d.png";
        frames.add(a.name, SpriteFrames::numbered_until_missing(world()->assets(), pattern, a.fps, a.loop));
    }
    _sprite->set_frames(std::move(frames));
    _animations_built = true;
    _sprite->restart("idle");
}

Node2D* Enemy::_get_target() const {
    if (!world()) return nullptr;
    Vec2 here = global_position();
    Node2D* best = _live_player();
    float best_distance =
        best ? here.distance_to(best->global_position()) : std::numeric_limits<float>::max();
    // A group handle belongs to the world that gave it, so a change of world fetches a new one.
    if (_camps_world != world()) {
        _camps = world()->group_handle("camp");
        _camps_world = world();
    }
    Node* first_camp = world()->first_in_group(_camps);
    if (Node2D* camp = first_camp ? first_camp->as_node2d() : nullptr) {
        // Centres are compared here, unlike in _reach_distance(): a player 100 away is chosen over
        // a camp 120 away, even though the camp's wide body begins nearer.
        if (!best || here.distance_to(camp->global_position()) < best_distance) best = camp;
    }
    return best;
}

double Enemy::_reach_distance(const Node2D* target) const {
    Vec2 here = global_position();
    const CollisionObject* body = CollisionObject::from(target);
    // A target that does not block this walker can be approached right up to its centre, so the
    // plain distance will do.
    if (!body || (body->collision_layer() & collision_mask()) == 0)
        return here.distance_to(target->global_position());
    Transform2D xf = body->global_transform();
    float nearest = std::numeric_limits<float>::max();
    // The nearest enabled shape counts. For an unscaled camp, an enemy 100 below its position is
    // 92 from the circle's centre and 36 from its edge, so a melee enemy walks on; at 90 below it
    // is 26 away and stops.
    for (int i = 0; i < body->shape_count(); ++i) {
        const ShapeDef& shape = body->shape(i);
        if (!shape.disabled) nearest = std::min(nearest, distance_to_shape(here, shape, xf));
    }
    // With no enabled shape nothing was measured, and the centre is used instead.
    return nearest < std::numeric_limits<float>::max() ? nearest
                                                       : here.distance_to(target->global_position());
}

void Enemy::_physics_process(double delta) {
    if (_dying) return;
    Node2D* target = _get_target();
    if (!target) {
        move_and_slide({}, delta);
        return;
    }
    Vec2 velocity;
    // A push replaces walking until it is used up, even within striking distance. From 120, losing
    // 600 a second, it lasts about 0.2 s and, at 60 steps a second, carries the enemy some 13
    // units.
    if (!_knockback.is_zero()) {
        velocity = _knockback;
        float length = _knockback.length();
        float decay = float(KNOCKBACK_DECAY * delta);
        // Ends at exactly zero; subtracting past it would turn the push round and pull the enemy
        // back.
        _knockback = length <= decay ? Vec2{} : _knockback * ((length - decay) / length);
    } else if (_reach_distance(target) > _stop_range) {
        velocity = (target->global_position() - global_position()).normalized() * float(speed);
    }
    move_and_slide(velocity, delta);
    _update_animation();
}

void Enemy::_update_animation() {
    const std::string& current = _sprite->animation();
    // A strike or flinch plays to its end before walking or idling takes over, and the facing is
    // kept meanwhile.
    if ((current == "attack" || current == "hurt") && _sprite->is_playing()) return;
    Vec2 v = velocity();
    if (v.x < 0)
        _sprite->set_flip_h(true);
    else if (v.x > 0)
        _sprite->set_flip_h(false);
    _sprite->play(v.length() > WALK_MIN_SPEED ? "walk" : "idle");
}

void Enemy::_process(double delta) {
    if (_dying) return;
    if (_flash > 0) {
        _flash = count_down(_flash, delta);
        _sprite->set_modulate(FLASH_TINT);
    } else {
        _sprite->set_modulate(colors::WHITE);
    }

    Node2D* target = _get_target();
    if (!target) return;
    // Keeps falling while out of reach, so the first strike on arrival is immediate.
    _attack_timer -= delta;
    // Repeated subtraction can leave a tiny remainder above zero; the tolerance counts it as run
    // out instead of waiting one more frame.
    if (_attack_timer > TIMER_EPSILON) return;
    double distance = _reach_distance(target);
    if (is_ranged) {
        if (distance < RANGED_RANGE) {
            // Set, not added to: after five seconds out of reach the timer is far below zero, and
            // adding would release a burst of attacks.
            _attack_timer = RANGED_ATTACK_INTERVAL;
            _sprite->play("attack");
            _shoot(target);
        }
    } else if (distance < contact_range) {
        _attack_timer = ATTACK_INTERVAL;
        if (auto* victim = dynamic_cast<Damageable*>(target)) {
            _sprite->play("attack");
            // The damage lands as the animation starts, not on one of its frames.
            victim->take_damage(double(contact_damage), {});
        }
    }
}

void Enemy::_shoot(Node2D* target) {
    Node* field = parent();
    if (!field) return;
    Vec2 from = global_position();
    // Added to the enemy's parent, so the fireball neither moves with its thrower nor vanishes
    // with it.
    auto* fireball = field->add(std::make_unique<Projectile>());
    fireball->setup(from, (target->global_position() - from).normalized(), contact_damage);
}

void Enemy::take_damage(double amount, Vec2 knockback_dir) {
    // Blows on a corpse are dropped; otherwise one enemy could die twice and pay twice.
    if (_dying) return;
    health -= amount;
    _flash = FLASH_TIME;
    // A new push replaces the old one, and a hit without direction leaves a running push alone.
    if (!knockback_dir.is_zero()) _knockback = knockback_dir * float(KNOCKBACK_SPEED);
    // Must come before _die(), which hides the bar.
    if (HudPort* hud = _live_hud(); hud && is_boss)
        hud->update_boss_bar(int64_t(health), int64_t(max_health));
    if (health <= 0)
        _die();
    else
        _sprite->play("hurt");
}

void Enemy::_die() {
    _dying = true;
    // Local, because the drops join the same parent; Main is given the global position instead.
    Vec2 pos = position();
    if (HudPort* hud = _live_hud(); hud && is_boss) hud->hide_boss_bar();

    Main* main = world() ? world()->first<Main>("main") : nullptr;
    bool other_world = main && main->is_in_other_world();
    if (main && is_boss) {
        if (other_world)
            main->on_other_boss_died(global_position());
        else
            main->on_boss_died(global_position());
    }

    // Armour, gem and heal orb are rolled separately, so one kill can leave all three. The gem
    // lies 20 lower, clear of the armour.
    if (roll_chance(LOOT_DROP_CHANCE)) _drop_loot(pos);
    Player* player = _live_player();
    if (is_rare && roll_chance(GEM_DROP_CHANCE)) {
        const MainWeapon* held =
            player && player->status().equipped_main() ? &*player->status().equipped_main() : nullptr;
        std::string kind = held ? held->kind : std::string{};
        _drop_gem(pos + GEM_DROP_OFFSET, kind);
    }
    if (player) {
        player->status().add_gold(roll_kill_gold());
        player->status().gain_exp(EXP_PER_KILL);
    }
    if (roll_chance(HEAL_DROP_CHANCE)) _drop_heal_orb(pos);

    _sprite->play("death");
    // Deferred because a kill can come from inside a contact callback, as with a thrown club,
    // while the physics is still going through its shapes.
    set_shapes_disabled_deferred(true);
    // Runs while paused too, so a kill that opens the level-up panel still clears its corpse.
    Timer* removal = Timer::after(this, REMOVAL_DELAY, [this] { queue_free(); });
    removal->set_pause_mode(PauseMode::Always);
}

// Called for other animations too, so the name is checked. At 10 frames a second a death of under
// 20 frames removes the body here; a longer one is cut off by the two-second timer.
void Enemy::_on_animation_finished() {
    // A death with no frames "finishes" at once; only the delay removes such a body.
    if (!_dying || _sprite->animation() != "death") return;
    const Animation* death = _sprite->frames().get("death");
    if (death && !death->frames.empty()) queue_free();
}

void Enemy::_drop_loot(Vec2 pos) {
    Node* field = parent();
    if (!field) return;
    auto loot = std::make_unique<Loot>();
    loot->set_position(pos);
    // Deferred for the same reason as the shapes. The field takes ownership, so the drop outlives
    // the corpse.
    field->add_child_deferred(std::move(loot));
}

void Enemy::_drop_gem(Vec2 pos, const std::string& kind) {
    Node* field = parent();
    if (!field) return;
    auto drop = std::make_unique<MainWeaponDrop>();
    // The gem is rolled now, with the weapon held at the kill, though it joins the field later.
    drop->setup(roll_any_gem(kind));
    drop->set_position(pos);
    field->add_child_deferred(std::move(drop));
}

void Enemy::_drop_heal_orb(Vec2 pos) {
    Node* field = parent();
    if (!field) return;
    auto orb = std::make_unique<ResourcePickup>();
    orb->setup("heal", 0, colors::WHITE);
    // Placed before it is handed over, since the move leaves `orb` empty.
    orb->set_position(pos);
    field->add_child_deferred(std::move(orb));
}

}  // namespace eh::game
