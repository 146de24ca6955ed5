/*
 * Checks a tower and its bolts in a running playfield: which enemy is aimed at, how often shots
 * come, what a bolt hits or passes, what an upgrade costs, and how the footing blocks walkers. A
 * test adds nodes to the main node, steps the world with frames(n) at 60 frames a second, then
 * reads the nodes or the bolts found among the main node's children. Nodes must be added before
 * the step that is to see them, and damage and removals show once the frame that caused them has
 * ended. Where a node may be freed, its id is kept and looked up instead of its pointer.
 */
#include "game/world/tower.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "case_names.h"
#include "fixtures/playfield_fixture.h"
#include "game/world/enemy.h"
#include "game/world/tree.h"

namespace eh::game::testing {
namespace {

using test_cases::PrintTo;

// Records, from inside the frame's updates, what a test must see before the end of the frame.
class FrameProbe : public Node {
public:
    FrameProbe() : Node("FrameProbe") {}
    void _process(double) override {
        if (on_process) on_process();
    }
    // May stay empty: the probe then does nothing, so it can join the world before the test sets
    // the callback.
    std::function<void()> on_process;
};

// Starts the playfield with a harmless player and offers helpers that add towers, enemies and
// bolts to the main node. That node owns what is added; the returned pointers can be used as long
// as their node lives.
class TowerTest : public PlayfieldTest {
protected:
    // Left of the player, far from it and from the camp.
    static constexpr Vec2 TOWER_AT{500, 700};

    void SetUp() override {
        PlayfieldTest::SetUp();
        // Has to come before the changes below, which work on the player of the started playfield.
        start_with<RecordingHud>(QUIET);
        // Unarmed and unhurt: the player must not strike the enemies the tests place, nor fall.
        set_fields([&](PlayerStatus::Fields& f) { f.equipped_main.reset(); });
        player()->god_mode = true;
    }

