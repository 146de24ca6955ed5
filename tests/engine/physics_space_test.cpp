/*
 * Checks PhysicsSpace through its public calls: bodies get shapes and a transform, move_and_slide
 * resolves a mover against what its mask selects, and update_areas refreshes the overlap lists and
 * returns the new entries. Small scenes with hand-computed positions cover contact, sliding,
 * layers, scale and removal. Random scenes compare the grid's answers with a plain loop over the
 * bodies. Two rules run through the expected values: shapes that merely touch do not overlap, and
 * lists of bodies come in ascending id order.
 */
#include "engine/physics_space.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "case_names.h"

namespace eh {
namespace {

// Absolute tolerance in world units, well above float rounding at the coordinates used here.
constexpr float EPS = 1e-3f;

// The offset is relative to the body's position and is scaled together with the shape.
ShapeDef circle(float r, Vec2 offset = {}) {
    return ShapeDef{CircleShape{r}, offset};
}
// Takes half extents: rect({20, 5}) is 40 wide and 10 high, centred on the body's position plus
// the offset.
ShapeDef rect(Vec2 half, Vec2 offset = {}) {
    return ShapeDef{RectShape{half}, offset};
}

// Copies each argument once, and the loop makes the macro a single statement. Commas inside braces
// would split the arguments, so callers write Vec2(30, 0) and not {30, 0}.
#define EXPECT_VEC_NEAR(a, b)                         \
    do {                                              \
        Vec2 va_ = (a), vb_ = (b);                    \
        EXPECT_NEAR(va_.x, vb_.x, EPS) << "x of " #a; \
        EXPECT_NEAR(va_.y, vb_.y, EPS) << "y of " #a; \
    } while (0)

class PhysicsSpaceTest : public ::testing::Test {
protected:
    // The defaults put a body on layer bit 1 with the same bit in its mask, so walls and movers
    // made without further arguments meet each other.
    BodyId add(BodyKind kind, Vec2 pos, ShapeDef shape, uint32_t layer = 1, uint32_t mask = 1) {
        BodyId id = space.add_body(kind, layer, mask);
        space.add_shape(id, shape);
        space.set_transform(id, pos);
        return id;
    }
    BodyId wall(Vec2 center, Vec2 half) { return add(BodyKind::Static, center, rect(half)); }
    // With the default radius of 10, a mover's centre comes to rest 10 units from a wall face,
    // which is where many expected positions come from.
    BodyId mover(Vec2 pos, float r = 10, uint32_t layer = 1, uint32_t mask = 1) {
        return add(BodyKind::Moving, pos, circle(r), layer, mask);
    }

    PhysicsSpace space;
};

// --- Overlap and push-out per shape pair -------------------------------------------------------------

struct OverlapCase {
    // Also serves as the test's name suffix, so it must be unique and hold only letters, digits
    // and underscores.
    std::string name;
    ShapeDef mover;
    Vec2 mover_pos;
    // Used twice, first as the shape of an area and then as that of a wall, so that detection and
    // blocking are judged on the same geometry.
    ShapeDef obstacle;
    Vec2 obstacle_pos;
    bool overlap;
    Vec2 pushed_to;  // where zero motion leaves the mover
};
using test_cases::PrintTo;

class ShapePairTest : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(ShapePairTest, PushOutAndAreaDetectionAgree) {
    const OverlapCase& c = GetParam();
    PhysicsSpace space;
    BodyId m = space.add_body(BodyKind::Moving, 1, 1);
    space.add_shape(m, c.mover);
    space.set_transform(m, c.mover_pos);
    BodyId area = space.add_body(BodyKind::Area, 0, 1);
    space.add_shape(area, c.obstacle);
    space.set_transform(area, c.obstacle_pos);

    // The area tests the mover where it starts.
    space.update_areas();
    EXPECT_EQ(space.overlapping_bodies(area).size(), c.overlap ? 1u : 0u);

