#pragma once
// Every hostile unit: melee soldiers, fireball throwers, rare elites and bosses.

#include <string>

#include "engine/physics_nodes.h"
#include "engine/sprite.h"
#include "game/world/damageable.h"

namespace eh::game {

class HudPort;
class Player;

class Enemy : public MovingBody, public Damageable {
public:
    static constexpr double BASE_HEALTH = 6.0;
    static constexpr int64_t BASE_DAMAGE = 1;
    static constexpr double BASE_SPEED = 90.0;
    static constexpr double CONTACT_RANGE = 30.0;
    static constexpr double ATTACK_INTERVAL = 0.8;
    static constexpr double RANGED_ATTACK_INTERVAL = 1.6;
    static constexpr double RANGED_RANGE = 200.0;
    static constexpr double KNOCKBACK_SPEED = 120.0;
    static constexpr double KNOCKBACK_DECAY = 600.0;
    static constexpr double FLASH_TIME = 0.15;
    static constexpr double REMOVAL_DELAY = 2.0;
    // Small enough that a boss, whose circle ends up four times as wide, still gets within its
    // 60 reach of the camp's body it is pressed against.
    static constexpr float BODY_RADIUS = 12.0f;
    static constexpr float SPRITE_SCALE = 2.0f;
    static constexpr float RARE_SPRITE_SCALE = 3.2f;
    static constexpr float BOSS_SPRITE_SCALE = 1.5f;
    static constexpr float BOSS_BODY_SCALE = 2.0f;
    static constexpr double BOSS_CONTACT_RANGE = 60.0;
    static constexpr double RARE_HEALTH_FACTOR = 2.2;
    static constexpr double RARE_DAMAGE_FACTOR = 1.6;
    static constexpr Color RARE_TINT{1.0f, 0.85f, 0.45f};
    static constexpr Color FLASH_TINT{1.8f, 1.8f, 1.8f};
    static constexpr Vec2 GEM_DROP_OFFSET{0, 20};

    Enemy();

    double max_health = BASE_HEALTH;
    double health = BASE_HEALTH;
    int64_t contact_damage = BASE_DAMAGE;
    double speed = BASE_SPEED;
    double contact_range = CONTACT_RANGE;
    bool is_boss = false;
    bool is_ranged = false;
    bool is_rare = false;
    double _stop_range = CONTACT_RANGE;
    double _flash = 0;
    double _attack_timer = 0;
    Vec2 _knockback;
    std::string _anim_dir = "enemy_anim";
    bool _dying = false;
    bool is_dying() const { return _dying; }

    // Fixes kind and strength; called once, before the enemy enters the world.
    void setup(double mult, bool boss, bool ranged = false, bool rare = false);
    void take_damage(double amount, Vec2 knockback_dir) override;
    void take_damage(double amount) { take_damage(amount, {}); }

    // The nearer of the player and the camp (the player on a tie), or none.
    Node2D* _get_target() const;
    // How far the target is for stopping and striking. A target that blocks the walk (the camp)
    // is measured to its body, since no walker can ever reach its centre.
    double _reach_distance(const Node2D* target) const;

    void _ready() override;
    void _process(double delta) override;
    void _physics_process(double delta) override;

    AnimatedSprite* sprite() const { return _sprite; }

private:
    void _build_animations();
    void _shoot(Node2D* target);
    void _die();
    void _update_animation();
    void _on_animation_finished();
    Player* _live_player() const;
    HudPort* _live_hud() const;
    // A piece of armour where the enemy fell; the chance is drawn already.
    void _drop_loot(Vec2 pos);
    // A gem fitting the weapon of `kind` ("" for either kind); the chance is drawn already.
    void _drop_gem(Vec2 pos, const std::string& kind);
    void _drop_heal_orb(Vec2 pos);

    AnimatedSprite* _sprite = nullptr;
    // Found when the enemy enters the world; resolve to nothing once they are gone.
    NodeId _player;
    NodeId _hud;
    // The player found with `_player`, so that a live handle needs no type check every frame.
    Player* _player_node = nullptr;
    // Looked up by name once per world, then read every frame.
    mutable GroupHandle _camps;
    mutable const World* _camps_world = nullptr;
    bool _animations_built = false;
};

}  // namespace eh::game
