#pragma once
// The character the user steers: movement, animation, camera, hurt tint and all player state.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/camera.h"
#include "engine/physics_nodes.h"
#include "engine/sprite.h"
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

    // ---- statistics
    int64_t base_attack_damage = 1;
    int64_t base_max_health = 10;
    double base_move_speed = 300.0;
    double base_attack_cooldown = 0.4;
    double base_attack_range = 70.0;
    double base_pickup_range = 80.0;
    int64_t attack_damage = 1;
    int64_t max_health = 10;
    int64_t health = 10;
    double move_speed = 300.0;
    double attack_cooldown = 0.4;
    double attack_range = 70.0;
    double pickup_range = 80.0;

    // ---- progression and belongings
    int64_t xp = 0;
    int64_t level = 1;
    int64_t talent_points = 0;
    std::vector<Buff> owned_buffs;
    std::vector<std::pair<std::string, int64_t>> talent_levels;  // in the order first bought
    std::vector<InventoryEntry> inventory;
    std::vector<std::pair<std::string, EquipmentItem>> equipped;  // in the order slots were first filled
    int64_t gold = 0;
    int64_t wood = 0;
    std::string auto_sell_rarity{AUTO_SELL_DEFAULT};
    std::optional<MainWeapon> equipped_main = starting_club();
    std::vector<Gem> rune_inventory;
    // For scripted runs: damage never takes health below 1.
    bool god_mode = false;

    void _ready() override;
    void _process(double delta) override;
    void _physics_process(double delta) override;
    void _draw(Canvas& canvas) override;

    // ---- experience, resources, damage and death
    void gain_exp(int64_t amount);
    void add_gold(int64_t amount);
    void add_wood(int64_t amount);
    void heal(int64_t amount);
    void take_damage(int64_t amount);
    void take_damage(double amount, Vec2 knockback_dir) override;
    void apply_buff(const Buff& buff);
    bool spend_talent_point(std::string_view id);
    void respawn();
    bool repair_camp();
    int64_t talent_level(std::string_view id) const;

    // ---- bags and gear. Refusals change nothing and answer false or 0 gold.
    // Keeps the piece, or sells it at once when auto-sell takes its rarity; false while the bag is full.
    bool add_to_inventory(const EquipmentItem& item);
    // Sells every armour piece in the bag at or below the threshold; weapons and worn armour stay.
    int64_t auto_sell_inventory();
    // Wears the bag's piece; the one it replaces goes to the end of the bag.
    bool equip_item(int64_t index);
    bool unequip_item(std::string_view slot);
    int64_t sell_item(int64_t index);
    bool add_main_weapon(const MainWeapon& weapon);
    // Takes the bag's weapon in hand; the one held goes to the end of the bag.
    bool equip_main_from_inventory(int64_t index);
    // Puts the weapon in hand at the front of the bag.
    bool unequip_main();
    int64_t sell_main_weapon(int64_t index);
    // Pays for a freshly rolled weapon of the kind, which goes to the bag.
    bool buy_main_weapon(std::string_view kind);
    bool add_gem(const Gem& gem);
    bool socket_gem(int64_t gem_index, int64_t socket_index);
    bool unsocket_gem(int64_t socket_index);
    // Gives a dark weapon in hand its full set of sockets, free ones empty.
    void _ensure_sockets();
    bool is_dark_main() const;
    // The piece worn in the slot, or null.
    const EquipmentItem* equipped_in(std::string_view slot) const;
    // Makes the weapon a purchase brings; tests put a fixed weapon in its place.
    std::function<MainWeapon(std::string_view kind)> roll_main_weapon = game::roll_main_weapon;

    // Recomputes the six statistics from the bases and every modifier held.
    void _recalculate_stats();
    // Sends the status display its values.
    void _refresh_hud();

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
    Vec2 _last_aim_dir{1, 0};

    // The automatic attack, run when the cooldown allows.
    void _try_attack();

private:
    void _ensure_actions();
    void _build_animations();
    void _update_animation(Vec2 move);
    void _link_hud();
    void _die();

    AnimatedSprite* _sprite = nullptr;
    Area* _attack_area = nullptr;
    Camera2D* _camera = nullptr;
    NodeId _hud;
};

}  // namespace eh::game