    // The wall is added only after the area has been checked. It is on layer 1, which the area's
    // mask includes, so an earlier wall would be counted as a second overlapping body.
    BodyId wall = space.add_body(BodyKind::Static, 1, 0);
    space.add_shape(wall, c.obstacle);
    space.set_transform(wall, c.obstacle_pos);
    // Without any motion the call does nothing but resolve a starting overlap.
    MoveResult r = space.move_and_slide(m, {0, 0});
    EXPECT_EQ(r.collided, c.overlap);
    EXPECT_VEC_NEAR(r.position, c.pushed_to);
    EXPECT_VEC_NEAR(space.position(m), c.pushed_to);
    if (c.overlap) {
        EXPECT_EQ(r.collider, wall);
        // The normal points from the obstacle towards the mover, along the push. It is checked
        // only for overlaps, since without a push there is no direction to compare.
        EXPECT_VEC_NEAR(r.normal, (c.pushed_to - c.mover_pos).normalized());
    }
}

// The mover leaves by the shortest way. For circles_overlap the radii sum to 20 and the centres
// are 15 apart, so it moves 5. In circle_centre_inside_rect the right face is 5 away and the
// nearer horizontal face 8, so it leaves to the right, at 20 + 4 = 24. In rects_overlap_y the
// overlap is 9 along x but 1 along y, so only y changes. At a corner the distance counts: (13, 13)
// is 4.24 from (10, 10), inside radius 5, while (14, 14) is 5.66 away.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ShapePairTest,
    ::testing::Values(
        OverlapCase{"circles_apart", circle(10), {25, 0}, circle(10), {0, 0}, false, {25, 0}},
        OverlapCase{"circles_touching", circle(10), {20, 0}, circle(10), {0, 0}, false, {20, 0}},
        OverlapCase{"circles_overlap", circle(10), {15, 0}, circle(10), {0, 0}, true, {20, 0}},
        OverlapCase{"circles_offset_shape", circle(10, {0, 5}), {0, 0}, circle(10), {0, 20}, true, {0, -5}},
        // Coincident centres have no direction of their own; the mover leaves upwards.
        OverlapCase{"circles_coincident", circle(10), {7, 7}, circle(10), {7, 7}, true, {7, -13}},
        OverlapCase{"circle_on_rect_face", circle(10), {0, 0}, rect({20, 5}), {0, 12}, true, {0, -3}},
        OverlapCase{"circle_touching_rect_face", circle(10), {0, -3}, rect({20, 5}), {0, 12}, false, {0, -3}},
        OverlapCase{"circle_at_rect_corner",
                    circle(5),
                    {13, 13},
                    rect({10, 10}),
                    {0, 0},
                    true,
                    Vec2{10, 10} + Vec2{1, 1}.normalized() * 5},
        // The bounding boxes overlap but the shapes do not.
        OverlapCase{
            "circle_beside_rect_corner", circle(5), {14, 14}, rect({10, 10}), {0, 0}, false, {14, 14}},
        OverlapCase{"circle_centre_inside_rect", circle(4), {15, 2}, rect({20, 10}), {0, 0}, true, {24, 2}},
        OverlapCase{"rects_overlap_x", rect({5, 5}), {8, 0}, rect({5, 5}), {0, 0}, true, {10, 0}},
        OverlapCase{"rects_overlap_y", rect({5, 5}), {1, -9}, rect({5, 5}), {0, 0}, true, {1, -10}},
        OverlapCase{"rects_touching", rect({5, 5}), {10, 3}, rect({5, 5}), {0, 0}, false, {10, 3}},
        OverlapCase{"rect_into_circle", rect({5, 5}), {0, 0}, circle(5), {8, 0}, true, {-2, 0}},
        OverlapCase{"rect_near_circle", rect({5, 5}), {0, 0}, circle(5), {11, 0}, false, {0, 0}},
        OverlapCase{"rect_corner_into_circle",
                    rect({5, 5}),
                    {0, 0},
                    circle(5),
                    {8, 8},
                    true,
                    Vec2{8, 8} - Vec2{1, 1}.normalized() * 5 - Vec2{5, 5}}),
    [](const ::testing::TestParamInfo<OverlapCase>& case_info) { return case_info.param.name; });

// --- Sliding ---------------------------------------------------------------------------------------------

TEST_F(PhysicsSpaceTest, DiagonalMotionIntoFloorKeepsTangentialPart) {
    BodyId floor = wall({0, 60}, {1000, 50});  // top face at y = 10
    BodyId m = mover({0, 0});
    // The circle already touches the floor, so the 40 downwards is lost at once and the full 30
    // sideways remains.
    MoveResult r = space.move_and_slide(m, {30, 40});
    EXPECT_TRUE(r.collided);
    EXPECT_EQ(r.collider, floor);
    EXPECT_VEC_NEAR(r.normal, Vec2(0, -1));
    EXPECT_VEC_NEAR(r.position, Vec2(30, 0));

    // A second of frames at 300 units/s along the floor.
    for (int i = 0; i < 60; ++i) space.move_and_slide(m, Vec2{300, 400} / 60.0f);
    // Each frame asks for 5 along the floor and about 6.7 into it; 60 frames add 300 to the 30
    // reached above.
    EXPECT_VEC_NEAR(space.position(m), Vec2(330, 0));
}

TEST_F(PhysicsSpaceTest, SlidesAcrossTheSeamOfTwoFloorTiles) {
    // The tile ahead comes first in id order, so its corner is met before the face underneath.
    wall({150, 20}, {150, 10});
    wall({-150, 20}, {150, 10});  // same height, touching at x = 0
    BodyId m = mover({-30, 0});
    // Each frame moves 4 sideways and presses 1 into the floor: -30 + 60 * 4 = 210. Catching on
    // the corner of the tile ahead would leave the mover near x = 0.
    for (int i = 0; i < 60; ++i) space.move_and_slide(m, Vec2{240, 60} / 60.0f);
    EXPECT_VEC_NEAR(space.position(m), Vec2(210, 0));
}

TEST_F(PhysicsSpaceTest, BodyInACornerStops) {
    wall({0, 60}, {1000, 50});  // floor, top at y = 10
    wall({60, 0}, {50, 1000});  // right wall, left face at x = 10
    BodyId m = mover({-40, -30});
    // The floor is reached after 6 frames and the wall after 8; the remaining frames push into
    // both, where sliding along one surface must not lead into the other.
    for (int i = 0; i < 30; ++i) space.move_and_slide(m, {5, 5});
    EXPECT_VEC_NEAR(space.position(m), Vec2(0, 0));
    // A body that is already at rest in the corner still reports the contact, although its
    // position does not change.
    MoveResult r = space.move_and_slide(m, {5, 5});
    EXPECT_TRUE(r.collided);
    EXPECT_VEC_NEAR(r.position, Vec2(0, 0));
}

TEST_F(PhysicsSpaceTest, MovingBodiesNeverPushEachOther) {
    BodyId a = mover({0, 0});
    BodyId b = mover({30, 0});
    // The radii sum to 20 and b is at 30, so a stops at 10 instead of reaching 25.
    MoveResult r = space.move_and_slide(a, {25, 0});
    EXPECT_TRUE(r.collided);
    EXPECT_EQ(r.collider, b);
    EXPECT_VEC_NEAR(r.position, Vec2(10, 0));
    EXPECT_VEC_NEAR(space.position(b), Vec2(30, 0));

    // A starting overlap is undone by the one that moves, even with zero motion.
    space.set_transform(b, {15, 0});
    // Now b is 5 to the right of a and needs a distance of 20, so it moves right by 15 while a
    // stays where it is.
    r = space.move_and_slide(b, {0, 0});
    EXPECT_TRUE(r.collided);
    EXPECT_VEC_NEAR(r.position, Vec2(30, 0));
    EXPECT_VEC_NEAR(space.position(a), Vec2(10, 0));
}

TEST_F(PhysicsSpaceTest, NoTunnellingThroughAThinWallAtSixHundredUnitsPerSecond) {
    struct Case {
        const char* name;
        ShapeDef shape;
        float front;  // largest x the mover's centre may reach
    };
    // Both movers are smaller than one step's motion of 10 units.
    for (const Case& c : {Case{"circle", circle(4), 99 - 4}, Case{"rect", rect({3, 3}), 99 - 3}}) {
        SCOPED_TRACE(c.name);
        // A fresh space for each case keeps the previous wall and mover out of the way.
        PhysicsSpace s;
        BodyId w = s.add_body(BodyKind::Static, 1, 0);
        s.add_shape(w, rect({1, 200}));
        s.set_transform(w, {100, 0});
        BodyId m = s.add_body(BodyKind::Moving, 1, 1);
        s.add_shape(m, c.shape);
        s.set_transform(m, {0, 7});
        bool hit = false;
        // Each step is 10 units, so free motion would go from 90 to 100, the middle of a wall only
        // 2 thick. The |= keeps a hit from any step, where an assignment would keep only the last
        // result.
        for (int i = 0; i < 60; ++i) hit |= s.move_and_slide(m, Vec2{600, 0} * (1.0f / 60)).collided;
        EXPECT_TRUE(hit);
        EXPECT_NEAR(s.position(m).x, c.front, EPS);
        // The wall's face is vertical, so stopping at it must not shift the mover sideways.
        EXPECT_NEAR(s.position(m).y, 7, EPS);
    }
}

// --- Layers and masks ------------------------------------------------------------------------------------

struct BlockCase {
    const char* name;
    // The only mask that matters here: a mover is blocked when this mask and the obstacle's layer
    // share a bit.
    uint32_t mover_mask;
    BodyKind obstacle_kind;
    uint32_t obstacle_layer;
    bool blocked;
};

// Each case places the obstacle in the mover's path and differs only in kind, layer and mask. The
// high-bit case covers the top bit of the unsigned masks, and the area case shows that kind
// overrides even a full match.
TEST_F(PhysicsSpaceTest, WhatBlocksAMoverFollowsItsMask) {
    const BlockCase cases[] = {
        {"static_on_mask", 0b0010, BodyKind::Static, 0b0010, true},
        {"moving_on_mask", 0b0110, BodyKind::Moving, 0b0100, true},
        {"layer_off_mask", 0b0001, BodyKind::Static, 0b0010, false},
        {"mask_zero", 0, BodyKind::Static, 0xffffffff, false},
        {"high_bit", 0x80000000, BodyKind::Static, 0x80000001, true},
        {"area_never_blocks", 0xffffffff, BodyKind::Area, 0xffffffff, false},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsSpace s;
        // The obstacle's mask and the mover's layer are both 0, so a test that paired them the
        // wrong way round would never block.
        BodyId o = s.add_body(c.obstacle_kind, c.obstacle_layer, 0);
        s.add_shape(o, circle(10));
        s.set_transform(o, {50, 0});
        BodyId m = s.add_body(BodyKind::Moving, 0, c.mover_mask);
        s.add_shape(m, circle(10));
        MoveResult r = s.move_and_slide(m, {100, 0});
        EXPECT_EQ(r.collided, c.blocked);
        // The mover starts at the origin by default. Blocked, it stops at 50 - 10 - 10 = 30;
        // otherwise it travels the full 100 through the obstacle.
        EXPECT_NEAR(r.position.x, c.blocked ? 30 : 100, EPS);
    }
}

struct DetectCase {
    const char* name;
    // Selects which body layers the area reports; the area's own layer is 0 and plays no part.
    uint32_t area_mask;
    BodyKind body_kind;
    uint32_t body_layer;
    bool detected;
};

// Areas report static and moving bodies alike but not other areas, even when the bits match.
TEST_F(PhysicsSpaceTest, WhatAnAreaReportsFollowsItsMask) {
    const DetectCase cases[] = {
        {"static_on_mask", 0b0101, BodyKind::Static, 0b0001, true},
        {"moving_on_mask", 0b0101, BodyKind::Moving, 0b0100, true},
        {"layer_off_mask", 0b0101, BodyKind::Moving, 0b0010, false},
        {"mask_zero", 0, BodyKind::Moving, 0xffffffff, false},
        {"other_area", 0xffffffff, BodyKind::Area, 0xffffffff, false},
    };
    for (const DetectCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsSpace s;
        BodyId area = s.add_body(BodyKind::Area, 0, c.area_mask);
        s.add_shape(area, circle(70));
        BodyId b = s.add_body(c.body_kind, c.body_layer, 0);
        s.add_shape(b, circle(5));
        // The distance from the area is about 56.6, less than 70 + 5, so geometry never excludes a
        // body and only kind and bits decide.
        s.set_transform(b, {40, 40});
        std::vector<AreaEvent> ev = s.update_areas();
        EXPECT_EQ(ev.size(), c.detected ? 1u : 0u);
        // The list must agree with the events: one entry for a detected body and none otherwise.
        EXPECT_EQ(s.overlapping_bodies(area), c.detected ? std::vector<BodyId>{b} : std::vector<BodyId>{});
    }
}

// --- Areas -----------------------------------------------------------------------------------------------

TEST(PhysicsSpaceAreas, OverlapsAndEnterEventsAreOrderedByIdAndReportedOnce) {
    // Visiting bodies cell by cell would give another order than their ids, so this setup shows
    // that results are sorted.
    PhysicsSpace space(32);  // small cells, so the bodies sit in different cells from their id order
    auto body = [&](Vec2 p) {
        BodyId id = space.add_body(BodyKind::Moving, 1, 0);
        space.add_shape(id, circle(5));
        space.set_transform(id, p);
        return id;
    };
    // The two diagonal bodies are about 212 from the origin, inside the reach of 250 + 5 of the
    // large area; the small area reaches only the body at the origin.
    BodyId b1 = body({150, 150});
    BodyId b2 = body({-150, -150});
    BodyId b3 = body({0, 0});
    BodyId far = body({1000, 0});
    BodyId a1 = space.add_body(BodyKind::Area, 0, 1);
    space.add_shape(a1, circle(250));
    BodyId a2 = space.add_body(BodyKind::Area, 0, 1);
    space.add_shape(a2, rect({20, 20}));
    ASSERT_LT(b1, b2);
    ASSERT_LT(b2, b3);
    ASSERT_LT(a1, a2);

    std::vector<AreaEvent> ev = space.update_areas();
    // Three entries for a1 come before the single one for a2: events are ordered by area first and
    // by body within each area.
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].area, a1);
    EXPECT_EQ(ev[0].body, b1);
    EXPECT_EQ(ev[1].body, b2);
    EXPECT_EQ(ev[2].body, b3);
    EXPECT_EQ(ev[3].area, a2);
    EXPECT_EQ(ev[3].body, b3);
    // The list handed out survives the space growing, as when a handler spawns projectiles.
    const std::vector<BodyId>& held = space.overlapping_bodies(a1);
    // These extra areas have neither layer nor mask, so they change no result; they only make the
    // space's storage grow while the reference is held.
    for (int i = 0; i < 200; ++i) space.add_body(BodyKind::Area, 0, 0);
    EXPECT_EQ(held, (std::vector<BodyId>{b1, b2, b3}));

    // Nothing has moved, so the overlaps persist but no entry is reported again.
    EXPECT_TRUE(space.update_areas().empty());

    // Leaving and coming back is a new entry; staying inside is not.
    space.set_transform(b2, {2000, 0});
    space.set_transform(far, {0, 100});
    ev = space.update_areas();
    // The departure of b2 produces no event; it shows only in the overlap list, so a caller that
    // needs exits must compare lists.
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].body, far);
    EXPECT_EQ(space.overlapping_bodies(a1), (std::vector<BodyId>{b1, b3, far}));
    space.set_transform(b2, {-150, -150});
    ev = space.update_areas();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].body, b2);
}

