#pragma once
// A simple stand-in for a person playing: walks the character toward what it should fight.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/world.h"

namespace eh::playtest {

// Presses the move actions toward a living enemy close to the camp, else the nearest living
// enemy, else a chest lying on the ground, else another pickup (armour while the bag has room),
// else the nearest tree; releases them when there is nothing to go for. Open panels are answered
// through their buttons: the level-up panel with a boost, the death panel with revival, the
// camp's fall with a restart; talent points are spent, a piece in the bag better than the one
// worn is put on through the bag panel, and the waves are switched on once the last level is won.
// With wood in hand it goes home to repair a camp below half health, build up to four towers
// beside it, and upgrade the towers and the camp, through the same panels a person uses; with
// the gold for one it buys a bow from the merchant; through the main weapon panel it wears the
// better weapon, sells the other, and sets the gems it finds into a dark weapon it holds.
// After the victory it closes the victory panel and travels: to the portal and through its
// panel to level 1 (later by turns straight to level 2 once that is offered), through the packs
// to the boss, picks up the boss's weapon, on through the golden portal, and home by "回营地"
// when its health runs low or the level is done. Once, in a quiet moment at home, it moves a tree
// that stands beside it out of its way through "装饰", "移动树木", a drag, ✓ and "完成".
class Bot {
public:
    // What the bot has done at the camp and the merchant, for the runner's dump.
    struct Chores {
        int64_t repairs = 0;
        int64_t towers_built = 0;
        int64_t tower_upgrades = 0;
        int64_t camp_upgrades = 0;
        int64_t bows_bought = 0;
        // Trips to the other world: entries from home, arrivals at level 2 (from home or from
        // level 1) and those straight from home, other-world bosses killed, weapons picked up
        // abroad, returns home.
        int64_t trips = 0;
        int64_t level2_entries = 0;
        int64_t level2_from_home = 0;
        int64_t other_bosses_killed = 0;
        int64_t weapons_collected = 0;
        // Gems that came into the gem bag while the bot played, wherever they were found.
        int64_t gems_collected = 0;
        int64_t returns = 0;
        // Trees moved in the decorate mode.
        int64_t trees_moved = 0;
    };

    // One frame's decision, made before the frame runs.
    void steer(World& world);
    void release(World& world);
    // The world's tree was replaced (a restart): what was remembered about it is gone.
    void reset();
    // Counted over the whole script, restarts included.
    const Chores& chores() const { return _work; }

private:
    enum class Errand : uint8_t { None, Repair, Build, UpgradeTower, UpgradeCamp };
    // The camp work the wood pays for now, most pressing first.
    Errand _errand(World& world) const;
    // Works the camp's, the build and the tower panels toward the errand; true when a panel was open.
    bool _answer_camp_panels(World& world, Errand errand);
    // At the camp: opens the panel the errand needs; true when it clicked.
    bool _start_errand(World& world, Errand errand);
    // In the build mode: pins the preview on a free place beside the camp, then confirms.
    void _place_tower(World& world);
    // ---- trips
    // Counts what the trips did, from what the world shows.
    void _watch_trip(World& world);
    // The victory, portal and return panels; true when one was open.
    bool _answer_trip_panels(World& world);
    // Where a trip leads now (the portal, a weapon on the ground), or null; clicks the portal's or
    // the return button when it is time, and sets `acted`.
    const Node2D* _trip_goal(World& world, Vec2 from, bool& acted);
    bool _wants_trip(World& world) const;
    // ---- tidying: one step of moving a tree out of the way; true while it is under way.
    enum class Tidy : uint8_t { None, Panel, Choosing, Carrying, Confirming, Ending, Done };
    bool _tidy(World& world);
    // Starts it when a tree stands in the way in a quiet moment; true when it clicked.
    bool _start_tidy(World& world, Vec2 from);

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
    Chores _work;
    // Repairing goes on to full health once begun.
    bool _topping_up = false;
    // The place tried in the build mode, and how often the mode was left unbuilt in a row.
    int _spot = -1;
    int _failed_spots = 0;
    // ---- trips
    bool _abroad = false;
    int64_t _level_abroad = 0;
    bool _boss_alive = false;
    size_t _weapons_in_bag = 0;
    // Unknown until first seen, so gems granted before the bot starts are not counted as found.
    std::optional<size_t> _gems_in_bag;
    uint64_t _next_trip_tick = 0;
    uint64_t _next_better_bow_tick = 0;
    uint64_t _returned_tick = 0;
    // ---- tidying
    Tidy _tidy_step = Tidy::None;
    NodeId _tidy_tree;
    Vec2 _tidy_to;
};

}  // namespace eh::playtest
