#pragma once
// A simple stand-in for a person playing: walks the character toward what it should fight.

#include <cstdint>
#include <vector>

#include "engine/world.h"

namespace eh::playtest {

// Presses the move actions toward a living enemy close to the camp, else the nearest living
// enemy, else a chest lying on the ground, else another pickup (armour while the bag has room),
// else the nearest tree; releases them when there is nothing to go for. Open panels are answered
// through their buttons: the level-up panel with a boost, the death panel with revival, the
// camp's fall with a restart; talent points are spent, a piece in the bag better than the one
// worn is put on through the bag panel, and the waves are switched on once the last level is won.
class Bot {
public:
    // One frame's decision, made before the frame runs.
    void steer(World& world);
    void release(World& world);
    // The world's tree was replaced (a restart): what was remembered about it is gone.
    void reset();

private:
    // The direction to walk from `from` to reach `to` (unit length, or zero when there):
    // around the camp when it stands in the way, and never out past the map's margins.
    static Vec2 _way(World& world, Vec2 from, Vec2 to);
    const Node2D* _pick_goal(World& world, Vec2 from) const;
    bool _shunned(const Node* n) const;
    // Notices when the walk stops bringing the character closer; true while stepping away.
    bool _check_stuck(Vec2 from, const Node2D* goal, float distance);

    uint64_t _tick = 0;
    uint64_t _walk_tick = 0;
    // Compared by address only, never followed: the node may be gone.
    const Node* _goal = nullptr;
    float _best_distance = 0;
    uint64_t _best_tick = 0;
    Vec2 _anchor;
    uint64_t _anchor_tick = 0;
    struct Shunned {
        const Node* node;
        uint64_t until;
    };
    std::vector<Shunned> _shunned_goals;
    Vec2 _away;
    uint64_t _away_until = 0;
};

}  // namespace eh::playtest