TEST(PhysicsSpaceAreas, AreaFollowsItsTransformAndScale) {
    PhysicsSpace space;
    BodyId b = space.add_body(BodyKind::Static, 1, 0);
    space.add_shape(b, circle(5));
    space.set_transform(b, {500, 0});
    BodyId area = space.add_body(BodyKind::Area, 0, 1);
    space.add_shape(area, circle(70));
    // The body is 500 away and the radii reach only 75.
    EXPECT_TRUE(space.update_areas().empty());
    space.set_transform(area, {400, 0}, {1.5f, 1});  // radius 105 reaches the body's edge at 495
    EXPECT_EQ(space.update_areas().size(), 1u);
    space.set_transform(area, {400, 0});
    space.update_areas();
    // Leaving out the scale sets it back to 1 instead of keeping 1.5: the radius is 70 again, and
    // 70 + 5 is less than the distance of 100.
    EXPECT_TRUE(space.overlapping_bodies(area).empty());
}

TEST(PhysicsSpaceAreas, RemovalDuringAStep) {
    PhysicsSpace space;
    BodyId area = space.add_body(BodyKind::Area, 0, 1);
    space.add_shape(area, circle(100));
    std::vector<BodyId> bodies;
    for (int i = 0; i < 3; ++i) {
        BodyId id = space.add_body(BodyKind::Static, 1, 0);
        space.add_shape(id, circle(10));
        // The three bodies sit at x = 0, 30 and 60, inside the area and far enough apart for the
        // mover to pass between the outer two later.
        space.set_transform(id, {float(i) * 30.0f, 0});
        bodies.push_back(id);
    }
    BodyId m = space.add_body(BodyKind::Moving, 1, 1);
    space.add_shape(m, circle(5));
    space.set_transform(m, {30, -50});

    std::vector<AreaEvent> ev = space.update_areas();
    ASSERT_EQ(ev.size(), 4u);
    // Handlers remove what they touch while walking the events.
    for (const AreaEvent& e : ev) {
        // The loop walks the test's own vector of events, so removing a body from the space does
        // not disturb the iteration.
        if (e.body == bodies[1]) space.remove_body(e.body);
    }
    EXPECT_FALSE(space.has_body(bodies[1]));
    // The lookup by a removed id gives null, so handlers that keep ids can test for it.
    EXPECT_EQ(space.user_data(bodies[1]), nullptr);
    // Removal takes the body out of the area's list at once, without waiting for the next update.
    EXPECT_EQ(space.overlapping_bodies(area), (std::vector<BodyId>{bodies[0], bodies[2], m}));
    EXPECT_EQ(space.body_count(), 4u);

    // The rest of the step no longer sees it.
    MoveResult r = space.move_and_slide(m, {0, 60});
    // The path from y = -50 to y = 10 crosses the spot of the removed body at x = 30. Its
    // neighbours are 30 away to each side, beyond the combined radius of 15.
    EXPECT_FALSE(r.collided);
    EXPECT_TRUE(space.update_areas().empty());

    // A removed area takes its list with it; a removed mover is ignored by later calls.
    space.remove_body(m);
    // A move with a removed id returns a default result, whose position is the origin and not the
    // last known place.
    EXPECT_EQ(space.move_and_slide(m, {5, 0}).position, Vec2());
    space.remove_body(m);
    // The second removal of the same id changes nothing, so the count drops by one and not by two.
    EXPECT_EQ(space.body_count(), 3u);

    // A new body may reuse the slot, never the id.
    BodyId fresh = space.add_body(BodyKind::Static, 1, 0);
    // Ids stay distinct after removal, so a stale id held elsewhere cannot refer to the new body.
    EXPECT_NE(fresh, bodies[1]);
    EXPECT_NE(fresh, m);
    EXPECT_FALSE(space.has_body(bodies[1]));
    space.remove_body(area);
    EXPECT_TRUE(space.overlapping_bodies(area).empty());
    EXPECT_TRUE(space.update_areas().empty());
}

