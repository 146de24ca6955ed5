#pragma once
// The home the player defends: an obstacle with its image, campfire and health bar.

#include "engine/physics_nodes.h"
#include "engine/sprite.h"
#include "game/rules/game_data.h"
#include "game/world/damageable.h"

namespace eh::game {

class Camp : public StaticBody, public Damageable {
public:
    static constexpr float HP_BAR_WIDTH = 80.0f;
    static constexpr float HP_BAR_HEIGHT = 8.0f;
    // The bar's top edge above the camp, and below it (under the campfire) when above would put
    // it in the screen's top band, where the HUD shows the wave and a boss's bar.
    static constexpr float HP_BAR_ABOVE_Y = -90.0f;
    static constexpr float HP_BAR_BELOW_Y = 84.0f;
    static constexpr float SCREEN_TOP_BAND = 96.0f;
    // Above trees and walkers, under damage numbers.
    static constexpr int HP_BAR_Z = 40;
    static constexpr float BODY_RADIUS = 56.0f;
    // The round body sits a little below the camp's position.
    static constexpr Vec2 BODY_OFFSET{0, 8};
    static constexpr double FLASH_TIME = 0.15;
    static constexpr Color HIT_TINT{1.8f, 0.4f, 0.4f};

    Camp();

    int64_t level = 1;
    int64_t max_health = camp_max_health(1);
    int64_t health = camp_max_health(1);
    double _flash = 0;

    void _ready() override;
    void _process(double delta) override;
    void _update_icon();

    void take_damage(double amount, Vec2 knockback_dir) override;
    void take_damage(double amount) { take_damage(amount, {}); }
    void repair(int64_t amount);
    bool upgrade();
    // The level's full health and image, told to the HUD as an upgrade is.
    void set_level(int64_t new_level);
    void _refresh_hud();
    // Where the bar's top edge stands, relative to the camp, for the current view.
    float health_bar_y() const;

    Sprite* sprite() const { return _sprite; }
    AnimatedSprite* campfire() const { return _campfire; }

private:
    void _draw_health_bar(Canvas& canvas);
    Sprite* _sprite = nullptr;
    AnimatedSprite* _campfire = nullptr;
};

}  // namespace eh::game
