#pragma once
// The character the user steers: movement, animation, camera, hurt tint, combat and dying. What
// the character holds and has become lives in its record (game/records/player_status.h).

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/physics_nodes.h"
#include "engine/sprite.h"
#include "game/records/player_status.h"
#include "game/rules/game_data.h"
#include "game/world/damageable.h"

namespace eh::game {

class HudPort;

class Player : public MovingBody, public Damageable {
public:
    static constexpr float BODY_RADIUS = 16.0f;
    static constexpr float SPRITE_SCALE = 2.0f;
    static constexpr float BOW_SEARCH_RANGE = 700.0f;
    static constexpr double HURT_FLASH_TIME = 0.15;
    static constexpr Color HURT_TINT{2.0f, 0.4f, 0.4f};

    Player();

    // The character's lasting record: statistics, progression, bags and gear.
    PlayerStatus& status() { return _status; }
    const PlayerStatus& status() const { return _status; }
    // For scripted runs: damage never takes health below 1.
    bool god_mode = false;

    void _ready() override;
    void _process(double delta) override;
    void _physics_process(double delta) override;
    void _draw(Canvas& canvas) override;

    // ---- damage, death and the camp
    void take_damage(int64_t amount);
    void take_damage(double amount, Vec2 knockback_dir) override;
    // One wood for the camp's repair; false without wood or without a camp.
    bool repair_camp();
    // Back on its feet where it fell. With a grace, hits leave it untouched for a moment, so
    // that the pack that felled it cannot fell it again at once.
    static constexpr double REVIVE_GRACE = 2.0;
    void revive(bool with_grace = false);
    double revive_grace() const { return _revive_grace; }

    // ---- combat
    // The weapon's effect ids as they act now.
    std::vector<std::string> _effective_effects();
    // Sum of one numeric effect field over the effective list.
    int64_t _sum_effect(int64_t WeaponBase::*field);
    bool _has_effect(std::string_view id);
    // Nearest member of the groups, in order, within `range` (the boundary included).
    Node2D* _ordered_nearest_target(std::initializer_list<const char*> groups, double range) const;
    void _melee_strike();
    // Cooldown, aim and animation shared by volleys and throws.
    void _begin_ranged_attack(Node2D* target);
    void _shoot_volley(Node2D* target);
    void _throw_club(Node2D* target);
    void _draw_swing(Canvas& canvas);

    Vec2 move_vector() const;
    AnimatedSprite* sprite() const { return _sprite; }
    Area* attack_area() const { return _attack_area; }
    Camera2D* camera() const { return _camera; }
    // The HUD linked at the end of the first frame, while it lives.
    HudPort* hud() const;

    // Internal timers, visible to the combat and bookkeeping code.
    double _attack_timer = 0;
    double _swing_flash = 0;
    bool _last_attack_melee = false;
    double _hurt_flash = 0;
    double _revive_grace = 0;
    Vec2 _last_aim_dir{1, 0};

    // The automatic attack, run when the cooldown allows.
    void _try_attack();

private:
    // Hands the record's notices to the HUD linked at the time, if any.
    class HudNotices final : public StatusNotices {
    public:
        explicit HudNotices(const Player& player) : _player(player) {}
        void show_pickup_toast(const std::string& text, std::optional<Color> color) override;
        void show_item_pickup(const EquipmentItem& item, bool recycled) override;
        void show_level_up_choice(int64_t levels_gained) override;

    private:
        const Player& _player;
    };

    void _ensure_actions();
    void _build_animations();
    void _update_animation(Vec2 move);
    void _link_hud();
    void _die();
    // The melee area's circle follows attack_range; set before the physics step reads overlaps.
    void _sync_attack_area();

    AnimatedSprite* _sprite = nullptr;
    Area* _attack_area = nullptr;
    Camera2D* _camera = nullptr;
    NodeId _hud;
    PlayerStatus _status;
    HudNotices _notices{*this};
    float _attack_area_radius = 0;
};

}  // namespace eh::game