TEST(PhysicsSpaceAreas, DeferredDisableCountsThisStepAndIsGoneAfter) {
    PhysicsSpace space;
    BodyId area = space.add_body(BodyKind::Area, 0, 1);
    space.add_shape(area, circle(50));
    BodyId enemy = space.add_body(BodyKind::Moving, 1, 1);
    space.add_shape(enemy, circle(10));
    // The enemy is at 20 and the mover at -20, both within the area's reach of 50 + 10.
    space.set_transform(enemy, {20, 0});
    BodyId m = space.add_body(BodyKind::Moving, 1, 1);
    space.add_shape(m, circle(10));
    space.set_transform(m, {-20, 0});
    ASSERT_EQ(space.update_areas().size(), 2u);

    // The index 0 names the first shape added to the body. Unlike set_shape_disabled, this call
    // only queues the change.
    space.set_shape_disabled_deferred(enemy, 0, true);
    // Still solid and still detected within the current step.
    EXPECT_TRUE(space.move_and_slide(m, {30, 0}).collided);
    EXPECT_EQ(space.query_point({20, 0}, 1), std::vector<BodyId>{enemy});
    // The update computes overlaps first and applies the queue afterwards, so its list still
    // contains the enemy.
    space.update_areas();
    EXPECT_EQ(space.overlapping_bodies(area), (std::vector<BodyId>{enemy, m}));

    // Applied at the end of that update.
    EXPECT_TRUE(space.query_point({20, 0}, 1).empty());
    // The first move stopped at x = 0, touching the enemy. With its shape disabled, the same
    // motion now carries the mover on to x = 30.
    EXPECT_FALSE(space.move_and_slide(m, {30, 0}).collided);
    space.update_areas();
    EXPECT_EQ(space.overlapping_bodies(area), std::vector<BodyId>{m});

    // flush_deferred applies switches outside an update too, and switching back on re-enters.
    space.set_shape_disabled_deferred(enemy, 0, false);
    space.set_shape_disabled_deferred(enemy, 7, false);  // no such shape: ignored
    space.flush_deferred();
    // The mover stayed inside throughout, so the single entry is the enemy's, coming back after
    // its shape was enabled again.
    ASSERT_EQ(space.update_areas().size(), 1u);

    // A switch queued for a body removed before the flush is dropped.
    space.set_shape_disabled_deferred(enemy, 0, true);
    space.remove_body(enemy);
    space.flush_deferred();
    // The area and the mover remain; the queued switch must neither fail on the missing body nor
    // affect another one.
    EXPECT_EQ(space.body_count(), 2u);
}

