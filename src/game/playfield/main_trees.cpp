/*
 * Keeps the home map stocked with trees. Trees with a recorded place are planted first under their
 * recorded ids, then random ones around the camp fill the number up to TREE_COUNT. Both read the
 * places and the id counter in _run, so saved decorations must be loaded before planting.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "engine/random.h"
#include "engine/world.h"
#include "game/playfield/main.h"
#include "game/world/camp.h"
#include "game/world/tree.h"

namespace eh::game {

namespace {

constexpr Vec2 MAP_CENTRE{MAP_SIZE.x / 2, MAP_SIZE.y / 2};
// The lower bound keeps random trees off the camp itself.
constexpr double RANDOM_TREE_MIN_DISTANCE = 180.0;
constexpr double RANDOM_TREE_MAX_DISTANCE = 400.0;

}  // namespace

void Main::_spawn_trees() {
    for (const auto& [id, pos] : _run.tree_fixed_pos) _spawn_fixed_tree(id, pos);
    while (int64_t(world()->group_count("trees")) < TREE_COUNT) _spawn_random_tree();
}

// In the other world this must do nothing, or the loops below would plant home trees there.
void Main::_respawn_trees() {
    if (_run.other_world) return;
    // Stops at the replanted tree that makes the count, so when more trees are fixed than the
    // count, felled ones come back one per check.
    for (const auto& [id, pos] : _run.tree_fixed_pos) {
        // The id ties a standing tree to its record; without this check each call would plant a
        // duplicate.
        if (_find_tree_by_id(id)) continue;
        _spawn_fixed_tree(id, pos);
        if (int64_t(world()->group_count("trees")) >= TREE_COUNT) return;
    }
    while (int64_t(world()->group_count("trees")) < TREE_COUNT) _spawn_random_tree();
}

Tree* Main::_spawn_random_tree() {
    Camp* c = camp();
    Vec2 centre = c ? c->position() : MAP_CENTRE;
    auto tree = std::make_unique<Tree>();
    // Moving a tree records its place under this id, so an id must not repeat one already
    // recorded.
    tree->tree_id = _run.next_tree_id++;
    double angle = rng().randf() * 2.0 * std::numbers::pi;
    double distance = rng().randf_range(RANDOM_TREE_MIN_DISTANCE, RANDOM_TREE_MAX_DISTANCE);
    // A roll of 0.25 gives a quarter turn; with distance 200 the offset is about (0, 200),
    // straight below the centre.
    Vec2 offset{float(std::cos(angle) * distance), float(std::sin(angle) * distance)};
    tree->set_position(clamp_to_map_margin(centre + offset));
    return add(std::move(tree));
}

Tree* Main::_spawn_fixed_tree(int64_t id, Vec2 pos) {
    auto tree = std::make_unique<Tree>();
    tree->tree_id = id;
    tree->set_position(clamp_to_map_margin(pos));
    return add(std::move(tree));
}

Tree* Main::_find_tree_by_id(int64_t id) const {
    if (!world()) return nullptr;
    for (Node* n : world()->group("trees")) {
        auto* t = dynamic_cast<Tree*>(n);
        if (t && t->tree_id == id) return t;
    }
    return nullptr;
}

}  // namespace eh::game
