#include "game/world/player.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/timer.h"
#include "engine/world.h"
#include "game/records/controls.h"
#include "game/world/camp.h"
#include "game/world/hud_port.h"
#include "game/world/layers.h"

namespace eh::game {

Player::Player() : MovingBody("Player") {
    set_collision_layer(LAYER_PLAYER);
    set_collision_mask(WALK_BLOCKERS);
    add_shape(CircleShape{BODY_RADIUS});

    auto area = std::make_unique<Area>("AttackArea");
    area->set_collision_layer(0);
    area->set_collision_mask(LAYER_ENEMIES_AND_TREES);
    _attack_area_radius = float(_status.attack_range());
    area->add_shape(CircleShape{_attack_area_radius});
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
    _status.set_notices(&_notices);
    _status._recalculate_stats();
    _sync_attack_area();
    // Everything of the composition has started by the end of this frame.
    call_deferred([this] { _link_hud(); });
}

void Player::_ensure_actions() {
    ensure_actions(world()->input());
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
}

HudPort* Player::hud() const {
    return world() ? world()->find<HudPort>(_hud) : nullptr;
}

void Player::HudNotices::show_pickup_toast(const std::string& text, std::optional<Color> color) {
    if (HudPort* h = _player.hud()) h->show_pickup_toast(text, color);
}

void Player::HudNotices::show_item_pickup(const EquipmentItem& item, bool recycled) {
    if (HudPort* h = _player.hud()) h->show_item_pickup(item, recycled);
}

void Player::HudNotices::show_level_up_choice(int64_t levels_gained) {
    if (HudPort* h = _player.hud()) h->show_level_up_choice(levels_gained);
}

Vec2 Player::move_vector() const {
    const Input& in = world()->input();
    Vec2 v{in.get_action_strength("move_right") - in.get_action_strength("move_left"),
           in.get_action_strength("move_down") - in.get_action_strength("move_up")};
    if (v.length_squared() > 1.0f) v = v.normalized();
    return v;
}

void Player::_sync_attack_area() {
    float radius = float(_status.attack_range());
    if (radius == _attack_area_radius) return;
    _attack_area_radius = radius;
    _attack_area->set_shape(0, CircleShape{radius});
}

void Player::_physics_process(double delta) {
    // Whatever changed the record since the last step (a panel, a pickup, a script), the overlaps
    // read at the end of this step see the reach it made.
    _sync_attack_area();
    // Down at 0 health the character waits for its revival; it neither walks nor fights.
    if (_status.health() <= 0) {
        move_and_slide({}, delta);
        return;
    }
    Vec2 move = move_vector();
    move_and_slide(move * float(_status.move_speed()), delta);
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
    if (_revive_grace > 0) _revive_grace = count_down(_revive_grace, delta);
    if (_hurt_flash > 0) {
        _hurt_flash = count_down(_hurt_flash, delta);
        _sprite->set_modulate(HURT_TINT);
    } else if (_revive_grace > 0) {
        // Blinks while untouchable.
        bool dim = int(_revive_grace * 8.0) % 2 == 0;
        _sprite->set_modulate(dim ? Color{1, 1, 1, 0.45f} : colors::WHITE);
    } else {
        _sprite->set_modulate(colors::WHITE);
    }
    if (_attack_timer == 0 && _status.health() > 0) _try_attack();
}

// ---------------------------------------------------------------- damage, death and the camp

void Player::take_damage(int64_t amount) {
    if (_revive_grace > 0) return;
    bool down = _status.take_damage(amount, god_mode);
    _hurt_flash = HURT_FLASH_TIME;
    // A hit while already down dies again; the HUD shows its death panel only once.
    if (down) _die();
}

// Hits arrive as reals; the character's health is whole, so the fraction is dropped
// (truncation toward zero).
void Player::take_damage(double amount, Vec2) {
    take_damage(static_cast<int64_t>(amount));
}

void Player::_die() {
    log_line("玩家死亡！");
    if (HudPort* h = hud(); h && h->show_death_options()) return;
    // Nobody to ask: revive on the spot.
    revive();
}

void Player::revive(bool with_grace) {
    _status.respawn();
    _revive_grace = with_grace ? REVIVE_GRACE : 0.0;
}

bool Player::repair_camp() {
    Camp* camp = world() ? world()->first<Camp>("camp") : nullptr;
    if (!camp || !_status.spend_wood(1)) return false;
    camp->repair(CAMP_REPAIR_PER_WOOD);
    return true;
}

}  // namespace eh::game