// --- Scale and queries -----------------------------------------------------------------------------------

struct ScaleCase {
    const char* name;
    ShapeDef shape;
    Vec2 scale;
    // Relative to the body's position, as is the outside point.
    Vec2 inside;
    Vec2 outside;
};

TEST(PhysicsSpaceScale, ScaleResizesShapesAndOffsets) {
    // A circle stays round and uses the larger absolute axis: 10 * 3 = 30, between 29 and 31.
    // Rectangles scale per axis to half extents 20 and 15, ignoring the sign. Offsets keep the
    // sign: 10 * 2 puts a circle of radius 10 at 20, so it spans 10 to 30, while -1 moves it to
    // -10.
    const ScaleCase cases[] = {
        {"circle_takes_larger_axis", circle(10), {1, 3}, {29, 0}, {31, 0}},
        {"circle_mirrored_shrinks", circle(10), {-0.5f, 0.5f}, {0, 4.9f}, {5.1f, 0}},
        {"rect_per_axis", rect({10, 5}), {2, -3}, {19, 14}, {21, 0}},
        {"offset_scaled", circle(5, {10, 0}), {2, 2}, {24, 0}, {9, 0}},
        {"offset_mirrored", circle(5, {10, 0}), {-1, 1}, {-10, 0}, {10, 0}},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsSpace space;
        BodyId b = space.add_body(BodyKind::Static, 1, 0);
        space.add_shape(b, c.shape);
        space.set_transform(b, {100, 100}, c.scale);
        // The body stands away from the origin so that a scale applied to the position as well
        // would miss these points.
        EXPECT_EQ(space.query_point(Vec2{100, 100} + c.inside, 1), std::vector<BodyId>{b});
        EXPECT_TRUE(space.query_point(Vec2{100, 100} + c.outside, 1).empty());
    }
}

