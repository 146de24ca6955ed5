/*
 * Keeps the camp as a static body with a sprite, a looping campfire and a health bar. The
 * constructor builds the collision shape and the sprite; _ready fills health, picks the icon for
 * the level and adds the other children. After that, _process handles the hit tint and the bar is
 * redrawn from the current health.
 */
#include "game/camp.h"

#include <algorithm>

#include "engine/canvas.h"
#include "engine/draw_node.h"
#include "engine/timer.h"
#include "engine/world.h"
#include "game/layers.h"

namespace eh::game {

Camp::Camp() : StaticBody("Camp") {
    set_collision_layer(LAYER_CAMP);
    // An empty mask means the camp looks for no other layer; others find it through LAYER_CAMP.
    set_collision_mask(0);
    add_shape(CircleShape{BODY_RADIUS}, {0, 8});
    _sprite = make_child<Sprite>("assets/camp_1.png", "Sprite");
}

void Camp::_ready() {
    set_pause_mode(PauseMode::WhenRunning);
    add_to_group("camp");
    health = max_health;
    _update_icon();
    auto fire = std::make_unique<AnimatedSprite>("Campfire");
    fire->set_position({0, 60});
    SpriteFrames frames;
    frames.add("burn", SpriteFrames::numbered("assets/campfire_%d.png", 6, 8, true));
    fire->set_frames(std::move(frames));
    // The unique_ptr is given away here, so later calls go through the plain pointer that add
    // returns.
    _campfire = add(std::move(fire));
    _campfire->play("burn");
    // Drawn after the image so it always stands on top.
    add(std::make_unique<DrawNode>([this](Canvas& c) { _draw_health_bar(c); }, "HealthBar"));
}

void Camp::_update_icon() {
    std::string path = "assets/camp_" + std::to_string(level) + ".png";
    // A level without an image file keeps the texture it already has.
    if (world() && world()->assets().exists(path)) _sprite->set_texture(path);
}

void Camp::_process(double delta) {
    // The frame in which the countdown runs out is still tinted; white returns on the next one.
    if (_flash > 0) {
        _flash = count_down(_flash, delta);
        _sprite->set_modulate({1.8f, 0.4f, 0.4f});
    } else {
        _sprite->set_modulate(colors::WHITE);
    }
}

void Camp::_draw_health_bar(Canvas& canvas) {
    // Health 50 of 200 fills a quarter of the bar; a zero maximum gives an empty bar instead of a
    // division by zero.
    float ratio = max_health > 0 ? std::clamp(float(health) / float(max_health), 0.0f, 1.0f) : 0.0f;
    Vec2 corner{-HP_BAR_WIDTH / 2, -90};
    canvas.draw_rect({corner, {HP_BAR_WIDTH, HP_BAR_HEIGHT}}, {0.15f, 0.15f, 0.15f, 0.85f});
    canvas.draw_rect({corner, {HP_BAR_WIDTH * ratio, HP_BAR_HEIGHT}}, {0.3f, 0.9f, 0.4f});
}

}  // namespace eh::game

namespace eh::game {

void Camp::take_damage(double, Vec2) {}
void Camp::repair(int64_t) {}
bool Camp::upgrade() { return false; }
void Camp::_refresh_hud() {}

}  // namespace eh::game
