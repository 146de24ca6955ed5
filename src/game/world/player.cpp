#include "game/world/player.h"

#include <algorithm>
#include <cmath>

#include "engine/timer.h"
#include "engine/world.h"
#include "game/world/hud_port.h"
#include "game/world/layers.h"

namespace eh::game {

namespace {

struct ActionDefault {
    const char* name;
    std::vector<Binding> bindings;
};

const std::vector<ActionDefault>& default_actions() {
    static const std::vector<ActionDefault> defaults = {
        {"move_left", {Binding::of(Key::A), Binding::of(Key::Left)}},
        {"move_right", {Binding::of(Key::D), Binding::of(Key::Right)}},
        {"move_up", {Binding::of(Key::W), Binding::of(Key::Up)}},
        {"move_down", {Binding::of(Key::S), Binding::of(Key::Down)}},
        {"attack", {Binding::of(Key::Space), Binding::of(MouseButton::Left)}},
        {"toggle_talent", {Binding::of(Key::Tab)}},
        {"toggle_inventory", {Binding::of(Key::B)}},
    };
    return defaults;
}

struct StatSums {
    double add_atk = 0, mul_atk = 0, add_hp = 0, mul_hp = 0, mul_spd = 0, mul_cd = 0, add_range = 0,
           add_pickup = 0;