TEST(PhysicsSpaceScale, ScaledMoverCollidesAtItsScaledRadius) {
    PhysicsSpace space;
    BodyId w = space.add_body(BodyKind::Static, 1, 0);
    space.add_shape(w, rect({10, 100}));
    space.set_transform(w, {100, 0});
    BodyId boss = space.add_body(BodyKind::Moving, 1, 1);
    space.add_shape(boss, circle(14));
    space.set_transform(boss, {0, 0}, {2, 2});
    // The wall's left face is at 90 and the doubled radius is 28, so the centre stops at 62 and
    // short of the requested 80.
    EXPECT_NEAR(space.move_and_slide(boss, {80, 0}).position.x, 90 - 28, EPS);
}

TEST_F(PhysicsSpaceTest, PointAndCircleQueries) {
    BodyId tower = add(BodyKind::Static, {100, 100}, rect({20, 30}), 0b0100, 0);
    BodyId enemy = add(BodyKind::Moving, {130, 100}, circle(15), 0b0010, 0);
    BodyId tree = add(BodyKind::Static, {300, 100}, circle(20), 0b0010, 0);
    BodyId area = add(BodyKind::Area, {100, 100}, circle(40), 0b0010, 0);
    // Covers the same place as the tower and matches the masks used below, so it would show up in
    // the results if its disabled shape were still counted.
    BodyId off = add(BodyKind::Static, {100, 100}, circle(40), 0b0010, 0);
    space.set_shape_disabled(off, 0, true);

    EXPECT_EQ(space.query_point({115, 100}, 0b0100), std::vector<BodyId>{tower});
    // The tower spans x from 80 to 120 and the enemy from 115 to 145, so this point lies in both.
    EXPECT_EQ(space.query_point({119, 100}, 0b0110), (std::vector<BodyId>{tower, enemy}));
    // The last argument adds areas to the answer; without it they are left out whatever their
    // layer.
    EXPECT_EQ(space.query_point({119, 100}, 0b0110, true), (std::vector<BodyId>{tower, enemy, area}));
    EXPECT_TRUE(space.query_point({120, 100}, 0b0100).empty());  // on the edge is outside
    EXPECT_TRUE(space.query_point({100, 100}, 0b0001).empty());
    EXPECT_TRUE(space.query_point({300, 100}, 0).empty());

    // From x = 210 the enemy is 80 away against a reach of 75 + 15, and the tree 90 away against
    // 75 + 20. The tower's face at 120 is 90 away, beyond 75.
    EXPECT_EQ(space.query_circle({210, 100}, 75, 0xffffffff), (std::vector<BodyId>{enemy, tree}));
    EXPECT_EQ(space.query_circle({210, 100}, 75, 0b0100), std::vector<BodyId>{});
    EXPECT_EQ(space.query_circle({210, 100}, 75, 0xffffffff, true), (std::vector<BodyId>{enemy, tree, area}));
    // One unit more than the 90 to the tower's face is enough; a radius of exactly 90 would only
    // touch it.
    EXPECT_EQ(space.query_circle({210, 100}, 91, 0b0100), std::vector<BodyId>{tower});
    // The circle is vastly larger than the scene, and the answer must still be just the enabled
    // bodies on the mask.
    EXPECT_EQ(space.query_circle({200, 100}, 1e7f, 0b0010), (std::vector<BodyId>{enemy, tree}));
}

// --- Broadphase ------------------------------------------------------------------------------------------

// A body as the brute-force answers see it.
struct Ref {
    BodyId id;
    BodyKind kind;
    Vec2 pos;
    // Kept beside the space so that the expected answers are computed without asking it for
    // positions or sizes.
    float r;
    uint32_t layer;
};

// Random circles against a brute-force answer, with cells far smaller and far larger than the bodies.
class BroadphaseTest : public ::testing::TestWithParam<float> {};

