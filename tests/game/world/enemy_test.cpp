/*
 * Drives Enemy through small worlds and checks its strength, looks, targeting, attacks, knockback,
 * death and drops. Apart from one test that builds a bare world, each test calls arena() first,
 * then spawn(), then steps time with frames() at 60 steps a second. The player, camp, HUD and main
 * node in the arena are recorders: the enemy acts on them through its usual calls, and the tests
 * read back what was logged. Random outcomes are fixed by queueing draws before the killing blow,
 * so the order of the queued values is part of what is checked. Pointers to nodes are borrowed
 * from the tree and go stale once a freed node has been removed.
 */
#include "game/world/enemy.h"

#include <string>
#include <vector>

#include "case_names.h"
#include "fixtures/playfield_fixture.h"
#include "fixtures/records_fixture.h"
#include "game/world/layers.h"
#include "game/world/loot.h"
#include "game/world/main_weapon_drop.h"
#include "game/world/projectile.h"
#include "game/world/resource_pickup.h"

namespace eh::game::testing {
namespace {

// The player as a target only: it stands where a test puts it, never strikes back, and counts hits.
class TargetPlayer : public Player {
public:
    using Player::take_damage;
    // Only logs the hit and does not call the base, so no number of strikes can kill the target.
    // The using-declaration above keeps the other take_damage overloads visible, which this
    // override would otherwise hide.
    void take_damage(double amount, Vec2) override {
        hits.push_back(amount);
        hit_frames.push_back(world()->frame());
    }
    // Both steps are emptied so the player neither moves nor acts, which keeps the distances set
    // by a test exact.
    void _process(double) override {}
    void _physics_process(double) override {}

    // Filled together, so hits[i] landed in frame hit_frames[i]. The rhythm test relies on this
    // pairing.
    std::vector<double> hits;
    std::vector<uint64_t> hit_frames;
};

// Logs the boss bar calls in order, so a test can compare the whole sequence at once, including
// calls that should not have come. It can also pause the world from inside the level-up offer.
class BossBarHud : public RecordingHud {
public:
    // The defaulted comparison lets whole vectors of calls be checked with one EXPECT_EQ. A "hide"
    // carries no numbers and keeps the zeros, so {"hide"} matches it.
    struct Call {
        std::string op;
        int64_t cur = 0, max = 0;
        bool operator==(const Call&) const = default;
    };
    void show_boss_bar(int64_t cur, int64_t max) override { bar.push_back({"show", cur, max}); }
    void update_boss_bar(int64_t cur, int64_t max) override { bar.push_back({"update", cur, max}); }
    void hide_boss_bar() override { bar.push_back({"hide"}); }
    // As the real level-up panel does.
    void show_level_up_choice(int64_t) override {
        ++level_up_offers;
        // The pause is taken while the caller is still running, so a kill that levels the player
        // up is paused in the middle of its own take_damage.
        if (pause_on_level_up) world()->hold_pause("test");
    }

    std::vector<Call> bar;
    int level_up_offers = 0;
    // Off by default, so a level-up is only counted and the world runs on unless a test asks for
    // the pause.
    bool pause_on_level_up = false;
};

// Main without its waves and trees, recording the boss reports.
class ArenaMain : public Main {
public:
    // This replaces Main::_ready, which therefore does not run, so the group and the pause mode
    // have to be set here.
    void _ready() override {
        add_to_group("main");
        set_pause_mode(PauseMode::Always);
    }
    void _process(double) override {}
    void on_boss_died(Vec2 pos) override { boss_died.push_back(pos); }
    void on_other_boss_died(Vec2 pos) override { other_boss_died.push_back(pos); }

