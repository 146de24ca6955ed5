// The flight every projectile takes its physics step from: where it is after each step, and the
// step that ends it.

#include "game/world/flight.h"

#include <gtest/gtest.h>

#include <string>

#include "case_names.h"
#include "engine/node.h"
#include "engine/world.h"

namespace eh::game {
namespace {

using test_cases::PrintTo;

constexpr double STEP = World::PHYSICS_DT;

struct EndCase {
    const char* name;
    Flight flight;
    int last_step;  // the step that ends it
};

class FlightEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(FlightEnd, MovesEveryStepAndEndsOnItsLastOne) {
    const EndCase& c = GetParam();
    Flight f = c.flight;
    Node2D body("Body");
    body.set_position({100, 200});
    Vec2 expected = body.position();
    for (int i = 1; i < c.last_step; ++i) {
        ASSERT_FALSE(f.step(body, STEP)) << "step " << i;
        // The same float sum a projectile always made, step by step.
        expected = expected + f.direction * float(f.speed * STEP);
        ASSERT_EQ(body.position(), expected) << "step " << i;
    }
    EXPECT_TRUE(f.step(body, STEP));
    EXPECT_NEAR(f.travelled, f.speed * STEP * c.last_step, 1e-6);
    // Stepped on after its end (a fireball does until the frame is over), it still moves and still
    // reports the end.
    Vec2 at_end = body.position();
    EXPECT_TRUE(f.step(body, STEP));
    EXPECT_NE(body.position(), at_end);
}

INSTANTIATE_TEST_SUITE_P(Table, FlightEnd,
                         ::testing::Values(
                             // Whole seconds end on their last step, not one later for the float leftovers.
                             EndCase{"fireball_4s", Flight::for_seconds({1, 0}, 160, 4.0), 240},
                             EndCase{"arrow_2s", Flight::for_seconds({0.6f, 0.8f}, 620, 2.0), 120},
                             EndCase{"bolt_3s", Flight::for_seconds({0, -1}, 530, 3.0), 180},
                             // 560 / 60 a step: 400 is reached in step 43 and 100 in step 11.
                             EndCase{"club_400", Flight::for_distance({0, 1}, 560, 400), 43},
                             EndCase{"club_100", Flight::for_distance({-1, 0}, 560, 100), 11},
                             // Exactly on the range: reaching it ends the flight.
                             EndCase{"range_met_exactly", Flight::for_distance({1, 0}, 60, 5), 5}),
                         test_cases::ByName{});

TEST(Flight, ALifetimeFlightCountsDownAndARangeFlightKeepsItsLifetime) {
    Node2D body("Body");
    Flight timed = Flight::for_seconds({1, 0}, 100, 1.0);
    timed.step(body, 0.25);
    EXPECT_DOUBLE_EQ(timed.lifetime, 0.75);
    Flight ranged = Flight::for_distance({1, 0}, 100, 50);
    ranged.step(body, 0.25);
    EXPECT_EQ(ranged.lifetime, 0.0);
    EXPECT_DOUBLE_EQ(ranged.travelled, 25.0);
    // A still flight (a test's, or a blocked one) never covers its range.
    Flight still = Flight::for_distance({1, 0}, 0, 50);
    for (int i = 0; i < 1000; ++i) ASSERT_FALSE(still.step(body, STEP));
}

}  // namespace
}  // namespace eh::game
