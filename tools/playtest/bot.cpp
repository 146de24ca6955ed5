#include "bot.h"

#include <cmath>
#include <limits>

#include "game/enemy.h"
#include "game/main.h"
#include "game/player.h"
#include "game/resource_pickup.h"
#include "game/tree.h"

namespace eh::playtest {

using namespace eh::game;

namespace {

constexpr const char* MOVES[] = {"move_left", "move_right", "move_up", "move_down"};
// Close enough to strike without dancing on the spot.
constexpr float ARRIVE_DISTANCE = 36.0f;

template <class T, class Pred>
Node2D* nearest(const std::vector<Node*>& nodes, Vec2 from, Pred&& usable) {
    Node2D* best = nullptr;
    float best_d = std::numeric_limits<float>::max();
    for (Node* n : nodes) {
        auto* t = dynamic_cast<T*>(n);
        if (!t || n->is_queued_for_deletion() || !usable(*t)) continue;
        float d = t->global_position().distance_squared_to(from);
        if (d < best_d) {
            best_d = d;
            best = t;
        }
    }
    return best;
}

Node2D* pick_goal(World& world, Vec2 from) {
    if (Node2D* e = nearest<Enemy>(world.group("enemies"), from, [](const Enemy& e) { return !e._dying; }))
        return e;
    if (auto* main = world.first<Main>("main")) {
        std::vector<Node*> pickups;
        for (auto& c : main->children()) pickups.push_back(c.get());
        if (Node2D* chest = nearest<ResourcePickup>(pickups, from,
                                                    [](const ResourcePickup& p) { return p.pickup_type == "chest"; }))
            return chest;
    }
    return nearest<Tree>(world.group("trees"), from, [](const Tree& t) { return !t.is_dead(); });
}

}  // namespace

void release_bot(World& world) {
    for (const char* a : MOVES) world.input().action_release(a);
}

void steer_bot(World& world) {
    auto* player = world.first<Player>("player");
    if (!player) return;
    Node2D* goal = pick_goal(world, player->global_position());
    release_bot(world);
    if (!goal) return;
    Vec2 d = goal->global_position() - player->global_position();
    float dist = d.length();
    if (dist <= ARRIVE_DISTANCE) return;
    // An axis is pressed when it carries a fair share of the way, so the walk is straight or diagonal.
    float share = dist * 0.38f;
    Input& in = world.input();
    if (d.x < -share) in.action_press("move_left");
    if (d.x > share) in.action_press("move_right");
    if (d.y < -share) in.action_press("move_up");
    if (d.y > share) in.action_press("move_down");
}

}  // namespace eh::playtest
