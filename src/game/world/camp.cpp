/*
 * Keeps the camp's health and level and shows them through its image, its bar and the HUD. Damage,
 * repair and a level change each alter the numbers first and then report them, looking the HUD up
 * anew for each report. An upgrade is a paid level change: it goes through the same path that
 * refills health and swaps the image.
 */
#include "game/world/camp.h"

#include <algorithm>

#include "engine/canvas.h"
#include "engine/draw_node.h"
#include "engine/timer.h"
#include "engine/world.h"
#include "game/world/hud_port.h"
#include "game/world/layers.h"
#include "game/world/player.h"

namespace eh::game {

Camp::Camp() : StaticBody("Camp") {
    set_collision_layer(LAYER_CAMP);
    // The camp looks for no contacts itself; walkers are stopped because their own masks include
    // its layer.
    set_collision_mask(0);
    add_shape(CircleShape{BODY_RADIUS}, BODY_OFFSET);
    _sprite = make_child<Sprite>("assets/camp_1.png", "Sprite");
}

void Camp::_ready() {
    set_pause_mode(PauseMode::WhenRunning);
    add_to_group("camp");
    // Entering the world refills health, so a lower value set beforehand is lost.
    health = max_health;
    _update_icon();
    _refresh_hud();
    auto fire = std::make_unique<AnimatedSprite>("Campfire");
    fire->set_position({0, 60});
    SpriteFrames frames;
    frames.add("burn", SpriteFrames::numbered("assets/campfire_%d.png", 6, 8, true));
    fire->set_frames(std::move(frames));
    _campfire = add(std::move(fire));
    _campfire->play("burn");
    auto bar = std::make_unique<DrawNode>([this](Canvas& c) { _draw_health_bar(c); }, "HealthBar");
    bar->set_z_index(HP_BAR_Z);
    add(std::move(bar));
}

void Camp::_update_icon() {
    std::string path = "assets/camp_" + std::to_string(level) + ".png";
    // A level without an image file keeps the previous picture. Outside a world there are no
    // assets to ask, and _ready() calls this again.
    if (world() && world()->assets().exists(path)) _sprite->set_texture(path);
}

void Camp::_process(double delta) {
    if (_flash > 0) {
        _flash = count_down(_flash, delta);
        _sprite->set_modulate(HIT_TINT);
    } else {
        _sprite->set_modulate(colors::WHITE);
    }
}

void Camp::_draw_health_bar(Canvas& canvas) {
    // A hard last blow can push health below zero, hence the clamp. With 30 of 120 left the ratio
    // is 0.25, and the green part is 20 of 80 wide.
    float ratio = max_health > 0 ? std::clamp(float(health) / float(max_health), 0.0f, 1.0f) : 0.0f;
    Vec2 corner{-HP_BAR_WIDTH / 2, health_bar_y()};
    canvas.draw_rect({corner, {HP_BAR_WIDTH, HP_BAR_HEIGHT}}, {0.15f, 0.15f, 0.15f, 0.85f});
    canvas.draw_rect({corner, {HP_BAR_WIDTH * ratio, HP_BAR_HEIGHT}}, {0.3f, 0.9f, 0.4f});
}

float Camp::health_bar_y() const {
    if (!world()) return HP_BAR_ABOVE_Y;
    float above = world()->world_to_screen(global_position() + Vec2{0, HP_BAR_ABOVE_Y}).y;
    return above < SCREEN_TOP_BAND ? HP_BAR_BELOW_Y : HP_BAR_ABOVE_Y;
}

void Camp::_refresh_hud() {
    if (HudPort* hud = find_hud(world())) hud->update_camp_health(health, max_health);
}

// The bar reads `health` every frame, so changes below need no redraw of their own.
void Camp::take_damage(double amount, Vec2) {
    // Rounded to whole points, halves away from zero: 2.5 takes 3, while 0.4 takes nothing yet
    // still flashes.
    health -= round_half_away(amount);
    _flash = FLASH_TIME;
    _refresh_hud();
    // Repeated while the camp stays down; the HUD ignores it once its panel is open.
    if (health <= 0)
        if (HudPort* hud = find_hud(world())) hud->show_game_over();
}

void Camp::repair(int64_t amount) {
    health = std::min(health + amount, max_health);
    _refresh_hud();
}

bool Camp::upgrade() {
    if (level >= CAMP_MAX_LEVEL) return false;
    Player* player = world() ? world()->first<Player>("player") : nullptr;
    if (!player) return false;
    // Paying comes last, after the level and player checks, so a refused upgrade costs no wood.
    if (!player->status().spend_wood(camp_upgrade_cost(level))) return false;
    set_level(level + 1);
    return true;
}

void Camp::set_level(int64_t new_level) {
    level = std::clamp<int64_t>(new_level, 1, CAMP_MAX_LEVEL);
    // The maximum must change before health is refilled from it, and both before the HUD is told.
    max_health = camp_max_health(level);
    health = max_health;
    _update_icon();
    _refresh_hud();
    if (HudPort* hud = find_hud(world())) hud->on_camp_upgraded(level);
}

}  // namespace eh::game
