#pragma once
// A tree: an obstacle that falls after enough hits and leaves a pile of wood.

#include "engine/physics_nodes.h"
#include "engine/sprite.h"
#include "game/rules/game_data.h"
#include "game/world/damageable.h"

namespace eh::game {

class Tree : public StaticBody, public Damageable {
public:
    // The tree stands at its position: the picture rises above it, the trunk sits on it.
    static constexpr float TRUNK_RADIUS = 14.0f;
    static constexpr Vec2 TRUNK_OFFSET{0, -6};
    static constexpr Vec2 SPRITE_OFFSET{0, -50};

    Tree();

    int64_t tree_id = -1;
    int64_t health = TREE_HEALTH;
    double _flash = 0;

    void take_damage(double amount, Vec2 knockback_dir) override;
    void take_damage(double amount) { take_damage(amount, {}); }
    bool is_dead() const { return _dead; }

    void _ready() override;
    void _process(double delta) override;

    Sprite* sprite() const { return _sprite; }

private:
    void _die();
    Sprite* _sprite = nullptr;
    bool _dead = false;
};

}  // namespace eh::game
