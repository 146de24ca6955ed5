/*
 * Throws fireballs across a bare field and checks their setup, flight, hits and end. field_with()
 * has to run first: it builds the root with a motionless player and, if asked, a recording camp,
 * and the other helpers work on the pointers it stores. Tests then step frames and read the damage
 * from the targets' hit lists, while fireballs() tells whether a shot is still in the tree.
 */
#include "game/world/projectile.h"

#include <string>
#include <vector>

#include "case_names.h"
#include "fixtures/playfield_fixture.h"
#include "game/world/enemy.h"
#include "game/world/layers.h"
#include "game/world/tree.h"

namespace eh::game::testing {
namespace {

// Stands where it is put and counts the hits it takes.
class StillPlayer : public Player {
public:
    using Player::take_damage;
    // Records the hit without applying it, so health stays untouched and each blow can be compared
    // by amount. Overriding one form hides any other take_damage overload of Player, which is why
    // the using line stands above. The direction passed along must be zero.
    void take_damage(double amount, Vec2 dir) override {
        hits.push_back(amount);
        EXPECT_TRUE(dir.is_zero());
    }
    void _process(double) override {}
    void _physics_process(double) override {}
    std::vector<double> hits;
};

class ProjectileTest : public PlayfieldTest {
protected:
    void field_with(Vec2 player_at, bool with_camp = false) {
        world.assets().set_root(EH_TEST_ASSET_DIR);
        auto root = std::make_unique<Node2D>("Main");
        if (with_camp) {
            auto c = std::make_unique<HitRecordingCamp>();
            c->set_position(Main::CAMP_START);
            camp_body = root->add(std::move(c));
        }
        auto p = std::make_unique<StillPlayer>();
        p->set_position(player_at);
        // The tree owns the node from here on; the stored pointer is valid only as long as the
        // node stays in it.
        target = root->add(std::move(p));
        field = static_cast<Node2D*>(world.set_root(std::move(root)));
        // Puts the bodies through one frame before a fireball is thrown at them.
        frames(1);
    }
    // The pointer returned dangles once the fireball is spent, so after a hit or a burnout ask
    // fireballs() instead of reading through it.
    Projectile* throw_fireball(Vec2 from, Vec2 dir, int64_t damage = 1, bool hit_enemies = false) {
        auto* f = field->add(std::make_unique<Projectile>());
        f->setup(from, dir, damage, hit_enemies);
        return f;
    }
    size_t fireballs() const {
        size_t n = 0;
        for (auto& c : field->children()) n += dynamic_cast<Projectile*>(c.get()) != nullptr;
        return n;
    }

    Node2D* field = nullptr;
    StillPlayer* target = nullptr;
    HitRecordingCamp* camp_body = nullptr;
};

using test_cases::PrintTo;

// What the hit_enemies flag of setup() decides. extra_rotation is the turn the sprite gets on top
// of the flight angle.
struct SideCase {
    const char* name;
    bool hit_enemies;
    uint32_t mask;
    double speed;
    float extra_rotation;
    const char* first_frame;
    size_t frame_count;
};

class ProjectileSides : public ProjectileTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(ProjectileSides, SetupPicksMaskSpeedFacingAndArt) {
    const SideCase& c = GetParam();
    field_with({2000, 1200});
    Vec2 dir = Vec2{3, 4}.normalized();
    Projectile* f = throw_fireball({300, 300}, dir, 2, c.hit_enemies);
    EXPECT_EQ(f->position(), (Vec2{300, 300}));
    EXPECT_EQ(f->collision_mask(), c.mask);
    EXPECT_EQ(f->flight().speed, c.speed);
    EXPECT_EQ(f->damage(), 2);
    // Only the sprite is turned; the node's own rotation stays 0, as checked next.
    EXPECT_NEAR(f->sprite()->rotation(), dir.angle() + c.extra_rotation, 1e-6f);
    EXPECT_EQ(f->rotation(), 0.0f);
    const Animation* burn = f->sprite()->frames().get("burn");
    ASSERT_NE(burn, nullptr);
    EXPECT_EQ(burn->frames.size(), c.frame_count);
    EXPECT_EQ(burn->frames.front(), c.first_frame);
    EXPECT_EQ(burn->fps, 24.0);
    EXPECT_TRUE(burn->loop);
    EXPECT_EQ(f->sprite()->animation(), "burn");
    EXPECT_TRUE(f->sprite()->is_playing());