TEST_P(BroadphaseTest, QueriesAndAreasMatchBruteForce) {
    PhysicsSpace space(GetParam());
    // The fixed seed makes a failure repeatable. Distributions may yield other numbers with
    // another standard library, so results are compared with a computed answer and not with stored
    // ones.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-600, 600), radius(1, 120);
    std::vector<Ref> refs;
    for (int i = 0; i < 150; ++i) {
        // Every fifth body is an area, and the others alternate by parity between moving and
        // static.
        BodyKind k = i % 5 == 0 ? BodyKind::Area : (i % 2 ? BodyKind::Moving : BodyKind::Static);
        uint32_t layer = 1u << (i % 3);
        // Areas look at two of the three layer bits, so about a third of the bodies must be
        // rejected by layer alone.
        BodyId id = space.add_body(k, layer, k == BodyKind::Area ? 0b011 : 0);
        space.add_shape(id, circle(radius(rng)));
        space.set_transform(id, {coord(rng), coord(rng)});
        // Position and radius are placeholders here; each round fills them in before anything is
        // compared.
        refs.push_back({id, k, {}, 0, layer});
    }
    // The strict comparison treats touching circles as apart, which is the space's own rule.
    auto overlap = [](Vec2 a, float ra, Vec2 b, float rb) {
        return a.distance_squared_to(b) < (ra + rb) * (ra + rb);
    };

    for (int round = 0; round < 4; ++round) {
        // Move everything, remove a few, so the incremental grid is exercised.
        for (Ref& r : refs) {
            if (!space.has_body(r.id)) continue;
            r.pos = {coord(rng), coord(rng)};
            r.r = radius(rng);
            space.set_shape(r.id, 0, circle(r.r));
            space.set_transform(r.id, r.pos);
        }
        // Removes indices 1, 8, 15 and 22 over the four rounds: a moving body, two static ones and
        // an area. It follows the moves, so each body must be dropped from its new cells.
        space.remove_body(refs[round * 7 + 1].id);

        space.update_areas();
        for (const Ref& a : refs) {
            if (a.kind != BodyKind::Area || !space.has_body(a.id)) continue;
            // Filled in creation order, which is also ascending id order because no body is added
            // after a removal; the comparison below depends on it.
            std::vector<BodyId> want;
            for (const Ref& b : refs) {
                if (b.kind != BodyKind::Area && space.has_body(b.id) && (b.layer & 0b011) &&
                    overlap(a.pos, a.r, b.pos, b.r))
                    want.push_back(b.id);
            }
            EXPECT_EQ(space.overlapping_bodies(a.id), want) << "area " << a.id << " round " << round;
        }
        for (int q = 0; q < 30; ++q) {
            Vec2 c{coord(rng), coord(rng)};
            // Every third query has radius 0, which turns the circle into a point.
            float qr = q % 3 == 0 ? 0 : radius(rng);
            std::vector<BodyId> want;
            for (const Ref& b : refs) {
                // Unlike the area check, this one admits areas, because the query passes true as
                // its last argument.
                if (space.has_body(b.id) && (b.layer & 0b110) && overlap(c, qr, b.pos, b.r))
                    want.push_back(b.id);
            }
            EXPECT_EQ(space.query_circle(c, qr, 0b110, true), want) << "query " << q << " round " << round;
        }
    }
}

// Cells of 3 make many bodies span numerous cells, which must not produce duplicates, while 5000
// is wider than the whole field and puts nearly everything together.
INSTANTIATE_TEST_SUITE_P(CellSizes, BroadphaseTest, ::testing::Values(3.0f, 32.0f, 128.0f, 5000.0f),
                         [](const auto& case_info) {
                             return "cell_" + test_cases::number_part(case_info.param);
                         });

// Bodies on several layer bits (or none) whose layers change between rounds: what queries, areas and moves
// meet must still follow layer & mask alone, each body once.
TEST(PhysicsSpaceLayers, ManyBitAndChangingLayersMatchBruteForce) {
    PhysicsSpace space(64.0f);
    std::mt19937 rng(23);
    std::uniform_real_distribution<float> coord(-400, 400), radius(4, 60);
    // Zero is among the values, so some bodies are on no layer in a round and must not be found.
    std::uniform_int_distribution<uint32_t> bits(0, 7);
    std::vector<Ref> refs;
    for (int i = 0; i < 120; ++i) {
        BodyKind k = i % 6 == 0 ? BodyKind::Area : (i % 2 ? BodyKind::Moving : BodyKind::Static);
        // Bodies start without a layer and first receive one in the rounds below; areas draw a
        // mask that keeps its value and may be 0.
        BodyId id = space.add_body(k, 0, k == BodyKind::Area ? bits(rng) : 0);
        space.add_shape(id, circle(1));
        refs.push_back({id, k, {}, 1, 0});
    }
    auto overlap = [](Vec2 a, float ra, Vec2 b, float rb) {
        return a.distance_squared_to(b) < (ra + rb) * (ra + rb);
    };
    std::vector<BodyId> buffer{12345};  // stale content the query must clear
    for (int round = 0; round < 5; ++round) {
        for (Ref& r : refs) {
            r.pos = {coord(rng), coord(rng)};
            r.r = radius(rng);
            r.layer = bits(rng);
            space.set_shape(r.id, 0, circle(r.r));
            space.set_transform(r.id, r.pos);
            // The layer changes after the body has been placed, so the space must update what it
            // knows about a body that does not move any more.
            space.set_layer(r.id, r.layer);
        }
        space.update_areas();
        for (const Ref& a : refs) {
            if (a.kind != BodyKind::Area) continue;
            // The area's mask is not part of Ref, so it is read back from the space for the
            // expected answer.
            std::vector<BodyId> want;
            for (const Ref& b : refs)
                if (b.kind != BodyKind::Area && (b.layer & space.mask(a.id)) &&
                    overlap(a.pos, a.r, b.pos, b.r))
                    want.push_back(b.id);
            EXPECT_EQ(space.overlapping_bodies(a.id), want) << "area " << a.id << " round " << round;
        }
        // Goes through all eight combinations of the three bits, including 0, which must find
        // nothing.
        for (uint32_t mask = 0; mask < 8; ++mask) {
            Vec2 c{coord(rng), coord(rng)};
            float qr = radius(rng) * 2;
            std::vector<BodyId> want;
            for (const Ref& b : refs)
                if ((b.layer & mask) && overlap(c, qr, b.pos, b.r)) want.push_back(b.id);
            // The buffer is reused from query to query and must hold only the new answer; it has
            // to match the overload that returns a vector.
            space.query_circle(c, qr, mask, true, buffer);
            EXPECT_EQ(buffer, want) << "mask " << mask << " round " << round;
            EXPECT_EQ(space.query_circle(c, qr, mask, true), want) << "mask " << mask << " round " << round;
        }
    }
}

