#include "bot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui_testing.h"
#include "engine/ui_widgets.h"
#include "game/enemy.h"
#include "game/hud/death_panel.h"
#include "game/hud/hud.h"
#include "game/hud/level_up_panel.h"
#include "game/hud/talent_panel.h"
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

// Enemies this close to the camp are hurting it: deal with them first.
constexpr float CAMP_THREAT_DISTANCE = 260.0f;

Node2D* pick_goal(World& world, Vec2 from) {
    auto alive = [](const Enemy& e) { return !e._dying; };
    if (auto* camp = world.first<Node2D>("camp")) {
        Vec2 c = camp->global_position();
        Node2D* threat = nearest<Enemy>(world.group("enemies"), c, alive);
        if (threat && threat->global_position().distance_to(c) < CAMP_THREAT_DISTANCE) return threat;
    }
    if (Node2D* e = nearest<Enemy>(world.group("enemies"), from, alive)) return e;
    if (auto* main = world.first<Main>("main")) {
        std::vector<Node*> pickups;
        for (auto& c : main->children()) pickups.push_back(c.get());
        if (Node2D* chest = nearest<ResourcePickup>(
                pickups, from, [](const ResourcePickup& p) { return p.pickup_type == "chest"; }))
            return chest;
    }
    return nearest<Tree>(world.group("trees"), from, [](const Tree& t) { return !t.is_dead(); });
}

}  // namespace

// Answers the panels a run meets: the first boost on a level-up, revival on death.
bool answer_panel(World& world) {
    auto* hud = world.first<Hud>("hud");
    Control* panel = hud ? hud->open_panel() : nullptr;
    if (!panel) return false;
    std::string_view open = hud->open_panel_name();
    if (open == DeathPanel::NAME) {
        if (Control* revive = find_control_by_text(panel, "复活")) click_control(world, revive);
        return true;
    }
    if (open == TalentPanel::NAME) {
        // Strength first, then speed of attack; close the panel when no point is left to spend.
        for (const char* id : {"atk", "aspd"}) {
            Node* row = nullptr;
            for (Button* b : find_buttons(panel))
                if (b->parent() && b->parent()->name() == std::string("Talent_") + id) row = b->parent();
            Button* plus = row ? row->find_child_of_type<Button>() : nullptr;
            if (plus && !plus->disabled()) {
                click_control(world, plus);
                return true;
            }
        }
        if (Control* close = find_control_by_text(panel, "关闭")) click_control(world, close);
        return true;
    }
    if (open == LevelUpPanel::NAME) {
        // Like a player out to clear waves: harder hits first, then faster ones.
        std::vector<Button*> choices;
        for (Button* b : find_buttons(panel))
            if (b->is_visible_in_tree() && !b->disabled()) choices.push_back(b);
        Button* pick = choices.empty() ? nullptr : choices.front();
        for (const char* id : {"atk", "aspd"}) {
            std::string wanted;
            for (const Buff& buff : BUFFS())
                if (buff.id == id) wanted = buff.name;
            auto it = std::find_if(choices.begin(), choices.end(), [&](Button* b) {
                return b->text().find(wanted) != std::string::npos ||
                       (find_control_by_text(b, wanted) != nullptr);
            });
            if (it != choices.end()) {
                pick = *it;
                break;
            }
        }
        if (pick) click_control(world, pick);
    }
    return true;
}

// With talent points to spend, opens the talent panel through its button.
bool open_talents(World& world) {
    auto* hud = world.first<Hud>("hud");
    auto* player = world.first<Player>("player");
    if (!hud || !player || player->talent_points <= 0 || world.paused()) return false;
    for (Button* b : find_buttons(hud)) {
        if (b->is_visible_in_tree() && b->text().rfind("天赋", 0) == 0) {
            click_control(world, b);
            return true;
        }
    }
    return false;
}

// When the straight way crosses the camp, walks along the camp's wall toward the goal's side
// (the camp is the one large obstacle; trees are small enough to slide past).
Vec2 _around_camp(World& world, Vec2 from, Vec2 to, Vec2 way) {
    auto* camp = world.first<Node2D>("camp");
    if (!camp) return way;
    constexpr float CLEARANCE = 95.0f;
    Vec2 c = camp->global_position() + Vec2(0, 8);
    Vec2 dir = way.normalized();
    float along = (c - from).dot(dir);
    if (along <= 0 || along >= way.length()) return way;
    Vec2 closest = from + dir * along;
    if (closest.distance_to(c) >= CLEARANCE) return way;
    Vec2 out = (from - c).normalized();
    float side = (from - c).cross(to - c) >= 0 ? 1.0f : -1.0f;
    Vec2 tangent{-out.y * side, out.x * side};
    return (tangent + out * 0.3f) * way.length();
}

void release_bot(World& world) {
    for (const char* a : MOVES) world.input().action_release(a);
}

void steer_bot(World& world) {
    if (answer_panel(world) || open_talents(world)) return;
    auto* player = world.first<Player>("player");
    if (!player) return;
    Node2D* goal = pick_goal(world, player->global_position());
    release_bot(world);
    if (!goal) return;
    Vec2 from = player->global_position();
    Vec2 d = goal->global_position() - from;
    float dist = d.length();
    if (dist <= ARRIVE_DISTANCE) return;
    d = _around_camp(world, from, goal->global_position(), d);
    // An axis is pressed when it carries a fair share of the way, so the walk is straight or diagonal.
    float share = dist * 0.38f;
    Input& in = world.input();
    if (d.x < -share) in.action_press("move_left");
    if (d.x > share) in.action_press("move_right");
    if (d.y < -share) in.action_press("move_up");
    if (d.y > share) in.action_press("move_down");
}

}  // namespace eh::playtest