    void gather(std::string_view stat, std::string_view op, double value) {
        if (op == "add") {
            if (stat == STAT_ATTACK_DAMAGE)
                add_atk += value;
            else if (stat == STAT_MAX_HEALTH)
                add_hp += value;
            else if (stat == STAT_ATTACK_RANGE)
                add_range += value;
            else if (stat == STAT_PICKUP_RANGE)
                add_pickup += value;
        } else {
            if (stat == STAT_ATTACK_DAMAGE)
                mul_atk += value;
            else if (stat == STAT_MAX_HEALTH)
                mul_hp += value;
            else if (stat == STAT_MOVE_SPEED)
                mul_spd += value;
            else if (stat == STAT_ATTACK_COOLDOWN)
                mul_cd += value;
        }
    }
};

}  // namespace

Player::Player() : MovingBody("Player") {
    set_collision_layer(LAYER_PLAYER);
    set_collision_mask(WALK_BLOCKERS);
    add_shape(CircleShape{BODY_RADIUS});

    auto area = std::make_unique<Area>("AttackArea");
    area->set_collision_layer(0);
    area->set_collision_mask(LAYER_ENEMIES_AND_TREES);
    area->add_shape(CircleShape{float(attack_range)});
    _attack_area = add(std::move(area));

    auto sprite = std::make_unique<AnimatedSprite>("AnimatedSprite");
    sprite->set_scale({SPRITE_SCALE, SPRITE_SCALE});
    sprite->set_texture_density(SPRITE_SCALE);  // the frames are stored at their on-screen size
    _sprite = add(std::move(sprite));

    _camera = make_child<Camera2D>("Camera2D");
}

void Player::_ready() {
    set_pause_mode(PauseMode::WhenRunning);
    add_to_group("player");
    _ensure_actions();
    _build_animations();
    _sprite->play("idle");
    _camera->set_limits(0, 0, int(MAP_SIZE.x), int(MAP_SIZE.y));
    _camera->make_current();
    _recalculate_stats();
    // Everything of the composition has started by the end of this frame.
    call_deferred([this] { _link_hud(); });
}

void Player::_ensure_actions() {
    Input& input = world()->input();
    for (const auto& a : default_actions()) {
        if (input.has_action(a.name)) continue;
        input.add_action(a.name);
        for (const Binding& b : a.bindings) input.action_add_binding(a.name, b);
    }
}

void Player::_build_animations() {
    SpriteFrames frames;
    frames.add("idle", SpriteFrames::numbered("assets/player_anim/idle_%d.png", 4, 4, true));
    frames.add("walk", SpriteFrames::numbered("assets/player_anim/walk_%d.png", 6, 8, true));
    frames.add("attack", SpriteFrames::numbered("assets/player_anim/attack_%d.png", 6, 12, false));
    _sprite->set_frames(std::move(frames));
}

void Player::_link_hud() {
    auto* node = world() ? world()->first_in_group("hud") : nullptr;
    _hud = node && dynamic_cast<HudPort*>(node) ? node->id() : NodeId{};
    _refresh_hud();
}

HudPort* Player::hud() const {
    return world() ? world()->find<HudPort>(_hud) : nullptr;
}

void Player::_refresh_hud() {
    HudPort* h = hud();
    if (!h) return;
    h->update_stats(health, max_health, attack_damage);
    h->update_progression(level, xp, exp_to_next_level(level), talent_points);
    h->update_resources(gold, wood);
}

Vec2 Player::move_vector() const {
    const Input& in = world()->input();
    Vec2 v{in.get_action_strength("move_right") - in.get_action_strength("move_left"),
           in.get_action_strength("move_down") - in.get_action_strength("move_up")};
    if (v.length_squared() > 1.0f) v = v.normalized();
    return v;
}

void Player::_physics_process(double delta) {
    // Down at 0 health the character waits for its revival; it neither walks nor fights.
    if (health <= 0) {
        move_and_slide({}, delta);
        return;
    }
    Vec2 move = move_vector();
    move_and_slide(move * float(move_speed), delta);
    Vec2 p = position();
    Vec2 clamped{std::clamp(p.x, 0.0f, MAP_SIZE.x), std::clamp(p.y, 0.0f, MAP_SIZE.y)};
    if (clamped != p) set_position(clamped);
    _update_animation(move);
}

void Player::_update_animation(Vec2 move) {
    if (move.x < 0) _sprite->set_flip_h(true);
    if (move.x > 0) _sprite->set_flip_h(false);
    if (_sprite->animation() == "attack" && _sprite->is_playing()) return;
    _sprite->play(move.is_zero() ? "idle" : "walk");
}

void Player::_process(double delta) {
    _attack_timer = count_down(_attack_timer, delta);
    if (_swing_flash > 0) _swing_flash = count_down(_swing_flash, delta);
    if (_hurt_flash > 0) {
        _hurt_flash = count_down(_hurt_flash, delta);
        _sprite->set_modulate(HURT_TINT);
    } else {
        _sprite->set_modulate(colors::WHITE);
    }
    if (_attack_timer == 0 && health > 0) _try_attack();
    if (world()->input().is_action_just_pressed("toggle_inventory"))
        if (HudPort* h = hud()) h->_toggle_inventory();
}

void Player::_recalculate_stats() {
    StatSums s;
    for (const auto& [slot, item] : equipped)
        for (const Affix& a : item.affixes) s.gather(a.stat, a.op, a.value);
    for (const Buff& b : owned_buffs) s.gather(b.stat, b.op, b.value);
    for (const auto& [id, lv] : talent_levels)
        if (std::optional<Talent> t = find_talent(id)) s.gather(t->stat, t->op, t->value * double(lv));
    if (equipped_main) {
        std::string_view kind = equipped_main->kind.empty() ? std::string_view("club") : equipped_main->kind;
        for (const std::string& id : effective_effects(*equipped_main)) {
            std::optional<WeaponBase> b = find_main_base(kind, id);
            if (!b) continue;
            s.add_range += b->range_bonus;
            s.mul_cd -= b->aspd_pct;
        }
        for (const Affix& a : equipped_main->affixes) s.gather(a.stat, a.op, a.value);
    }

    int64_t old_max = max_health;
    attack_damage = int64_t((double(base_attack_damage) + s.add_atk) * (1.0 + s.mul_atk));
    max_health = int64_t((double(base_max_health) + s.add_hp) * (1.0 + s.mul_hp));
    move_speed = base_move_speed * (1.0 + s.mul_spd);
    attack_cooldown = std::clamp(base_attack_cooldown * (1.0 + s.mul_cd), 0.1, 10.0);
    attack_range = base_attack_range + s.add_range;
    pickup_range = base_pickup_range + s.add_pickup;
    health = std::clamp(health + (max_health - old_max), int64_t(1), std::max<int64_t>(1, max_health));
    _attack_area->set_shape(0, CircleShape{float(attack_range)});
}

}  // namespace eh::game