TEST_F(PhysicsSpaceTest, AWallBlocksByItsLayerOfTheMoment) {
    BodyId w = add(BodyKind::Static, {50, 0}, rect({10, 100}), 0b001);
    // The mover's own layer is 0b100. The wall takes on that bit in one of the steps, which must
    // not block because only the mover's mask 0b010 counts.
    BodyId m = mover({0, 0}, 10, 0b100, 0b010);
    struct Step {
        uint32_t wall_layer;
        bool blocked;
    };
    // Off the mask, onto it (two bits, one of them on it), off it, and onto it again after a body with no
    // layer at all.
    for (Step s :
         {Step{0b001, false}, Step{0b011, true}, Step{0b101, false}, Step{0, false}, Step{0b010, true}}) {
        space.set_layer(w, s.wall_layer);
        // Puts the mover back at the start, so each step tests the same motion against the wall's
        // current layer.
        space.set_transform(m, {0, 0});
        MoveResult r = space.move_and_slide(m, {60, 0});
        EXPECT_EQ(r.collided, s.blocked) << "wall layer " << s.wall_layer;
        // The wall's left face is at 40, so a blocked circle of radius 10 stops at 30; otherwise
        // it covers the full 60.
        EXPECT_NEAR(r.position.x, s.blocked ? 30.0f : 60.0f, EPS) << "wall layer " << s.wall_layer;
    }
}

TEST(PhysicsSpaceDeterminism, SameInputsGiveSameOutputs) {
    auto run = [] {
        PhysicsSpace space;
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> coord(0, 800);
        for (int i = 0; i < 20; ++i) {
            BodyId w = space.add_body(BodyKind::Static, 1, 0);
            space.add_shape(w, i % 2 ? circle(25) : rect({30, 15}));
            space.set_transform(w, {coord(rng), coord(rng)});
        }
        std::vector<BodyId> movers;
        for (int i = 0; i < 60; ++i) {
            // Mask 3 covers the walls on layer 1 and the other movers on layer 2, so movers block
            // each other as well.
            BodyId m = space.add_body(BodyKind::Moving, 2, 3);
            space.add_shape(m, circle(14));
            space.set_transform(m, {coord(rng), coord(rng)});
            movers.push_back(m);
        }
        BodyId area = space.add_body(BodyKind::Area, 0, 2);
        space.add_shape(area, circle(120));
        space.set_transform(area, {400, 400});
        std::vector<float> trace;
        for (int step = 0; step < 120; ++step) {
            for (BodyId m : movers) {
                Vec2 to = Vec2{400, 400} - space.position(m);
                // Everyone heads for the same point and crowds there. Each mover meets the
                // positions the earlier ones have just taken, so the fixed order of this loop is
                // part of the input.
                MoveResult r = space.move_and_slide(m, to.normalized() * 4.0f);
                trace.push_back(r.position.x);
                trace.push_back(r.position.y);
            }
            // Entry events go into the same trace, so a change in their number or order shows up
            // like a change of position.
            for (const AreaEvent& e : space.update_areas()) trace.push_back(static_cast<float>(e.body));
        }
        return trace;
    };
    std::vector<float> a = run(), b = run();
    ASSERT_EQ(a.size(), b.size());
    // The comparison is exact, without a tolerance: a tiny difference in one step could grow over
    // the following ones.
    EXPECT_TRUE(a == b);
}

TEST(PhysicsSpaceIds, UnknownIdsAreHarmless) {
    PhysicsSpace space;
    // Nothing has been added yet, so no id is valid, neither small numbers nor one with every bit
    // set.
    const BodyId bogus[] = {0, 1, 1u << 10, 0xffffffffu};
    for (BodyId id : bogus) {
        EXPECT_FALSE(space.has_body(id));
        // A successful call returns a shape index, so failure is reported as -1.
        EXPECT_EQ(space.add_shape(id, circle(3)), -1);
        space.set_transform(id, {1, 1});
        space.set_shape_disabled(id, 0, true);
        space.set_shape_disabled_deferred(id, 0, true);
        space.remove_body(id);
        EXPECT_FALSE(space.move_and_slide(id, {1, 0}).collided);
        EXPECT_TRUE(space.overlapping_bodies(id).empty());
        EXPECT_EQ(space.layer(id), 0u);
    }
    BodyId b = space.add_body(BodyKind::Moving, 1, 1);
    space.set_shape(b, 3, circle(2));  // out of range
    // Setting a shape at an index that does not exist must not create one.
    EXPECT_EQ(space.shape_count(b), 0);
    // Non-finite input neither crashes nor corrupts the grid.
    space.add_shape(b, circle(5));
    space.set_transform(b, {NAN, 0});
    space.move_and_slide(b, {INFINITY, 0});
    space.set_transform(b, {10, 10});
    // After a finite transform the body must be found at the new place and listed once, with no
    // trace left of the earlier non-finite positions.
    EXPECT_EQ(space.query_point({10, 10}, 1), std::vector<BodyId>{b});
    space.flush_deferred();
    EXPECT_EQ(space.body_count(), 1u);
}

}  // namespace
}  // namespace eh
