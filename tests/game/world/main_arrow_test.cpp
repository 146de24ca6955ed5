/*
 * Tests the player's arrow: its flight, what it strikes, how pierce is used up, and the blast and
 * split at the point where it stops. Tests place recording bodies around a lane far from the
 * player, shoot or drop an arrow, step frames and then read the hits, the damage numbers and the
 * nodes left under the main node. A dropped arrow has its speed set to zero after setup, so it
 * strikes from a known point. Blast pictures appear only in tests that first set the asset root.
 */
#include "game/world/main_arrow.h"

#include "case_names.h"
#include "fixtures/combat_fixture.h"

namespace eh::game::testing {
namespace {

using test_cases::PrintTo;

// Far from the player, so nothing here is in its reach.
constexpr Vec2 LANE{300, 300};

class ArrowTest : public CombatTest {
protected:
    MainArrow* shoot(Vec2 pos, Vec2 dir, int64_t damage = 1, double explode = 0, int64_t split = 0,
                     int64_t pierce = 0) {
        // The arrow is added first and set up afterwards; both happen before the next frame, so it
        // never flies with unset values.
        auto* arrow = main_node()->add(std::make_unique<MainArrow>());
        arrow->setup(pos, dir, damage, explode, split, pierce);
        return arrow;
    }
    // An arrow that stays where it is put, so its impact point is known exactly.
    MainArrow* drop(Vec2 pos, int64_t damage = 1, double explode = 0, int64_t split = 0, int64_t pierce = 0) {
        MainArrow* arrow = shoot(pos, {1, 0}, damage, explode, split, pierce);
        // Must follow setup, which is where the flight gets its direction and speed.
        arrow->flight.speed = 0;
        return arrow;
    }
    size_t arrows() const { return children_of_type<MainArrow>().size(); }
};

// At 620 a second and 60 frames a second, one second carries the arrow 620 down. It is still there
// after 119 frames and gone on the 120th, the end of its two seconds.
TEST_F(ArrowTest, FliesStraightAtItsSpeedAndVanishesAfterTwoSeconds) {
    start_quiet();
    MainArrow* arrow = shoot(LANE, {0, 1});
    EXPECT_EQ(arrow->collision_layer(), 0u);
    EXPECT_EQ(arrow->collision_mask(), LAYER_ENEMIES_AND_TREES);
    EXPECT_EQ(arrow->sprite()->texture(), "assets/arrow.png");
    // Flying down is 90 degrees, and the picture needs a further 90 - 40 = 50 to point along the
    // flight: 140 in all.
    EXPECT_NEAR(rad_to_deg(arrow->sprite()->rotation()), 90.0f + 90.0f - 40.0f, 1e-4);
    frames(60);
    EXPECT_NEAR(arrow->position().x, LANE.x, 1e-3);
    EXPECT_NEAR(arrow->position().y, LANE.y + 620.0f, 0.05f);
    frames(59);
    EXPECT_EQ(arrows(), 1u);
    frames(1);
    EXPECT_EQ(arrows(), 0u);
}

TEST_F(ArrowTest, StandsStillWhileTheWorldIsPaused) {
    start_quiet();
    MainArrow* arrow = shoot(LANE, {1, 0});
    world.hold_pause("test");
    frames(30);
    EXPECT_EQ(arrow->position(), LANE);
    // The lifetime must stand still along with the position, or a long pause would use up the
    // flight.
    EXPECT_EQ(arrow->flight.lifetime, MainArrow::LIFETIME);
}

TEST_F(ArrowTest, FindsBodiesThroughItsWholeRadius) {
    start_quiet();
    // Passing 20 beside a body of radius 12: inside the arrow's reach of 9, a hit; 22 beside, none.
    StrikeTarget* near = place_at("enemies", LANE + Vec2{200, 20});
    // The two radii add up to 12 + 9 = 21: a centre 20 from the line is touched, one 22 from it is
    // not.
    StrikeTarget* far = place_at("enemies", LANE + Vec2{200, -22});
    EXPECT_EQ(MainArrow::RADIUS, 9.0f);
    MainArrow* arrow = shoot(LANE, {1, 0});
    // Without pierce the hit on the near body would end the arrow, and the far one would be missed
    // for the wrong reason.
    arrow->pierce_left = 5;
    frames(40);
    EXPECT_EQ(near->hits.size(), 1u);
    EXPECT_TRUE(far->hits.empty());
}

// One row of bodies and the hits expected on each; line and hits run in parallel and must have the
// same length.
struct PierceCase {
    const char* name;
    int64_t pierce;
    std::vector<const char*> line;  // groups of the bodies along the flight, 100 apart
    std::vector<size_t> hits;
};

class ArrowPierce : public ArrowTest, public ::testing::WithParamInterface<PierceCase> {};

TEST_P(ArrowPierce, PassesThroughEnemiesWhilePierceLastsAndStopsAtAnyTree) {
    const PierceCase& c = GetParam();
    start_quiet();
    std::vector<StrikeTarget*> bodies;
    for (size_t i = 0; i < c.line.size(); ++i)
        bodies.push_back(place_at(c.line[i], LANE + Vec2{100.0f * float(i + 1), 0}));
    shoot(LANE, {1, 0}, 3, 0, 0, c.pierce);
    // 60 frames cover 620, beyond the furthest body at 400, yet are only half the lifetime. An
    // arrow that is gone by now was stopped by a body and did not expire.
    frames(60);
    EXPECT_EQ(arrows(), 0u);
    size_t numbers = 0;
    for (size_t i = 0; i < bodies.size(); ++i) {
        ASSERT_EQ(bodies[i]->hits.size(), c.hits[i]) << "body " << i;
        for (const Hit& h : bodies[i]->hits) {
            EXPECT_EQ(h.amount, 3.0);
            EXPECT_TRUE(h.knockback.is_zero());
        }
        EXPECT_EQ(damage_hud->numbers_at(bodies[i]->position()), c.hits[i]);
        numbers += c.hits[i];
    }
    // Together with the count at each body, this shows that no damage number appeared anywhere
    // else.
    EXPECT_EQ(damage_hud->numbers.size(), numbers);
}

// Pierce 2 means two bodies passed and a third struck, which stops the arrow: hits 1, 1, 1, 0. A
// tree stops it however much pierce is left, so a body behind the tree gets nothing.
INSTANTIATE_TEST_SUITE_P(
    Lines, ArrowPierce,
    ::testing::Values(PierceCase{"no_pierce", 0, {"enemies", "enemies"}, {1, 0}},
                      PierceCase{
                          "two_then_stop", 2, {"enemies", "enemies", "enemies", "enemies"}, {1, 1, 1, 0}},
                      PierceCase{"tree_stops_at_once", 2, {"trees", "enemies"}, {1, 0}},
                      PierceCase{"tree_after_an_enemy", 2, {"enemies", "trees", "enemies"}, {1, 1, 0}}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(ArrowTest, ExplodesAndSplitsInTheBodyWherePierceRunsOut) {
    start_quiet();
    // Needed for the blast's pictures; without them no blast sprite would be there to compare with
    // the impact point.
    world.assets().set_root(EH_TEST_ASSET_DIR);
    // 200 apart, so the blast at the third cannot reach the second.
    StrikeTarget* first = place_at("enemies", LANE + Vec2{200, 0});
    StrikeTarget* second = place_at("enemies", LANE + Vec2{400, 0});
    StrikeTarget* third = place_at("enemies", LANE + Vec2{600, 0});
    MainArrow* arrow = shoot(LANE, {1, 0}, 4, EXPLOSION_RADIUS, 2, 2);
    Vec2 impact;
    // Keeps the position from before the frame of the hit, because the arrow is gone once that
    // frame is over. The limit of 120 frames, its whole lifetime, ends the loop even if the third
    // body is never struck.
    for (int i = 0; i < 120 && third->hits.empty(); ++i) {
        impact = arrow->position();
        frames(1);
    }
    ASSERT_EQ(third->hits.size(), 1u);
    // Adds the step made in the frame of the hit, 620 / 60 or about 10.33, to reach the point of
    // impact.
    impact = impact + Vec2{620.0f / 60.0f, 0};
    EXPECT_EQ(first->hits.size(), 1u);
    EXPECT_EQ(second->hits.size(), 1u);
    // The bodies first touch 12 + 9 = 21 before the centre of the third. The arrow moves in jumps
    // of about 10.33, so the impact may be off by up to one jump.
    EXPECT_NEAR(impact.x, third->position().x - StrikeTarget::RADIUS - MainArrow::RADIUS, 620.0f / 60.0f);

    auto children = children_of_type<MainArrow>();
    ASSERT_EQ(children.size(), 2u);
    for (MainArrow* child : children) expect_near_vec(child->position(), impact);
    auto blasts = children_of_type<AnimatedSprite>();
    ASSERT_EQ(blasts.size(), 1u);
    expect_near_vec(blasts[0]->position(), impact);
}

TEST_F(ArrowTest, TheBlastSparesTheBodyHitAndReachesExactlyItsRadius) {
    start_quiet();
    Vec2 at = LANE + Vec2{200, 200};
    StrikeTarget* struck = place_at("enemies", at);
    StrikeTarget* near_enemy = place_at("enemies", at + Vec2{60, 0});
    // At 101 with a radius of 12 this body's edge is well within 100, yet it must be spared: the
    // blast measures to centres. The tree at exactly 100 is hit, the one at 100.5 is not.
    StrikeTarget* far_enemy = place_at("enemies", at + Vec2{-101, 0});
    StrikeTarget* edge_tree = place_at("trees", at + Vec2{0, 100});
    StrikeTarget* far_tree = place_at("trees", at + Vec2{0, -100.5f});
    // About 42 from the blast and so well within reach, but in neither group, which alone must
    // spare it.
    StrikeTarget* outsider = place_at("", at + Vec2{30, 30});
    drop(at, 5, EXPLOSION_RADIUS);
    frames(1);
    ASSERT_EQ(struck->hits.size(), 1u);
    ASSERT_EQ(near_enemy->hits.size(), 1u);
    ASSERT_EQ(edge_tree->hits.size(), 1u);
    EXPECT_TRUE(far_enemy->hits.empty());
    EXPECT_TRUE(far_tree->hits.empty());
    EXPECT_TRUE(outsider->hits.empty());
    for (StrikeTarget* t : {struck, near_enemy, edge_tree}) {
        EXPECT_EQ(t->hits[0].amount, 5.0);
        EXPECT_TRUE(t->hits[0].knockback.is_zero());
    }
    // The body hit first, then the blast: enemies before trees.
    ASSERT_EQ(damage_hud->numbers.size(), 3u);
    EXPECT_EQ(damage_hud->numbers[0].pos, struck->position());
    EXPECT_EQ(damage_hud->numbers[1].pos, near_enemy->position());
    EXPECT_EQ(damage_hud->numbers[2].pos, edge_tree->position());
    EXPECT_EQ(arrows(), 0u);
}

TEST_F(ArrowTest, TheBlastIsAOneShotAnimationAboveTheWorld) {
    start_quiet();
    world.assets().set_root(EH_TEST_ASSET_DIR);
    place_at("enemies", LANE);
    drop(LANE, 1, EXPLOSION_RADIUS);
    frames(1);
    auto blasts = children_of_type<AnimatedSprite>();
    ASSERT_EQ(blasts.size(), 1u);
    AnimatedSprite* blast = blasts[0];
    EXPECT_EQ(blast->position(), LANE);
    EXPECT_EQ(blast->scale(), Vec2(1.6f, 1.6f));
    EXPECT_EQ(blast->modulate().a, 0.9f);
    EXPECT_EQ(blast->z_index(), MainArrow::BLAST_Z);
    EXPECT_TRUE(blast->is_playing());
    const Animation* burn = blast->frames().get(blast->animation());
    ASSERT_NE(burn, nullptr);
    EXPECT_EQ(burn->frames.size(), 8u);  // burn_0 .. burn_7
    EXPECT_EQ(burn->fps, 30.0);
    EXPECT_FALSE(burn->loop);

    world.hold_pause("test");
    // 30 frames are longer than the whole animation, so the blast is still there only because the
    // pause holds it.
    frames(30);
    EXPECT_EQ(children_of_type<AnimatedSprite>().size(), 1u);
    world.release_pause("test");
    // 8 / 30 s is 16 frames at 60 a second, after which the blast must have removed itself.
    frames(16);  // 8 pictures at 30 per second
    EXPECT_TRUE(children_of_type<AnimatedSprite>().empty());
}

// Leaves the asset root unset, so the pictures cannot be found. The hit must still land; only the
// sprite is left out.
TEST_F(ArrowTest, NoBlastIsShownWithoutItsPictures) {
    start_quiet();
    StrikeTarget* t = place_at("enemies", LANE);
    drop(LANE, 1, EXPLOSION_RADIUS);
    frames(1);
    EXPECT_EQ(t->hits.size(), 1u);
    EXPECT_TRUE(children_of_type<AnimatedSprite>().empty());
}

struct SplitCase {
    int64_t damage;
    int64_t count;
    int64_t child_damage;
};

// GoogleTest finds this by argument lookup when it prints a failing case, so it has to stay in the
// namespace of the struct.
void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << "damage " << c.damage << " into " << c.count << " of " << c.child_damage;
}

class ArrowSplit : public ArrowTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(ArrowSplit, ChildrenFanOutEvenlyFromStraightRightWithHalfTheDamage) {
    const SplitCase& c = GetParam();
    start_quiet();
    place_at("trees", LANE);
    // A slanting direction, so a fan that started from the parent's heading instead of straight
    // right would be noticed.
    MainArrow* parent = shoot(LANE, Vec2{-0.6f, 0.8f}, c.damage, 0, c.count, 0);
    parent->flight.speed = 0;
    frames(1);
    auto children = children_of_type<MainArrow>();
    ASSERT_EQ(children.size(), size_t(c.count));
    for (size_t i = 0; i < children.size(); ++i) {
        // Four children leave at 0, 90, 180 and 270 degrees, three at 0, 120 and 240.
        Vec2 want = Vec2::from_angle(deg_to_rad(360.0f * float(i) / float(c.count)));
        EXPECT_NEAR(children[i]->flight.direction.distance_to(want), 0.0f, 1e-5f) << "child " << i;
        // Children are born at the impact point and do not move in the frame of their birth.
        EXPECT_EQ(children[i]->position(), LANE);
        EXPECT_EQ(children[i]->damage, c.child_damage);
        // Children carry no blast, split or pierce, so a split cannot set off another one.
        EXPECT_EQ(children[i]->explode_radius, 0.0);
        EXPECT_EQ(children[i]->split_count, 0);
        EXPECT_EQ(children[i]->pierce_left, 0);
    }
}

// Half the damage is rounded up: 1 gives 1, 3 gives 2, 5 gives 3, and 8 gives exactly 4. Even the
// weakest arrow therefore has children that hurt.
INSTANTIATE_TEST_SUITE_P(Damage, ArrowSplit,
                         ::testing::Values(SplitCase{1, 4, 1}, SplitCase{3, 4, 2}, SplitCase{5, 4, 3},
                                           SplitCase{8, 3, 4}),
                         [](const auto& case_info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique within the suite.
                             return "damage_" + std::to_string(case_info.param.damage) + "_into_" +
                                    std::to_string(case_info.param.count);
                         });

// The four children start inside the struck body and would hit it at once if it were not spared.
// In 30 frames they fly about 310, past the bodies at 120 to the right and below.
TEST_F(ArrowTest, SplitChildrenSpareTheBodyTheParentStruckAndHitWhatLiesAround) {
    start_quiet();
    StrikeTarget* struck = place_at("enemies", LANE);
    StrikeTarget* right = place_at("enemies", LANE + Vec2{120, 0});
    StrikeTarget* below = place_at("enemies", LANE + Vec2{0, 120});
    MainArrow* parent = shoot(LANE, {1, 0}, 4, 0, 4, 0);
    parent->flight.speed = 0;
    frames(30);
    EXPECT_EQ(struck->hits.size(), 1u);  // the parent's hit only
    ASSERT_EQ(right->hits.size(), 1u);
    EXPECT_EQ(right->hits[0].amount, 2.0);
    EXPECT_EQ(below->hits.size(), 1u);
}

TEST_F(ArrowTest, IgnoresWhatIsNeitherAStrikeableEnemyNorTree) {
    start_quiet();
    StrikeTarget* outsider = place_at("", LANE + Vec2{100, 0});
    // In the right group and on the right layer, but a plain body that cannot take a hit.
    auto* ghost = main_node()->make_child<StaticBody>("Ghost");
    ghost->set_collision_layer(LAYER_ENEMIES_AND_TREES);
    ghost->add_shape(CircleShape{12});
    ghost->set_position(LANE + Vec2{200, 0});
    ghost->add_to_group("enemies");
    StrikeTarget* enemy = place_at("enemies", LANE + Vec2{300, 0});
    // With pierce 0 the first real hit ends the flight. Reaching the enemy at 300 shows that the
    // two ignored bodies neither stop the arrow nor use up pierce.
    shoot(LANE, {1, 0});
    frames(60);
    EXPECT_TRUE(outsider->hits.empty());
    EXPECT_EQ(enemy->hits.size(), 1u);
    EXPECT_EQ(damage_hud->numbers.size(), 1u);
}

struct CrowdCase {
    int64_t pierce;
    size_t second_hits;
};

void PrintTo(const CrowdCase& c, std::ostream* os) {
    *os << "pierce " << c.pierce << ": the second takes " << c.second_hits;
}

class ArrowCrowd : public ArrowTest, public ::testing::WithParamInterface<CrowdCase> {};

// Both bodies lie 4 from a resting arrow, so it touches them in the same step. With pierce 0 the
// one placed first takes the hit and the other must be left alone; with pierce 1 both are hit.
TEST_P(ArrowCrowd, AStoppedArrowHitsNothingElseInTheSameStep) {
    start_quiet();
    StrikeTarget* first = place_at("enemies", LANE + Vec2{4, 0});
    StrikeTarget* second = place_at("enemies", LANE + Vec2{-4, 0});
    drop(LANE, 1, 0, 0, GetParam().pierce);
    frames(1);
    EXPECT_EQ(first->hits.size(), 1u);
    EXPECT_EQ(second->hits.size(), GetParam().second_hits);
}

INSTANTIATE_TEST_SUITE_P(Pierce, ArrowCrowd, ::testing::Values(CrowdCase{0, 0}, CrowdCase{1, 1}),
                         [](const auto& case_info) {
                             return "pierce_" + std::to_string(case_info.param.pierce);
                         });

}  // namespace
}  // namespace eh::game::testing