    frames(60);
    // One second of flight covers as many units as the speed: at 400 along (0.6, 0.8) the fireball
    // ends at (540, 620), far from the player.
    EXPECT_NEAR(f->position().distance_to({300, 300}), c.speed, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Table, ProjectileSides,
                         ::testing::Values(SideCase{"thrown_by_enemies", false, LAYER_PLAYER | LAYER_CAMP,
                                                    160.0, 0.0f, "assets/fireball_enemy/burn_0.png", 6},
                                           SideCase{"for_the_player_side", true, LAYER_ENEMIES_AND_TREES,
                                                    400.0, PI / 2, "assets/fireball_player/burn_0.png", 8}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(ProjectileTest, MissesAPlayerWhoMovedAndBurnsOutAfter640Units) {
    field_with({600, 200});
    Projectile* f = throw_fireball({200, 200}, {1, 0});
    // Moved after the throw: the direction is fixed in setup(), so the fireball flies on along y =
    // 200 and does not follow.
    target->set_position({600, 400});
    // 640 units at 160 a second take 240 frames; this stops one short, about 637 units out.
    frames(239);
    ASSERT_EQ(fireballs(), 1u);
    EXPECT_NEAR(f->position().x, 200 + 239 * 160.0f / 60, 0.05f);
    frames(1);
    EXPECT_EQ(fireballs(), 0u);
    EXPECT_TRUE(target->hits.empty());
}

TEST_F(ProjectileTest, PassesThroughEnemiesAndTrees) {
    field_with({2000, 1200});
    auto* soldier = field->add(std::make_unique<Enemy>());
    soldier->set_position({400, 200});
    // Keeps the soldier on the line of flight; if it walked off, its full health would prove
    // nothing.
    soldier->speed = 0;
    auto* tree = field->add(std::make_unique<Tree>());
    tree->set_position({500, 200});
    throw_fireball({300, 200}, {1, 0}, 5);
    frames(120);  // 320 units on, well past both
    EXPECT_EQ(fireballs(), 1u);
    EXPECT_EQ(soldier->health, Enemy::BASE_HEALTH);
    EXPECT_EQ(tree->health, TREE_HEALTH);
}

TEST_F(ProjectileTest, PlayerSideFireballSkipsThePlayerAndBurnsAnEnemy) {
    field_with({200, 200});
    auto* soldier = field->add(std::make_unique<Enemy>());
    soldier->set_position({300, 200});
    soldier->speed = 0;
    throw_fireball({150, 200}, {1, 0}, 2, true);
    // Thirty frames at 400 a second reach x = 350, past the player at 200 and the soldier at 300.
    frames(30);
    EXPECT_TRUE(target->hits.empty());
    EXPECT_EQ(soldier->health, Enemy::BASE_HEALTH - 2);
    EXPECT_EQ(fireballs(), 0u);
}

TEST_F(ProjectileTest, TwoBodiesEnteringInOneStepAreBothHit) {
    // The player just below the camp's body: a fireball between them touches both at once.
    field_with({1200, 580}, true);
    // The camp's circle ends at y = 564, two units above the start, and the player stands 14 below
    // it. The first body hit must not end the step before the second is served.
    throw_fireball({1200, 566}, {0, 1}, 3);
    frames(1);
    EXPECT_EQ(target->hits, (std::vector<double>{3.0}));
    EXPECT_EQ(camp_body->hits, (std::vector<double>{3.0}));
    EXPECT_EQ(fireballs(), 0u);
}

TEST_F(ProjectileTest, StrikesTheCampsBodyNotItsCentre) {
    field_with({2300, 1300}, true);
    // The body's circle (radius 56 around (1200, 508)) is first touched 143 units on, in step 54.
    throw_fireball({1200, 301}, {0, 1}, 4);
    // Step 53 ends 141.3 units on and step 54 at 144, either side of the 143 needed. The circle's
    // top at y = 452 is 151 away; the fireball's own size makes up the other 8.
    frames(53);
    EXPECT_TRUE(camp_body->hits.empty());
    frames(1);
    EXPECT_EQ(camp_body->hits, (std::vector<double>{4.0}));
    EXPECT_EQ(fireballs(), 0u);
}

TEST_F(ProjectileTest, DamageIsTheThrowersAtTheThrowAndOutlivesIt) {
    field_with({1200, 720});
    auto thrower = std::make_unique<Enemy>();
    thrower->setup(2.4025, false, true);
    thrower->set_position({1050, 720});
    Enemy* e = field->add(std::move(thrower));
    frames(1);
    ASSERT_EQ(fireballs(), 1u);
    // Changed once the fireball is in the air: the hit must still be 2, so the damage was fixed at
    // the throw.
    e->contact_damage = 9;
    e->take_damage(1000.0);
    // 160 units of flight, enough for the 150 between thrower and player.
    frames(60);
    EXPECT_EQ(target->hits, (std::vector<double>{2.0}));
}

TEST_F(ProjectileTest, HangsStillWhilePaused) {
    field_with({2000, 1200});
    Projectile* f = throw_fireball({300, 300}, {1, 0});
    frames(1);
    world.hold_pause("test");
    Vec2 at = f->position();
    double left = f->flight().lifetime;
    // Longer than the 240 frames a fireball lives, so one that aged during the pause would be
    // gone.
    frames(300);
    EXPECT_EQ(f->position(), at);
    EXPECT_EQ(f->flight().lifetime, left);
    EXPECT_EQ(fireballs(), 1u);
}

}  // namespace
}  // namespace eh::game::testing