    // Adds a tower and raises it by granting exactly the price of the next level before each
    // upgrade. Two upgrades grant 30 and then 60 wood, so the wood ends at 0 and what the player
    // had before is overwritten. More than two would fail the check, since level 3 is the last.
    Tower* tower_at(Vec2 pos, int64_t upgrades = 0) {
        auto* t = main_node()->add(std::make_unique<Tower>());
        t->set_position(pos);
        for (int64_t i = 0; i < upgrades; ++i) {
            set_fields([&](PlayerStatus::Fields& f) { f.wood = tower_upgrade_cost(t->level); });
            EXPECT_TRUE(t->upgrade());
        }
        return t;
    }
    // An enemy that stands where it is put; `mult` scales its health.
    Enemy* still_enemy(Vec2 pos, double mult = 100) {
        // The default factor of 100 gives enough health to outlast a test's bolts, so that lost()
        // can add up their damage.
        Enemy* e = walking_enemy(pos, mult);
        e->speed = 0;
        return e;
    }
    // Health, the boss flag and the position are set before the enemy joins the main node, so no
    // step meets it half configured.
    Enemy* walking_enemy(Vec2 pos, double mult = 1, bool boss = false) {
        auto e = std::make_unique<Enemy>();
        e->setup(mult, boss);
        e->set_position(pos);
        return main_node()->add(std::move(e));
    }
    // A bolt without a tower, so that range and rhythm play no part. Callers pass a dir of length
    // 1; the default damage is that of a level 1 tower.
    TowerProjectile* bolt_at(Vec2 pos, Vec2 dir, int64_t damage = 6) {
        auto* b = main_node()->add(std::make_unique<TowerProjectile>());
        b->setup(pos, dir, damage);
        return b;
    }
    // Collects the bolts still in flight. One that has hit is queued for deletion and is left out,
    // even if it has not been removed yet.
    std::vector<TowerProjectile*> bolts() const {
        std::vector<TowerProjectile*> out;
        for (auto& c : main_node()->children())
            if (auto* b = dynamic_cast<TowerProjectile*>(c.get()); b && !b->is_queued_for_deletion())
                out.push_back(b);
        return out;
    }
    // Takes an id because a pointer to a freed node must not be read, while the id of a freed node
    // resolves to null.
    bool alive(NodeId id) const { return world.resolve(id) != nullptr; }
    // Frames until the bolts in flight are gone, at most their lifetime.
    void until_no_bolts() {
        // A bolt lives 180 frames, so 200 outlast those in flight. The cap also ends the loop if a
        // tower keeps adding new ones.
        for (int i = 0; i < 200 && !bolts().empty(); ++i) frames(1);
    }
    // The sum of all damage taken, provided the enemy started at full health and has not been
    // freed.
    static double lost(const Enemy* e) { return e->max_health - e->health; }
};

// ---------------------------------------------------------------- targeting

struct TowerTargetCase {
    const char* name;
    std::vector<Vec2> enemies;  // offsets from the tower, in the order they join "enemies"
    int target;                 // index of the one shot at, -1 for no shot
};

class TowerTargetTest : public TowerTest, public ::testing::WithParamInterface<TowerTargetCase> {};

// A fresh tower fires on its first step if it has a target, so one frame is enough to see its
// choice. The bolt's direction tells which enemy was chosen: in NearestOfThree the distances are
// 300, 200 and 250, so the aim must be (0, -1), that of index 1.
TEST_P(TowerTargetTest, ShootsAtTheNearestWithinRangeTheLaterOnATie) {
    const TowerTargetCase& c = GetParam();
    tower_at(TOWER_AT);
    for (Vec2 offset : c.enemies) still_enemy(TOWER_AT + offset);
    frames(1);
    std::vector<TowerProjectile*> shot = bolts();
    // Returns here because -1 must not be used as an index below.
    if (c.target < 0) {
        EXPECT_TRUE(shot.empty());
        return;
    }
    ASSERT_EQ(shot.size(), 1u);
    Vec2 aim = c.enemies[size_t(c.target)].normalized();
    EXPECT_NEAR(shot[0]->flight().direction.x, aim.x, 1e-5);
    EXPECT_NEAR(shot[0]->flight().direction.y, aim.y, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TowerTargetTest,
    ::testing::Values(TowerTargetCase{"ExactlyAtRange", {{320, 0}}, 0},
                      TowerTargetCase{"ExactlyAtRangeOnADiagonal", {{-192, 256}}, 0},
                      TowerTargetCase{"JustBeyondRange", {{320.1f, 0}}, -1},
                      TowerTargetCase{"InRangeBehindOneBeyond", {{0, -330}, {0, 310}}, 1},
                      TowerTargetCase{"NearestOfThree", {{300, 0}, {0, -200}, {-250, 0}}, 1},
                      TowerTargetCase{"TieGoesToTheLaterMember", {{0, 200}, {200, 0}}, 1},
                      TowerTargetCase{"TieGoesToTheLaterMemberWhateverTheSide", {{200, 0}, {0, 200}}, 1},
                      TowerTargetCase{"NearerAfterATie", {{150, 0}, {0, 150}, {-100, 0}}, 2}),
    test_cases::ByName{});

// ---------------------------------------------------------------- firing rhythm and tint

TEST_F(TowerTest, AfterLongIdleFiresOnTheFrameAnEnemyEntersThenEveryHalfSecond) {
    Tower* t = tower_at(TOWER_AT);
    // At 330 units it is just outside the range of 320, so the tower idles with an enemy in the
    // group.
    Enemy* e = still_enemy(TOWER_AT + Vec2{330, 0});
    frames(600);  // ten seconds with nothing in range
    EXPECT_TRUE(bolts().empty());

    // From 200 units a bolt at 530 units a second needs at most 23 frames to hit, fewer than the
    // 30 between two shots.
    e->set_position(TOWER_AT + Vec2{200, 0});
    std::vector<int> shot_frames;
    size_t seen = 0;
    for (int f = 1; f <= 91; ++f) {
        frames(1);
        // Each bolt hits the standing enemy well before the next shot.
        size_t now = bolts().size();
        // A shot shows as a rise in the number of bolts. This works because the count falls back
        // to 0 before the next shot; with overlapping flights a hit and a shot in the same frame
        // would cancel out.
        if (now > seen) shot_frames.push_back(f);
        seen = now;
    }
    // Thirty frames apart: neither a burst to work off the idle time, nor a frame late from drift.
    EXPECT_EQ(shot_frames, (std::vector<int>{1, 31, 61, 91}));
    EXPECT_DOUBLE_EQ(lost(e), 3 * 6.0);  // the fourth is still in flight
    EXPECT_EQ(t->level, 1);
}

TEST_F(TowerTest, TintsOnlyForAMomentAfterEachShot) {
    Tower* t = tower_at(TOWER_AT);
    frames(1);
    EXPECT_EQ(t->sprite()->modulate(), colors::WHITE);
    still_enemy(TOWER_AT + Vec2{0, 250});
    frames(1);  // the shot
    ASSERT_EQ(bolts().size(), 1u);
    // Counted from the shot, the tint is read after 1, 6 and 9 frames. The next shot comes 30
    // frames after the first, so it cannot tint the tower again in between.
    frames(1);
    EXPECT_EQ(t->sprite()->modulate(), Tower::FIRE_TINT);
    frames(5);  // 0.1 s after the shot
    EXPECT_EQ(t->sprite()->modulate(), Tower::FIRE_TINT);
    frames(3);  // 0.15 s
    EXPECT_EQ(t->sprite()->modulate(), colors::WHITE);
}

TEST_F(TowerTest, StandsStillWhileTheWorldIsPausedAndSoDoItsBolts) {
    Tower* t = tower_at(TOWER_AT);
    // Flies straight up while the enemy is later placed to the right, so time alone could end this
    // bolt.
    TowerProjectile* b = bolt_at(TOWER_AT + Vec2{0, -200}, {0, -1});
    frames(1);
    world.hold_pause("test");
    // Joins during the pause, when the tower must not react to it; the first frame after the
    // release brings the shot.
    still_enemy(TOWER_AT + Vec2{200, 0});
    const Vec2 bolt_at_pause = b->position();
    const double life_at_pause = b->flight().lifetime;
    const double timer_at_pause = t->_attack_timer;
    frames(240);  // longer than a bolt lives
    EXPECT_EQ(bolts().size(), 1u);
    // Compared exactly, without a tolerance: a paused step must not touch these values at all.
    EXPECT_EQ(b->position(), bolt_at_pause);
    EXPECT_EQ(b->flight().lifetime, life_at_pause);
    EXPECT_EQ(t->_attack_timer, timer_at_pause);

    world.release_pause("test");
    frames(1);
    // The old bolt, which has used up 2 of its 180 frames, and the tower's new one.
    EXPECT_EQ(bolts().size(), 2u);
}

// ---------------------------------------------------------------- the bolt

TEST_F(TowerTest, BoltFliesStraightAt530APointedAlongItsFlight) {
    struct Flight {
        Vec2 dir;
        float rotation_deg;  // the picture points up-right
    };
    // The picture's rotation is the flight angle plus 50 degrees, with y pointing down: flying
    // down gives 90 + 50 = 140, and flying up-right gives -45 + 50 = 5.
    const Flight flights[] = {{{1, 0}, 50}, {{0, 1}, 140}, {{-1, 0}, 230}, {Vec2{1, -1}.normalized(), 5}};
    std::vector<TowerProjectile*> flying;
    for (const Flight& f : flights) flying.push_back(bolt_at(TOWER_AT, f.dir));
    frames(60);
    for (size_t i = 0; i < flying.size(); ++i) {
        SCOPED_TRACE(i);
        const TowerProjectile* b = flying[i];
        Vec2 expected = TOWER_AT + flights[i].dir * 530.0f;
        EXPECT_NEAR(b->position().x, expected.x, 0.05);
        EXPECT_NEAR(b->position().y, expected.y, 0.05);
        float want = deg_to_rad(flights[i].rotation_deg);
        // Cosine and sine are compared instead of the angle itself, so that 230 and -130 degrees
        // count as the same rotation.
        EXPECT_NEAR(std::cos(b->rotation()), std::cos(want), 1e-5);
        EXPECT_NEAR(std::sin(b->rotation()), std::sin(want), 1e-5);
    }
}

TEST_F(TowerTest, AMissVanishesAfterThreeSecondsAnd1590UnitsAlsoOffTheMap) {
    struct Miss {
        const char* name;
        Vec2 from, dir;
        bool leaves_map;
    };
    const Miss misses[] = {
        {"across the map", {300, 100}, {1, 0}, false},
        {"out over the left edge", {200, 600}, {-1, 0}, true},
        {"out over the bottom edge", {1800, 1200}, Vec2{1, 1}.normalized(), true},
    };
    // Keeps ids, because the bolts are freed during the test and their pointers would then dangle.
    std::vector<NodeId> ids;
    for (const Miss& m : misses) ids.push_back(bolt_at(m.from, m.dir)->id());
    // One step short of the end, at 530 * 179 / 60, about 1581 units. The bolt that starts at x =
    // 200 and flies left is then near x = -1381, so leaving the map neither stops nor removes it.
    frames(179);
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(misses[i].name);
        auto* b = world.find<TowerProjectile>(ids[i]);
        ASSERT_NE(b, nullptr);
        EXPECT_NEAR(b->position().distance_to(misses[i].from), 530.0 * 179 / 60, 0.5);
        Vec2 p = b->position();
        bool off = p.x < 0 || p.y < 0 || p.x > MAP_SIZE.x || p.y > MAP_SIZE.y;
        EXPECT_EQ(off, misses[i].leaves_map);
    }
    frames(1);  // the 180th step: 3 s, 1590 units
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_FALSE(alive(ids[i])) << misses[i].name;
}

TEST_F(TowerTest, ABoltEnteringTwoEnemiesInOneStepHurtsBothAndNoOneBeyond) {
    const Vec2 from{400, 300};
    // The two stand at the same x, 6 units to either side of the flight line, so the bolt reaches
    // both in the same step of about 8.8 units.
    Enemy* upper = still_enemy(from + Vec2{40, -6});
    Enemy* lower = still_enemy(from + Vec2{40, 6});
    Enemy* beyond = still_enemy(from + Vec2{120, 0});
    frames(1);
    bolt_at(from, {1, 0}, 12);
    until_no_bolts();
    frames(1);
    EXPECT_DOUBLE_EQ(lost(upper), 12.0);
    EXPECT_DOUBLE_EQ(lost(lower), 12.0);
    EXPECT_DOUBLE_EQ(lost(beyond), 0.0);
}

TEST_F(TowerTest, DamageLandsAtTheEndOfTheFrameWithoutAPush) {
    Enemy* e = still_enemy(TOWER_AT + Vec2{60, 0});
    TowerProjectile* b = bolt_at(TOWER_AT, {1, 0}, 6);
    const NodeId bolt = b->id();
    // What the frame's updates see on the frame of the hit.
    double health_seen = -1;
    bool bolt_seen = false;
    auto* probe = main_node()->add(std::make_unique<FrameProbe>());
    // Catches the time between the hit and its effects, when the bolt is queued for deletion but
    // its id still resolves. The alive(bolt) test must come before b is read, because b dangles
    // once the node is freed. The test on health_seen keeps the first reading.
    probe->on_process = [&] {
        if (health_seen < 0 && alive(bolt) && b->is_queued_for_deletion()) {
            health_seen = e->health;
            bolt_seen = true;
        }
    };
    for (int i = 0; i < 60 && alive(bolt); ++i) frames(1);
    // If the probe never met that moment, health_seen would still be -1 and the next check would
    // say nothing about the hit.
    ASSERT_TRUE(bolt_seen);
    EXPECT_DOUBLE_EQ(health_seen, e->max_health);  // not yet during the frame
    EXPECT_FALSE(alive(bolt));
    EXPECT_DOUBLE_EQ(lost(e), 6.0);
    EXPECT_TRUE(e->_knockback.is_zero());
}

struct PassCase {
    const char* name;
    // Puts something in the bolt's way, on the player's start; returns a readout that must not
    // change.
    std::function<std::function<int64_t()>(Main&)> place;
};

class BoltPassTest : public TowerTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(BoltPassTest, PassesItToHitTheEnemyBehind) {
    const PassCase& c = GetParam();
    // Along the player's row, so that the player can be the thing in the way.
    const Vec2 in_way = Main::PLAYER_START;
    // The bolt starts 150 units before the obstacle and the enemy stands 150 units behind it, all
    // on one row.
    const Vec2 from = in_way - Vec2{150, 0};
    std::function<int64_t()> readout = c.place(*main_node());
    Enemy* e = still_enemy(in_way + Vec2{150, 0});
    frames(1);
    // Read after a frame has run, so that a change caused by placing the thing is not blamed on
    // the bolt.
    const int64_t before = readout();
    bolt_at(from, {1, 0}, 12);
    until_no_bolts();
    frames(1);
    // The full 12 on the enemy behind shows the passage, since a bolt is spent on the enemy it
    // hits.
    EXPECT_DOUBLE_EQ(lost(e), 12.0);
    EXPECT_EQ(readout(), before);
}

// For an obstacle without a number to compare. The constant makes the before and after check hold,
// so the hit on the enemy behind decides the case alone.
std::function<int64_t()> nothing_to_read() {
    return [] { return int64_t(0); };
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoltPassTest,
    ::testing::Values(PassCase{"Player",
                               [](Main& m) {
                                   // Nothing is moved here: the player's start is the spot in the
                                   // way, and the player stands on it.
                                   Player* p = m.player();
                                   return std::function<int64_t()>([p] { return p->status().health(); });
                               }},
                      PassCase{"Tree",
                               [](Main& m) {
                                   // Moved off the player's row to stand in the way alone.
                                   m.player()->set_position({1200, 1000});
                                   auto* tree = m.add(std::make_unique<Tree>());
                                   // Subtracting the offset puts the trunk, and not merely the
                                   // node's origin, on the bolt's line.
                                   tree->set_position(Main::PLAYER_START - Tree::TRUNK_OFFSET);
                                   return std::function<int64_t()>([tree] { return tree->health; });
                               }},
                      PassCase{"Camp",
                               [](Main& m) {
                                   m.player()->set_position({1200, 1000});
                                   Camp* c = m.camp();
                                   c->set_position(Main::PLAYER_START - Vec2{0, 8});
                                   return std::function<int64_t()>([c] { return c->health; });
                               }},
                      PassCase{"Tower",
                               [](Main& m) {
                                   m.player()->set_position({1200, 1000});
                                   auto* tower = m.add(std::make_unique<Tower>());
                                   tower->set_position(Main::PLAYER_START - Tower::FOOT_OFFSET);
                                   tower->_attack_timer = 1e9;  // its own bolts would blur the count
                                   return nothing_to_read();
                               }}),
    test_cases::ByName{});

TEST_F(TowerTest, ADyingEnemyIsTargetedButTheBoltFliesThroughIt) {
    Tower* t = tower_at(TOWER_AT);
    // Killed before the tower's first look; it stays in "enemies" while it falls.
    Enemy* dying = still_enemy(TOWER_AT + Vec2{100, 0}, 1);
    // Beyond the range, on the same line.
    Enemy* behind = still_enemy(TOWER_AT + Vec2{400, 0});
    dying->take_damage(dying->health);
    ASSERT_TRUE(dying->is_dying());
    frames(1);
    std::vector<TowerProjectile*> shot = bolts();
    // The enemy behind is 400 units away, beyond the range of 320, so this shot can only be meant
    // for the dying one.
    ASSERT_EQ(shot.size(), 1u);
    EXPECT_EQ(shot[0]->flight().direction, (Vec2{1, 0}));
    t->_attack_timer = 1e9;  // one bolt: it would go on shooting at the falling one
    until_no_bolts();
    frames(1);
    // A bolt flies up to 1590 units, far past the tower's range, so it reaches the enemy at 400
    // once the dying one has not used it up.
    EXPECT_DOUBLE_EQ(lost(behind), double(t->damage));
}

// ---------------------------------------------------------------- upgrades

struct TowerLevelCase {
    const char* name;
    int64_t upgrades_before;  // paid for at their exact cost first
    int64_t wood;
    bool upgraded;
    int64_t level, damage, wood_after;
};

class TowerUpgradeTest : public TowerTest, public ::testing::WithParamInterface<TowerLevelCase> {};

TEST_P(TowerUpgradeTest, CostsWoodRaisesDamageAndChangesTheImage) {
    const TowerLevelCase& c = GetParam();
    Tower* t = tower_at(TOWER_AT, c.upgrades_before);
    // Set after tower_at, whose own upgrades overwrite the wood and spend it down to 0.
    set_fields([&](PlayerStatus::Fields& f) { f.wood = c.wood; });
    EXPECT_EQ(t->upgrade(), c.upgraded);
    EXPECT_EQ(t->level, c.level);
    EXPECT_EQ(t->damage, c.damage);
    EXPECT_EQ(status().wood(), c.wood_after);
    EXPECT_EQ(t->sprite()->texture(), "assets/tower_" + std::to_string(c.level) + ".png");
}

// The pairs 30 and 29, 60 and 59 pin the prices to the unit. A refused upgrade leaves level,
// damage, wood and image as they were; at level 3 even 1000 wood buys nothing and none of it is
// taken.
INSTANTIATE_TEST_SUITE_P(Cases, TowerUpgradeTest,
                         ::testing::Values(TowerLevelCase{"ToLevel2For30", 0, 30, true, 2, 12, 0},
                                           TowerLevelCase{"ToLevel2KeepsTheRest", 0, 100, true, 2, 12, 70},
                                           TowerLevelCase{"ToLevel2Short", 0, 29, false, 1, 6, 29},
                                           TowerLevelCase{"ToLevel3ForExactly60", 1, 60, true, 3, 20, 0},
                                           TowerLevelCase{"ToLevel3Short", 1, 59, false, 2, 12, 59},
                                           TowerLevelCase{"PastLevel3", 2, 1000, false, 3, 20, 1000}),
                         test_cases::ByName{});

TEST_F(TowerTest, StartsAtLevelOneAndRefusesAnUpgradeWithoutAPlayer) {
    Tower* t = tower_at(TOWER_AT);
    EXPECT_EQ(t->level, 1);
    EXPECT_EQ(t->damage, 6);
    EXPECT_EQ(t->sprite()->texture(), "assets/tower_1.png");
    EXPECT_TRUE(t->is_in_group("towers"));
    player()->queue_free();
    // queue_free() only marks the player; it is gone after this frame.
    frames(1);
    ASSERT_EQ(player(), nullptr);
    EXPECT_FALSE(t->upgrade());
    EXPECT_EQ(t->level, 1);
    EXPECT_EQ(t->damage, 6);
}

TEST_F(TowerTest, ItsBoltsHitForItsLevelsDamage) {
    for (int64_t upgrades : {0, 1, 2}) {
        SCOPED_TRACE(upgrades);
        Vec2 at = TOWER_AT + Vec2{0, float(upgrades) * -250};
        Tower* t = tower_at(at, upgrades);
        Enemy* e = still_enemy(at + Vec2{-150, 0});
        frames(1);
        ASSERT_EQ(bolts().size(), 1u);
        // The bolt covers 150 units in at most 17 frames, before the next shot is due after 30, so
        // exactly one bolt's damage is counted.
        until_no_bolts();
        frames(1);
        EXPECT_DOUBLE_EQ(lost(e), double(TOWER_LEVEL_DAMAGE[size_t(upgrades)]));
        // Both must go before the next pass. The next enemy stands about 292 units from this
        // tower, within its range, so its bolts would mix with those of the next one.
        t->queue_free();
        e->queue_free();
        frames(1);
    }
}

// ---------------------------------------------------------------- an obstacle

struct WalkerCase {
    const char* name;
    float lane;  // the walker's offset across its way from the footing's centre
    bool boss;
    float body_radius;
};

class TowerBlockTest : public TowerTest, public ::testing::WithParamInterface<WalkerCase> {};

TEST_P(TowerBlockTest, AWalkerGoesAroundOrStopsButNeverThrough) {
    const WalkerCase& c = GetParam();
    // Straight between the walker and the player it heads for.
    const Vec2 foot{900, Main::PLAYER_START.y};
    Tower* t = tower_at(foot - Tower::FOOT_OFFSET);
    t->_attack_timer = 1e9;  // holds its fire: the walker must live to reach it
    Enemy* e = walking_enemy({600, foot.y + c.lane}, 1, c.boss);
    frames(1);
    // The smallest distance over the whole walk is kept, not the last one, so that slipping
    // through the footing for a moment is caught too.
    float nearest = 1e9f;
    for (int i = 0; i < 60 * 8; ++i) {
        frames(1);
        nearest =
            std::min(nearest, e->global_position().distance_to(t->global_position() + Tower::FOOT_OFFSET));
    }
    // Two touching circles have their centres one sum of radii apart. Half a unit of overlap is
    // tolerated; walking through would bring the value far below that.
    EXPECT_GE(nearest, Tower::FOOT_RADIUS + c.body_radius - 0.5f);
    // It did walk up to the footing.
    EXPECT_LT(nearest, Tower::FOOT_RADIUS + c.body_radius + 2.0f);
}

// A lane of 0 meets the middle of the footing and 9 meets it off centre. The boss has four times
// the body radius, so its centre must stay that much farther out.
INSTANTIATE_TEST_SUITE_P(Cases, TowerBlockTest,
                         ::testing::Values(WalkerCase{"HeadOn", 0, false, Enemy::BODY_RADIUS},
                                           WalkerCase{"OffCentre", 9, false, Enemy::BODY_RADIUS},
                                           WalkerCase{"BossHeadOn", 0, true, Enemy::BODY_RADIUS * 4}),
                         test_cases::ByName{});

}  // namespace
}  // namespace eh::game::testing