    // Separate lists for the home world and the other world, so a report sent to the wrong one
    // shows up as one entry too many and one too few.
    std::vector<Vec2> boss_died, other_boss_died;
};

// Looks at direct children only and keeps their order in the tree. The cast also accepts types
// derived from T. The pointers are borrowed and hold only until the node is removed.
template <class T>
std::vector<T*> children_of(const Node* n) {
    std::vector<T*> out;
    for (auto& c : n->children())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

// Shared set-up for the suites below. The pointers are null until arena() has run, and spawn()
// needs field, so arena() comes first.
class EnemyTest : public PlayfieldTest {
protected:
    // The player at (1200, 720), the camp at (1200, 500), as at the start of a run.
    void arena(bool with_camp = true) {
        // Set before any node enters the world, because the enemy takes its animation frames from
        // this folder when it is spawned.
        world.assets().set_root(EH_TEST_ASSET_DIR);
        auto main = std::make_unique<ArenaMain>();
        if (with_camp) {
            auto c = std::make_unique<HitRecordingCamp>();
            c->set_position(Main::CAMP_START);
            // Stays null when the arena is built without a camp, so tests that pass false must not
            // read through it.
            target_camp = main->add(std::move(c));
        }
        auto p = std::make_unique<TargetPlayer>();
        p->set_position(Main::PLAYER_START);
        target = main->add(std::move(p));
        bars = main->add(std::make_unique<BossBarHud>());
        hud = bars;
        // The world takes ownership of the tree here. The raw pointers kept above stay valid
        // because the nodes are not moved, only their owner changes.
        field = static_cast<ArenaMain*>(world.set_root(std::move(main)));
        frames(1);
    }
    // Kind and position are fixed before the enemy joins the tree, since entering already acts on
    // them: a boss shows its bar with its full health at that moment. The field owns the enemy and
    // the caller gets a borrowed pointer.
    Enemy* spawn(Vec2 pos, double mult = 1.0, bool boss = false, bool ranged = false, bool rare = false) {
        auto e = std::make_unique<Enemy>();
        e->setup(mult, boss, ranged, rare);
        e->set_position(pos);
        return field->add(std::move(e));
    }
    // Whether a live enemy's body covers a point (its collision is a circle).
    bool body_covers(Vec2 p) const {
        // The layer is shared with trees, but the arena plants none, so a hit here can only be an
        // enemy.
        return !world.physics().query_point(p, LAYER_ENEMIES_AND_TREES).empty();
    }

    ArenaMain* field = nullptr;
    TargetPlayer* target = nullptr;
    HitRecordingCamp* target_camp = nullptr;
    BossBarHud* bars = nullptr;
};

// ---------------------------------------------------------------- kinds

using test_cases::PrintTo;

// One row per kind and strength. Rows are filled by position, so the order of the fields matters:
// reach comes before stop, and sprite_scale, body_scale and radius follow the folder.
struct KindCase {
    const char* name;
    double mult;
    bool boss, ranged, rare;
    double health;
    int64_t damage;
    double speed, reach, stop;
    const char* folder;
    float sprite_scale, body_scale, radius;  // radius as the physics sees it
    Color tint;
};

// Taking the parameter interface beside the fixture gives each row a fresh world and its own test
// name.
class EnemyKinds : public EnemyTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(EnemyKinds, SetupFixesStrengthReachAndLook) {
    const KindCase& c = GetParam();
    arena();
    Vec2 at{400, 300};
    Enemy* e = spawn(at, c.mult, c.boss, c.ranged, c.rare);
    EXPECT_NEAR(e->max_health, c.health, 1e-9);
    EXPECT_NEAR(e->health, c.health, 1e-9);
    EXPECT_EQ(e->contact_damage, c.damage);
    EXPECT_NEAR(e->speed, c.speed, 1e-9);
    EXPECT_EQ(e->contact_range, c.reach);
    EXPECT_EQ(e->_stop_range, c.stop);
    EXPECT_EQ(e->_anim_dir, c.folder);
    EXPECT_EQ(e->sprite()->scale(), (Vec2{c.sprite_scale, c.sprite_scale}));
    EXPECT_EQ(e->scale(), (Vec2{c.body_scale, c.body_scale}));
    EXPECT_EQ(e->modulate(), c.tint);
    // Half a unit inside and half a unit outside pins the radius from both sides. For a boss of 48
    // the points lie 47.5 and 48.5 from its centre.
    EXPECT_TRUE(body_covers(at + Vec2{c.radius - 0.5f, 0}));
    EXPECT_FALSE(body_covers(at + Vec2{c.radius + 0.5f, 0}));
    EXPECT_EQ(e->is_boss, c.boss);
    EXPECT_EQ(e->is_ranged, c.ranged);
    EXPECT_EQ(e->is_rare, c.rare);
}

constexpr Color WHITE = colors::WHITE;
constexpr Color GOLDEN = Enemy::RARE_TINT;
INSTANTIATE_TEST_SUITE_P(Table, EnemyKinds,
                         ::testing::Values(KindCase{"normal_l1", 1.0, false, false, false, 6.0, 1, 90.0, 30,
                                                    30, "enemy_anim", 2.0f, 1, 12, WHITE},
                                           KindCase{"normal_l2", 1.55, false, false, false, 9.3, 1, 139.5, 30,
                                                    30, "enemy_anim", 2.0f, 1, 12, WHITE},
                                           KindCase{"normal_l3", 2.4025, false, false, false, 14.415, 2,
                                                    216.225, 30, 30, "enemy_anim", 2.0f, 1, 12, WHITE},
                                           KindCase{"normal_l4", 3.723875, false, false, false, 22.34325, 3,
                                                    335.14875, 30, 30, "enemy_anim", 2.0f, 1, 12, WHITE},
                                           KindCase{"ranged_l2", 1.55, false, true, false, 9.3, 1, 139.5, 30,
                                                    200, "ranged_anim", 2.0f, 1, 12, WHITE},
                                           KindCase{"boss_l1", 1.0, true, false, false, 27.0, 4, 90.0, 60, 30,
                                                    "boss_anim", 1.5f, 2, 48, WHITE},
                                           KindCase{"boss_l2", 1.55, true, false, false, 41.85, 4, 139.5, 60,
                                                    30, "boss_anim", 1.5f, 2, 48, WHITE},
                                           KindCase{"boss_l3", 2.4025, true, false, false, 64.8675, 9,
                                                    216.225, 60, 30, "boss_anim", 1.5f, 2, 48, WHITE},
                                           KindCase{"boss_l4", 3.723875, true, false, false, 100.544625, 13,
                                                    335.14875, 60, 30, "boss_anim", 1.5f, 2, 48, WHITE},
                                           KindCase{"boss_other_l1", 3.0, true, false, false, 81.0, 13, 270.0,
                                                    60, 30, "boss_anim", 1.5f, 2, 48, WHITE},
                                           KindCase{"boss_other_l2", 5.0, true, false, false, 135.0, 22,
                                                    450.0, 60, 30, "boss_anim", 1.5f, 2, 48, WHITE},
                                           KindCase{"rare_other_l1", 3.0, false, false, true, 39.6, 4, 270.0,
                                                    30, 30, "rare_anim", 3.2f, 1, 12, GOLDEN},
                                           KindCase{"rare_other_l2", 4.5, false, false, true, 59.4, 6, 405.0,
                                                    30, 30, "rare_anim", 3.2f, 1, 12, GOLDEN},
                                           // For look and strength rare wins over boss.
                                           KindCase{"rare_boss", 1.0, true, false, true, 13.2, 1, 90.0, 30,
                                                    30, "rare_anim", 3.2f, 1, 12, GOLDEN}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

// The boss comes first on purpose of the check: if widening changed a shape shared between
// enemies, the normal one spawned after it would be wide too. The boss circle is 24 before
// scaling, and its body scale of 2 makes that the 48 seen by the physics.
TEST_F(EnemyTest, BossWidensOnlyItsOwnCircle) {
    arena();
    Enemy* boss = spawn({400, 300}, 1.0, true);
    Enemy* normal = spawn({400, 700});
    EXPECT_EQ(std::get<CircleShape>(boss->shape(0).geom).radius, 2 * Enemy::BODY_RADIUS);
    EXPECT_EQ(std::get<CircleShape>(normal->shape(0).geom).radius, Enemy::BODY_RADIUS);
    EXPECT_FALSE(body_covers(Vec2{400, 700} + Vec2{Enemy::BODY_RADIUS + 0.5f, 0}));
}

// ---------------------------------------------------------------- boss bar

TEST_F(EnemyTest, BossBarShowsOnEntryFollowsHitsAndHidesOnDeath) {
    arena();
    Enemy* boss = spawn({400, 300}, 1.0, true);
    boss->take_damage(2.5);
    // Takes the boss from 24.5 to -5.5. The killing blow still sends an update, with the negative
    // value, before the bar is hidden.
    boss->take_damage(30.0);
    boss->take_damage(1.0);  // after death: nothing
    using C = BossBarHud::Call;
    // Health is cut toward zero: 24.5 -> 24, -5.5 -> -5.
    EXPECT_EQ(bars->bar,
              (std::vector<C>{{"show", 27, 27}, {"update", 24, 27}, {"update", -5, 27}, {"hide"}}));
}

// Uses a rare enemy, the strongest kind that is not a boss, and both wounds and kills it, so
// entry, hit and death are all covered.
TEST_F(EnemyTest, OrdinaryEnemiesLeaveTheBossBarAlone) {
    arena();
    Enemy* e = spawn({400, 300}, 3.0, false, false, true);
    e->take_damage(1.0);
    e->take_damage(100.0);
    EXPECT_TRUE(bars->bar.empty());
}

// ---------------------------------------------------------------- target choice

struct TargetCase {
    // The expected target is given by name because the nodes do not exist yet when the table is
    // built. The test turns it into a pointer.
    const char* name;
    Vec2 enemy;
    bool player_present, camp_present;
    const char* expected;  // "player", "camp" or "none"
};

class EnemyTargets : public EnemyTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(EnemyTargets, NearerOfPlayerAndCampWithTheTieToThePlayer) {
    const TargetCase& c = GetParam();
    arena(c.camp_present);
    if (!c.player_present) {
        // The node is gone after the next frame and target then dangles. Rows without a player
        // therefore never expect "player", and the pointer is not read again.
        target->queue_free();
        frames(1);
    }
    Enemy* e = spawn(c.enemy);
    Vec2 from = e->position();
    Node2D* expected = std::string(c.expected) == "player" ? static_cast<Node2D*>(target)
                       : std::string(c.expected) == "camp" ? static_cast<Node2D*>(target_camp)
                                                           : nullptr;
    // Asked before any frame has run, so the choice is made on the spot from the current positions
    // and needs no earlier step.
    EXPECT_EQ(e->_get_target(), expected);
    frames(1);
    Vec2 step = e->position() - from;
    if (!expected) {
        EXPECT_EQ(step, Vec2{});
    } else {
        // The step is projected onto the line to the expected target, so walking the right
        // distance the wrong way would fail too.
        Vec2 toward = (expected->position() - from).normalized();
        EXPECT_NEAR(step.dot(toward), 1.5f, 1e-3f);  // 90 units/s over one step
    }
}

// One unit decides: at y 609 the camp is 109 away and the player 111. From (50, 50) the camp is
// about 1235 away and the player about 1331, so the camp wins at long range as well.
INSTANTIATE_TEST_SUITE_P(Table, EnemyTargets,
                         ::testing::Values(
                             // 110 from both the player (1200, 720) and the camp (1200, 500).
                             TargetCase{"tie_goes_to_player", {1200, 610}, true, true, "player"},
                             TargetCase{"camp_strictly_nearer", {1200, 609}, true, true, "camp"},
                             TargetCase{"far_across_the_map", {50, 50}, true, true, "camp"},
                             TargetCase{"no_camp_in_the_other_world", {1200, 300}, true, false, "player"},
                             TargetCase{"no_player", {1200, 900}, false, true, "camp"},
                             TargetCase{"nothing_to_chase", {1200, 900}, false, false, "none"}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(EnemyTest, TurnsToTheCampWhenThePlayerItKnewIsGone) {
    arena();
    // 180 from the player and 400 from the camp, so it starts out chasing the player and has to
    // change its mind once the player is removed.
    Enemy* e = spawn({1200, 900});
    frames(1);
    target->queue_free();
    frames(2);
    EXPECT_EQ(e->_get_target(), target_camp);
    e->take_damage(100.0);  // and its death pays nobody
    frames(1);
}

// The camp is looked for every frame, not once: one built after the enemy came, or one that
// replaced it, is the one chased.
TEST_F(EnemyTest, ChasesTheCampOfTheMomentNotTheOneItFirstSaw) {
    arena(false);
    // The player is 420 away and a camp at its usual place would be 200 away, so the new camp
    // should win as soon as it stands.
    Enemy* e = spawn({1200, 300});
    frames(1);
    EXPECT_EQ(e->_get_target(), target);
    auto first = std::make_unique<HitRecordingCamp>();
    first->set_position(Main::CAMP_START);
    Camp* built = field->add(std::move(first));
    EXPECT_EQ(e->_get_target(), built);
    built->queue_free();
    auto second = std::make_unique<HitRecordingCamp>();
    second->set_position({1200, 100});
    Camp* rebuilt = field->add(std::move(second));
    // The frame completes the removal of the first camp. Until then two camps are in the tree.
    frames(1);
    EXPECT_EQ(e->_get_target(), rebuilt);
}

// ---------------------------------------------------------------- reach and stop distances

struct ReachCase {
    const char* name;
    bool ranged, boss;
    float distance;  // to the left of the player
    bool moves, attacks;
};

class EnemyReach : public EnemyTest, public ::testing::WithParamInterface<ReachCase> {};

// Stopping and striking are separate limits. At exactly the limit an enemy neither walks nor
// strikes, while just outside it takes one step and strikes in the same frame: 201 - 1.5 = 199.5,
// and 31 - 1.5 = 29.5.
TEST_P(EnemyReach, StopsAndStrikesByDistance) {
    const ReachCase& c = GetParam();
    arena();
    Vec2 at = Main::PLAYER_START - Vec2{c.distance, 0};
    Enemy* e = spawn(at, 1.0, c.boss, c.ranged);
    // An expected attack must come in the very first frame. Where none is expected, 120 frames are
    // longer than either attack interval, so a merely late strike would be seen.
    frames(c.attacks ? 1 : 120);
    EXPECT_EQ(e->position() != at, c.moves);
    // A shot needs time to fly, so for ranged enemies the projectile in the field is counted
    // rather than a hit on the player.
    size_t attacks = c.ranged ? children_of<Projectile>(field).size() : target->hits.size();
    EXPECT_EQ(attacks, c.attacks ? 1u : 0u);
}

// A boss at 45 is inside its reach of 60 but outside its stop distance of 30, so it strikes while
// still walking in.
INSTANTIATE_TEST_SUITE_P(Table, EnemyReach,
                         ::testing::Values(ReachCase{"ranged_exactly_200", true, false, 200, false, false},
                                           ReachCase{"ranged_inside", true, false, 150, false, true},
                                           ReachCase{"ranged_just_outside", true, false, 201, true, true},
                                           ReachCase{"melee_exactly_30", false, false, 30, false, false},
                                           ReachCase{"melee_inside", false, false, 29, false, true},
                                           ReachCase{"melee_just_outside", false, false, 31, true, true},
                                           ReachCase{"boss_closes_to_30_but_hits_from_60", false, true, 45,
                                                     true, true}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

// The camp is a wide obstacle: no walker reaches its centre, so its body is what is in reach.
struct CampCase {
    const char* name;
    bool boss, ranged;
};

// Checks each kind with the real camp body in the way, where distance to the centre alone would
// keep melee enemies from ever striking.
class EnemyAtTheCamp : public EnemyTest, public ::testing::WithParamInterface<CampCase> {};

TEST_P(EnemyAtTheCamp, EveryKindGetsToHitTheCamp) {
    const CampCase& c = GetParam();
    arena();
    // Puts the player about 1600 away, so the camp at about 350 is clearly nearer for the whole
    // run.
    target->set_position({2350, 1300});
    // Off the 1.5-unit grid of its steps, so it does not come to rest exactly on its stop distance.
    Enemy* e = spawn({1180, 151}, 1.0, c.boss, c.ranged);
    // Eight seconds of walking cover 720 units, about twice the way to the camp, and leave time
    // for a shot to land.
    frames(8 * 60);
    ASSERT_FALSE(target_camp->hits.empty());
    EXPECT_EQ(target_camp->hits.front(), double(e->contact_damage));
    EXPECT_TRUE(target->hits.empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, EnemyAtTheCamp,
                         ::testing::Values(CampCase{"melee", false, false}, CampCase{"boss", true, false},
                                           CampCase{"ranged", false, true}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

// ---------------------------------------------------------------- attack rhythm

struct RhythmCase {
    const char* name;
    bool ranged;
    float reach_distance;
    uint64_t interval_frames;
};

class EnemyRhythm : public EnemyTest, public ::testing::WithParamInterface<RhythmCase> {};

// Keeps the enemy waiting out of reach, then moves the player into reach and measures the gaps
// between hits. Waiting must neither delay the first strike nor store up extra ones.
TEST_P(EnemyRhythm, FirstStrikeOnArrivalIsImmediateThenOnTheInterval) {
    const RhythmCase& c = GetParam();
    arena();
    Vec2 at = Main::PLAYER_START - Vec2{400, 0};
    Enemy* e = spawn(at, 1.0, false, c.ranged);
    // Set after spawning, since setup fixes the speed. With no speed only the player's move can
    // change the distance.
    e->speed = 0;  // waits out of reach
    frames(90);
    ASSERT_TRUE(target->hits.empty());
    ASSERT_TRUE(children_of<Projectile>(field).empty());

    target->set_position(at + Vec2{c.reach_distance, 0});
    frames(1);
    EXPECT_EQ(c.ranged ? children_of<Projectile>(field).size() : target->hits.size(), 1u);
    frames(int(3 * c.interval_frames));
    // A melee enemy lands strikes at 0, 48, 96 and 144 frames. The last shot of a ranged one has
    // only just left by then, so three is the number both kinds must reach.
    ASSERT_GE(target->hits.size(), 3u);
    // The gaps between hits equal the gaps between shots, because neither side moves and each shot
    // flies the same way.
    for (size_t i = 1; i < target->hits.size(); ++i)
        EXPECT_EQ(target->hit_frames[i] - target->hit_frames[i - 1], c.interval_frames) << "hit " << i;
    for (double h : target->hits) EXPECT_EQ(h, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EnemyRhythm,
                         ::testing::Values(RhythmCase{"melee_every_0_8s", false, 20, 48},
                                           RhythmCase{"ranged_every_1_6s", true, 150, 96}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

// The boss strikes in the first frame and the weaker enemy in the second, so the order of the list
// tells who dealt what. The boss cannot strike twice within those two frames.
TEST_F(EnemyTest, StrikesForItsContactDamage) {
    arena();
    Enemy* boss = spawn(Main::PLAYER_START - Vec2{50, 0}, 1.0, true);
    frames(1);
    Enemy* l2 = spawn(Main::PLAYER_START + Vec2{20, 0}, 1.55);
    frames(1);
    EXPECT_EQ(target->hits, (std::vector<double>{4.0, 1.0}));
    EXPECT_EQ(boss->sprite()->animation(), "attack");
    EXPECT_EQ(l2->sprite()->animation(), "attack");
}

TEST_F(EnemyTest, NothingRunsWhilePaused) {
    arena();
    Enemy* e = spawn(Main::PLAYER_START - Vec2{100, 0});
    // A hit without a direction starts the tint but no push, so there is a running timer to watch
    // during the pause and the position stays simple.
    e->take_damage(1.0);
    world.hold_pause("test");
    Vec2 at = e->position();
    double flash = e->_flash;
    frames(120);
    EXPECT_EQ(e->position(), at);
    EXPECT_EQ(e->_flash, flash);
    EXPECT_TRUE(target->hits.empty());
    world.release_pause("test");
    // From 100 away it takes 47 steps of 1.5 to come under 30 (29.5), so 60 frames are enough for
    // the first strike.
    frames(60);
    EXPECT_FALSE(target->hits.empty());
}

// ---------------------------------------------------------------- knockback and tint

struct KnockCase {
    const char* name;
    Vec2 dir;
    float x_after_half_second;
};

class EnemyKnockback : public EnemyTest, public ::testing::WithParamInterface<KnockCase> {};

// While a push lasts it replaces the chase, so a pushed enemy walks for only 18 of the 30 steps.
// The enemy is level with the player, so neither push nor chase may change y.
TEST_P(EnemyKnockback, OnlyAHitWithADirectionPushesBack) {
    const KnockCase& c = GetParam();
    arena();
    Enemy* e = spawn({1000, 720});
    e->take_damage(1.0, c.dir);
    frames(30);
    // The push sums to (120 + 110 + ... + 10) / 60 = 13 units. Pushed away, it ends at 1000 - 13 +
    // 27 = 1014, and without a push at 1045.
    EXPECT_NEAR(e->position().x, c.x_after_half_second, 1e-3f);
    EXPECT_EQ(e->position().y, 720.0f);
    EXPECT_TRUE(e->_knockback.is_zero());
}

// The push, 120 falling by 10 a step, dies out in 12 steps (13 units); the chase fills the rest at 1.5.
INSTANTIATE_TEST_SUITE_P(Table, EnemyKnockback,
                         ::testing::Values(KnockCase{"pushed_away", {-1, 0}, 1000 - 13 + 18 * 1.5f},
                                           KnockCase{"pushed_along", {1, 0}, 1000 + 13 + 18 * 1.5f},
                                           KnockCase{"arrow_or_bolt", {0, 0}, 1000 + 30 * 1.5f}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

// The two tints live in different places: the flash is on the sprite and the rare colour on the
// enemy itself. So the flash can return to white without wiping out the rare colour.
TEST_F(EnemyTest, HitTintIsOverBrightForNineFramesAndKeepsTheRareTint) {
    arena();
    Enemy* e = spawn({400, 300}, 3.0, false, false, true);
    e->take_damage(1.0);
    for (int i = 0; i < 9; ++i) {
        frames(1);
        EXPECT_EQ(e->sprite()->modulate(), Enemy::FLASH_TINT) << "frame " << i;
    }
    frames(1);
    EXPECT_EQ(e->sprite()->modulate(), colors::WHITE);
    EXPECT_EQ(e->modulate(), Enemy::RARE_TINT);
}

// ---------------------------------------------------------------- animations

class EnemyAnimations : public EnemyTest, public ::testing::WithParamInterface<const char*> {};

// Walks through the five animations of each folder. The counts are checked together with the first
// path, so a folder mix-up between kinds would show even where the counts are the same.
TEST_P(EnemyAnimations, FramesAreCountedFromTheFolder) {
    std::string folder = GetParam();
    arena();
    Enemy* e = spawn({400, 300}, 1.0, folder == "boss_anim", folder == "ranged_anim", folder == "rare_anim");
    struct Expected {
        const char* name;
        size_t count;
        double fps;
        bool loop;
    };
    for (const Expected& x :
         {Expected{"idle", 4, 6, true}, Expected{"walk", 6, 8, true}, Expected{"attack", 6, 12, false},
          Expected{"death", 6, 10, false}, Expected{"hurt", 3, 12, false}}) {
        const Animation* a = e->sprite()->frames().get(x.name);
        // An assert, not an expect, because the following lines read through the pointer.
        ASSERT_NE(a, nullptr) << x.name;
        EXPECT_EQ(a->frames.size(), x.count) << x.name;
        EXPECT_EQ(a->fps, x.fps) << x.name;
        EXPECT_EQ(a->loop, x.loop) << x.name;
        EXPECT_EQ(a->frames.front(), "assets/" + folder + "/" + x.name + "_0.png");
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, EnemyAnimations,
                         ::testing::Values("enemy_anim", "ranged_anim", "rare_anim", "boss_anim"),
                         [](const auto& case_info) { return std::string(case_info.param); });

TEST_F(EnemyTest, WalksFacingItsWayAndLetsHurtFinish) {
    arena();
    Enemy* e = spawn({1500, 720});
    EXPECT_EQ(e->sprite()->animation(), "idle");
    frames(1);
    EXPECT_EQ(e->sprite()->animation(), "walk");
    EXPECT_TRUE(e->sprite()->flip_h());  // heading left to the player
    e->take_damage(1.0);
    // Three frames at 12 per second last a quarter of a second, 15 steps. After 14 the hurt
    // animation must still hold although the enemy is walking, and two more steps bring the walk
    // back.
    frames(14);  // hurt: 3 frames at 12 per second
    EXPECT_EQ(e->sprite()->animation(), "hurt");
    frames(2);
    EXPECT_EQ(e->sprite()->animation(), "walk");

    e->speed = 0;
    frames(1);
    EXPECT_EQ(e->sprite()->animation(), "idle");
    EXPECT_TRUE(e->sprite()->flip_h());  // unchanged while standing
}

// ---------------------------------------------------------------- death

TEST_F(EnemyTest, LethalHitsInOneFramePayOnce) {
    arena();
    target->status().edit([](PlayerStatus::Fields& f) { f.level = 2; });  // no level-up in the way
    Enemy* e = spawn({400, 300});
    // loot miss, 3 gold, heal orb; the last value is left for nobody.
    rng().queue_values({0.5, 0.99, 0.05, 0.77});
    e->take_damage(10.0);
    e->take_damage(10.0, {1, 0});
    e->take_damage(10.0);
    // 6 - 10 = -4. The other two hits would have taken it to -24.
    EXPECT_EQ(e->health, -4.0);
    EXPECT_TRUE(e->_knockback.is_zero());
    EXPECT_TRUE(children_of<ResourcePickup>(field).empty());  // added at the end of the frame
    frames(1);
    // The first death used three of the four values. A second payment would have taken the last
    // one as well.
    EXPECT_EQ(rng().queued(), 1u);
    EXPECT_EQ(target->status().gold(), 3);
    EXPECT_EQ(target->status().xp(), 5);
    auto orbs = children_of<ResourcePickup>(field);
    ASSERT_EQ(orbs.size(), 1u);
    EXPECT_EQ(orbs[0]->pickup_type, "heal");
    EXPECT_EQ(orbs[0]->value, 0);
    EXPECT_EQ(orbs[0]->color, colors::WHITE);
    EXPECT_EQ(orbs[0]->position(), (Vec2{400, 300}));
    EXPECT_EQ(e->sprite()->animation(), "death");
}

// The draws are listed in the order the death takes them. Too few draws leave more than one value
// in the queue and too many leave none, so a count of exactly one proves the number.
struct DropCase {
    const char* name;
    bool rare;
    const char* held;           // kind of the weapon in hand, "" for none
    std::vector<double> draws;  // each case ends with one value no draw should take
    int64_t gold;
    bool heal_orb;
    bool loot;
    std::optional<Gem> gem;  // the gem lying 20 below, when one drops
};

class EnemyDrops : public EnemyTest, public ::testing::WithParamInterface<DropCase> {};

// A rare enemy draws for a gem between loot and gold, and if it drops, further draws pick the gem.
// The kind is drawn only when the player's hand is empty, otherwise the weapon held decides it.
TEST_P(EnemyDrops, DrawsInOrderWithTheGemDrawOnlyForRares) {
    const DropCase& c = GetParam();
    arena();
    target->status().edit([&c](PlayerStatus::Fields& f) {
        f.level = 2;
        f.equipped_main.reset();
        // Tests the first character, so the empty name leaves the hand empty after the reset
        // above.
        if (*c.held) f.equipped_main = weapon(c.held);
    });
    Enemy* e = spawn({400, 300}, 3.0, false, false, c.rare);
    rng().queue_values(c.draws);
    e->take_damage(1000.0);
    // The death draws at once; a dropped piece rolls its own draws when it enters, at the frame's end.
    EXPECT_EQ(rng().queued(), 1u);
    frames(1);
    EXPECT_EQ(target->status().gold(), c.gold);
    EXPECT_EQ(target->status().xp(), EXP_PER_KILL);
    EXPECT_EQ(children_of<ResourcePickup>(field).size(), c.heal_orb ? 1u : 0u);
    auto loot = children_of<Loot>(field);
    ASSERT_EQ(loot.size(), c.loot ? 1u : 0u);
    if (c.loot) {
        EXPECT_EQ(loot[0]->position(), (Vec2{400, 300}));
        EXPECT_FALSE(loot[0]->equipment.slot.empty());
    }
    auto gems = children_of<MainWeaponDrop>(field);
    ASSERT_EQ(gems.size(), c.gem ? 1u : 0u);
    if (c.gem) {
        EXPECT_EQ(gems[0]->position(), (Vec2{400, 320}));
        ASSERT_TRUE(gems[0]->is_gem());
        EXPECT_EQ(std::get<Gem>(gems[0]->item), *c.gem);
        EXPECT_TRUE(gems[0]->is_in_group("loot"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, EnemyDrops,
    ::testing::Values(
        // loot, gold, heal (+ the leftover)
        DropCase{"normal_all_drops", false, "bow", {0.1, 0.0, 0.05, 0.5}, 1, true, true, std::nullopt},
        DropCase{"normal_heal_on_the_boundary_misses",
                 false,
                 "club",
                 {0.1, 0.99, 0.1, 0.5},
                 3,
                 false,
                 true,
                 std::nullopt},
        DropCase{"normal_loot_on_the_boundary_misses",
                 false,
                 "",
                 {0.15, 0.0, 0.5, 0.5},
                 1,
                 false,
                 false,
                 std::nullopt},
        // loot, gem, the gem's effect, gold, heal (+ the leftover): a gem fits the weapon in hand
        DropCase{"rare_with_a_bow_all_drops",
                 true,
                 "bow",
                 {0.1, 0.2, 0.99, 0.5, 0.05, 0.5},
                 2,
                 true,
                 true,
                 make_gem("bow", "split")},
        DropCase{"rare_with_a_club",
                 true,
                 "club",
                 {0.9, 0.2999, 0.0, 0.5, 0.5, 0.5},
                 2,
                 false,
                 false,
                 make_gem("club", "range")},
        // loot, gem, the gem's kind, its effect, gold, heal (+ the leftover)
        DropCase{"rare_empty_hand_bow",
                 true,
                 "",
                 {0.9, 0.0, 0.5, 0.3, 0.0, 0.5, 0.5},
                 1,
                 false,
                 false,
                 make_gem("bow", "explode")},
        DropCase{"rare_empty_hand_club",
                 true,
                 "",
                 {0.9, 0.0, 0.4999, 0.8, 0.0, 0.5, 0.5},
                 1,
                 false,
                 false,
                 make_gem("club", "throw")},
        // loot, gem, gold, heal (+ the leftover)
        DropCase{"rare_misses_loot_and_gem",
                 true,
                 "bow",
                 {0.9, 0.3, 0.0, 0.0999, 0.5},
                 1,
                 true,
                 false,
                 std::nullopt}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// No player, camp, HUD or main node exists here, so the death has to get by without anyone to pay
// or report to. The heal orb still lands beside the enemy in the root.
TEST_F(EnemyTest, DeathWithNobodyAroundStillDrops) {
    world.assets().set_root(EH_TEST_ASSET_DIR);
    auto root = std::make_unique<Node2D>("Root");
    Enemy* e = root->add(std::make_unique<Enemy>());
    // Setting up after add() works here because the root is not in the world yet. The enemy enters
    // only with set_root below.
    e->setup(1.0, true);
    e->set_position({300, 300});
    world.set_root(std::move(root));
    rng().queue_values({0.5, 0.05, 0.5});  // loot, heal; no gold draw without a player
    e->take_damage(100.0);
    frames(1);
    EXPECT_EQ(rng().queued(), 1u);
    EXPECT_EQ(children_of<ResourcePickup>(world.root()).size(), 1u);
}

struct BossReportCase {
    const char* name;
    bool boss, other_world;
    size_t home_reports, other_reports;
};

class EnemyBossReports : public EnemyTest, public ::testing::WithParamInterface<BossReportCase> {};

// No frame runs between the blow and the checks, so the report has to be made within take_damage
// itself.
TEST_P(EnemyBossReports, OneReportForTheWorldItDiedIn) {
    const BossReportCase& c = GetParam();
    arena(!c.other_world);
    // Must be set before the kill, since it decides which of the two reports is sent.
    field->run().other_world = c.other_world;
    Vec2 at{700, 400};
    Enemy* e = spawn(at, 1.0, c.boss);
    e->take_damage(1000.0);
    EXPECT_EQ(field->boss_died.size(), c.home_reports);
    EXPECT_EQ(field->other_boss_died.size(), c.other_reports);
    for (Vec2 p : field->boss_died) EXPECT_EQ(p, at);
    for (Vec2 p : field->other_boss_died) EXPECT_EQ(p, at);
}

INSTANTIATE_TEST_SUITE_P(Table, EnemyBossReports,
                         ::testing::Values(BossReportCase{"home_boss", true, false, 1, 0},
                                           BossReportCase{"other_world_boss", true, true, 0, 1},
                                           BossReportCase{"home_soldier", false, false, 0, 0},
                                           BossReportCase{"other_world_soldier", false, true, 0, 0}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

struct RemovalCase {
    const char* name;
    bool frames_on_disk;
    bool pause_after_death;
    int frames_to_removal;
};

class EnemyRemoval : public EnemyTest, public ::testing::WithParamInterface<RemovalCase> {};

// A corpse loses its collision at once but stays in the "enemies" group until it is removed, so
// code that counts the group still sees it. Removal comes at the end of the death animation or
// after two seconds, whichever is first.
TEST_P(EnemyRemoval, CorpseStaysCountedUntilRemoved) {
    const RemovalCase& c = GetParam();
    arena();
    // Swapped after the arena is built and before the spawn, so only the enemy goes without
    // frames.
    if (!c.frames_on_disk) world.assets().set_root(data_dir);  // an empty folder
    Vec2 at{400, 300};
    Enemy* e = spawn(at);
    e->take_damage(100.0, {1, 0});
    if (c.pause_after_death) world.hold_pause("test");
    frames(1);
    EXPECT_FALSE(body_covers(at));  // collision off after the step
    // With the frame above this makes one less than the total, so the corpse must still be there.
    // The single frame below must then remove it. For 36 that is 1 + 34 + 1.
    frames(c.frames_to_removal - 2);
    ASSERT_EQ(world.group_count("enemies"), 1u);
    EXPECT_EQ(e->position(), at);  // no more movement, knockback or not
    frames(1);
    EXPECT_EQ(world.group_count("enemies"), 0u);
    EXPECT_TRUE(children_of<Enemy>(field).empty());
}

// The pause row has its frames but still takes 120: the animation no longer ends the corpse early,
// while the two-second wait keeps counting through the pause.
INSTANTIATE_TEST_SUITE_P(Table, EnemyRemoval,
                         ::testing::Values(RemovalCase{"death_animation_ends_first", true, false,
                                                       36},  // 6 frames at 10 per second
                                           RemovalCase{"no_frames_waits_two_seconds", false, false, 120},
                                           RemovalCase{"paused_still_two_seconds", true, true, 120}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

// At level 1 a single kill is enough for a level-up, so the HUD pauses the world halfway through
// the death. The gold, the orb and the removal must still follow.
TEST_F(EnemyTest, KillThatPausesForALevelUpStillFinishesItsDeath) {
    arena();
    bars->pause_on_level_up = true;
    Enemy* e = spawn({400, 300});
    // No loot, 1 gold and a heal orb, in the order they are drawn.
    rng().queue_values({0.5, 0.0, 0.05});
    e->take_damage(100.0);
    EXPECT_TRUE(world.paused());
    EXPECT_EQ(bars->level_up_offers, 1);
    EXPECT_EQ(target->status().level(), 2);
    EXPECT_EQ(target->status().gold(), 1);
    frames(1);
    EXPECT_EQ(children_of<ResourcePickup>(field).size(), 1u);
    // 1 + 118 frames leave the corpse in place and the 120th removes it, two seconds after the
    // kill, though the pause is never released.
    frames(118);
    EXPECT_EQ(world.group_count("enemies"), 1u);
    frames(1);
    EXPECT_EQ(world.group_count("enemies"), 0u);
}

}  // namespace
}  // namespace eh::game::testing
