/*
 * Checks a thrown club on its own, apart from the player's attack decision. The tests put a club
 * into the world far from the player, step frames where movement or contact matters, and read its
 * flight state, the hits recorded by target bodies and the damage numbers. A club that strikes or
 * uses up its range leaves the tree, so its end is seen by counting the clubs left, not through
 * the old pointer.
 */
#include "game/world/club_throw.h"

#include <cmath>

#include "case_names.h"
#include "fixtures/combat_fixture.h"

namespace eh::game::testing {
namespace {

// Far from the player, so nothing here is in its reach.
constexpr Vec2 LANE{300, 300};

class ClubTest : public CombatTest {
protected:
    // The main node takes ownership of the club, so the returned pointer is good only while the
    // club is still in the tree.
    ClubThrow* throw_club(Vec2 pos, Vec2 dir, int64_t damage = 1, double range = THROW_RANGE) {
        auto* club = main_node()->add(std::make_unique<ClubThrow>());
        club->setup(pos, dir, damage, range);
        return club;
    }
    size_t clubs() const { return children_of_type<ClubThrow>().size(); }
};

TEST_F(ClubTest, SetupNormalisesTheDirectionAndTurnsTheClubOntoIt) {
    start_quiet();
    ClubThrow* club = throw_club(LANE, {3, 4}, 2, 250);
    // {3, 4} has length 5, which gives {0.6, 0.8}; the length of the input must not carry over
    // into the flight.
    EXPECT_NEAR(club->flight.direction.x, 0.6f, 1e-6f);
    EXPECT_NEAR(club->flight.direction.y, 0.8f, 1e-6f);
    EXPECT_NEAR(club->rotation(), std::atan2(0.8f, 0.6f), 1e-6f);
    EXPECT_EQ(club->damage, 2);
    EXPECT_EQ(club->flight.range, 250.0);
    EXPECT_EQ(club->collision_layer(), 0u);
    EXPECT_EQ(club->collision_mask(), LAYER_ENEMIES_AND_TREES);
    ASSERT_EQ(club->shape_count(), 1);
    EXPECT_EQ(std::get<CircleShape>(club->shape(0).geom).radius, 9.0f);
}

struct ClubRangeCase {
    double range;
    int steps;  // the step whose travel reaches the range
};

void PrintTo(const ClubRangeCase& c, std::ostream* os) {
    *os << "range " << c.range << ": ends in step " << c.steps;
}

class ClubRange : public ClubTest, public ::testing::WithParamInterface<ClubRangeCase> {};

TEST_P(ClubRange, FliesAtItsSpeedUntilItHasCoveredItsRange) {
    start_quiet();
    ClubThrow* club = throw_club(LANE, {0, 1}, 1, GetParam().range);
    frames(GetParam().steps - 1);
    // Asserted before the pointer is used again: after 42 steps the 400 club has covered 392 units
    // and must still exist, and the 43rd takes it to 401.3.
    ASSERT_EQ(clubs(), 1u);
    EXPECT_NEAR(club->flight.travelled, 560.0 / 60.0 * (GetParam().steps - 1), 1e-6);
    EXPECT_NEAR(club->position().y, LANE.y + float(club->flight.travelled), 1e-3f);
    frames(1);
    EXPECT_EQ(clubs(), 0u);
}

// 560 / 60 per step: 400 is reached in step 43, 100 in step 11.
INSTANTIATE_TEST_SUITE_P(Ranges, ClubRange, ::testing::Values(ClubRangeCase{400, 43}, ClubRangeCase{100, 11}),
                         [](const auto& case_info) {
                             return "range_" + test_cases::number_part(case_info.param.range);
                         });

TEST_F(ClubTest, StandsStillWhileTheWorldIsPaused) {
    start_quiet();
    ClubThrow* club = throw_club(LANE, {1, 0});
    // Twenty unpaused steps would carry the club about 187 units, so an unchanged position shows
    // that the pause reaches it.
    world.hold_pause("test");
    frames(20);
    EXPECT_EQ(club->position(), LANE);
    EXPECT_EQ(club->flight.travelled, 0.0);
}

class ClubStrike : public ClubTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ClubStrike, StrikesOnceWithItsNumberAtTheClubNotTheBody) {
    start_quiet();
    StrikeTarget* first = place_at(GetParam(), LANE + Vec2{15, 0});
    // An enemy in both cases, so when the first body is a tree the test also shows that enemies
    // get no preference on contact.
    StrikeTarget* second = place_at("enemies", LANE + Vec2{-15, 0});
    ClubThrow* club = throw_club(LANE, {1, 0}, 6);
    club->flight.speed = 0;  // both bodies overlap it from the first step on
    frames(1);
    ASSERT_EQ(first->hits.size(), 1u);
    EXPECT_EQ(first->hits[0].amount, 6.0);
    EXPECT_TRUE(first->hits[0].knockback.is_zero());
    EXPECT_TRUE(second->hits.empty());
    ASSERT_EQ(damage_hud->numbers.size(), 1u);
    // The body stands 15 units to the side, so a number placed on the body instead of the club
    // would fail here.
    EXPECT_EQ(damage_hud->numbers[0].pos, LANE);
    EXPECT_EQ(damage_hud->numbers[0].value, 6);
    EXPECT_EQ(clubs(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Groups, ClubStrike, ::testing::Values("enemies", "trees"),
                         [](const auto& case_info) { return std::string(case_info.param); });

TEST_F(ClubTest, FliesPastWhatIsNeitherAStrikeableEnemyNorTree) {
    start_quiet();
    StrikeTarget* outsider = place_at("", LANE + Vec2{60, 0});
    // On the right layer and in the right group, but a plain body that takes no damage, so the
    // club must not end on it.
    auto* ghost = main_node()->make_child<StaticBody>("Ghost");
    ghost->set_collision_layer(LAYER_ENEMIES_AND_TREES);
    ghost->add_shape(CircleShape{12});
    ghost->set_position(LANE + Vec2{120, 0});
    ghost->add_to_group("trees");
    StrikeTarget* enemy = place_at("enemies", LANE + Vec2{200, 0});
    StrikeTarget* beyond = place_at("enemies", LANE + Vec2{300, 0});
    throw_club(LANE, {1, 0});
    // Time for 420 units of flight, enough to reach the body at 300 had the club gone on through
    // the enemy at 200.
    frames(45);
    EXPECT_TRUE(outsider->hits.empty());
    EXPECT_EQ(enemy->hits.size(), 1u);
    EXPECT_TRUE(beyond->hits.empty());
    EXPECT_EQ(clubs(), 0u);
}

TEST_F(ClubTest, DrawsAStickWithAKnobAlongItsOwnXAxis) {
    start_quiet();
    ClubThrow* club = throw_club(LANE, {0, -1});
    RecordingCanvas c;
    club->_draw(c);
    ASSERT_EQ(c.lines.size(), 2u);
    // Coordinates are the club's own, so the upward throw does not show in them. The wide dark
    // stroke comes first and the narrower light one covers its middle, leaving a rim of 1.5 on
    // each side.
    for (const LineCall& l : c.lines) {
        EXPECT_EQ(l.a, Vec2(-21, 0));
        EXPECT_EQ(l.b, Vec2(21, 0));
    }
    EXPECT_EQ(c.lines[0].width, 9.0f);
    EXPECT_EQ(c.lines[0].color, Color(0.42f, 0.28f, 0.16f));
    EXPECT_EQ(c.lines[1].width, 6.0f);
    EXPECT_EQ(c.lines[1].color, Color(0.63f, 0.45f, 0.28f));
    ASSERT_EQ(c.circles.size(), 1u);
    EXPECT_EQ(c.circles[0].center, Vec2(21, 0));
    EXPECT_EQ(c.circles[0].radius, 4.5f);
    EXPECT_EQ(c.circles[0].color, Color(0.85f, 0.7f, 0.5f));
}

}  // namespace
}  // namespace eh::game::testing
