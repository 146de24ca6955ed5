#include "game/world/tree.h"

#include <cmath>
#include <memory>

#include "engine/random.h"
#include "engine/timer.h"
#include "engine/world.h"
#include "game/world/layers.h"
#include "game/world/resource_pickup.h"

namespace eh::game {

namespace {
constexpr double FLASH_TIME = 0.15;
constexpr Color FLASH_TINT{1.8f, 1.8f, 1.8f};
}  // namespace

Tree::Tree() : StaticBody("Tree") {
    // Layer 2 lets strikes, arrows and thrown clubs find the tree; the obstacle layer makes
    // walkers go around it. It detects nothing itself.
    set_collision_layer(LAYER_ENEMIES_AND_TREES | LAYER_OBSTACLES);
    set_collision_mask(0);
    add_shape(CircleShape{TRUNK_RADIUS}, TRUNK_OFFSET);
    _sprite = make_child<Sprite>("assets/tree.png", "Sprite");
    _sprite->set_position(SPRITE_OFFSET);
}

void Tree::_ready() {
    set_pause_mode(PauseMode::WhenRunning);
    add_to_group("trees");
}

void Tree::_process(double delta) {
    if (_flash > 0) {
        _flash = count_down(_flash, delta);
        _sprite->set_modulate(FLASH_TINT);
    } else {
        _sprite->set_modulate(colors::WHITE);
    }
}

void Tree::take_damage(double amount, Vec2) {
    // Several hits may land in the frame of the fall; only the first death counts.
    if (_dead) return;
    health -= std::llround(amount);
    _flash = FLASH_TIME;
    if (health <= 0) _die();
}

void Tree::_die() {
    _dead = true;
    auto wood = std::make_unique<ResourcePickup>();
    wood->setup("wood", rng().randi_range(WOOD_PER_TREE_MIN, WOOD_PER_TREE_MAX), ResourcePickup::WOOD_TINT);
    wood->set_position(position());
    if (Node* p = parent()) p->add_child_deferred(std::move(wood));
    queue_free();
}

}  // namespace eh::game
