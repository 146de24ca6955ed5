/*
 * Checks how trees are planted, hit, felled and regrown on a playfield without waves or a player.
 * The start places the fixed trees from the decorations file first and fills up to fifteen with
 * random ones numbered from next_tree_id. A tree whose health reaches 0 is queued for deletion and
 * leaves one wood pile at the end of the frame. A regrowth check runs on frame 1 and then 120
 * frames apart; it restores a missing fixed tree with its id and spot, or plants a random one with
 * a new id. Tests fell a tree and then step up to the next check.
 */
#include "game/world/tree.h"

#include <optional>
#include <set>

#include "case_names.h"
#include "fixtures/playfield_fixture.h"
#include "game/records/decorations.h"
#include "game/world/layers.h"
#include "game/world/resource_pickup.h"

namespace eh::game::testing {
namespace {

using FixedTrees = std::vector<std::pair<int64_t, Vec2>>;

class TreeTest : public PlayfieldTest {
protected:
    // The playfield with decorated trees, read from the file at the start. The player is taken
    // away so that its automatic strikes fell nothing, and no enemies come.
    Main* start_trees(FixedTrees fixed = {}, int64_t next_id = 0) {
        // With no fixed trees no file is written. Otherwise it must be saved before the start
        // below, which reads it.
        if (!fixed.empty()) {
            DecorationPlaces places;
            places.trees = std::move(fixed);
            EXPECT_EQ(DecorationsFile(data_dir).save(places), DecorationsFile::Save::Saved);
        }
        // The callback sets the next id before any tree is planted. Random trees count up from it,
        // so it has to lie above the largest fixed id: a test with a fixed tree 40 passes 41.
        Main* m = start_playfield(options({.waves = false}), 0,
                                  [&](Main& main) { main.run().next_tree_id = next_id; });
        player()->queue_free();
        return m;
    }
    // Keeps the order in which the trees joined the group, which the test of the planting order
    // relies on.
    std::vector<Tree*> trees() const {
        std::vector<Tree*> out;
        for (Node* n : world.group("trees")) out.push_back(dynamic_cast<Tree*>(n));
        return out;
    }
    // A set drops duplicates, so fifteen trees that give fifteen ids have no id twice.
    std::set<int64_t> tree_ids() const {
        std::set<int64_t> ids;
        for (Tree* t : trees()) ids.insert(t->tree_id);
        return ids;
    }
    // Looks through the direct children of the main node, where a felled tree leaves its pile.
    std::vector<ResourcePickup*> pickups(Main* m) const {
        std::vector<ResourcePickup*> out;
        for (auto& c : m->children())
            if (auto* p = dynamic_cast<ResourcePickup*>(c.get())) out.push_back(p);
        return out;
    }
    // Steps until a tree with this id stands, at most `limit` frames; returns the frames taken.
    std::optional<int> frames_until_tree(Main* m, int64_t id, int limit) {
        for (int i = 1; i <= limit; ++i) {
            frames(1);
            if (m->_find_tree_by_id(id)) return i;
        }
        // The tree did not come within the limit; callers assert on this before they use the tree.
        return std::nullopt;
    }
};

TEST_F(TreeTest, StartPlantsFifteenRandomTreesAroundTheCamp) {
    Main* m = start_trees();
    ASSERT_EQ(world.group_count("trees"), 15u);
    std::set<int64_t> expected;
    for (int64_t i = 0; i < 15; ++i) expected.insert(i);
    EXPECT_EQ(tree_ids(), expected);
    EXPECT_EQ(m->run().next_tree_id, 15);
    for (Tree* t : trees()) {
        EXPECT_EQ(t->parent(), m);
        float d = t->position().distance_to(camp()->position());
        // Random trees stand in a ring of 180 to 400 units around the camp; the hundredth allows
        // for float rounding.
        EXPECT_GE(d, 180.0f - 0.01f);
        EXPECT_LE(d, 400.0f + 0.01f);
    }
    frames(1);
    EXPECT_EQ(world.group_count("trees"), 15u);  // the first regrowth check finds nothing to do
}

TEST_F(TreeTest, TreeIsASolidObstacleWithItsTrunkOnItsPosition) {
    start_trees();
    Tree* t = trees().front();
    EXPECT_EQ(t->collision_layer(), LAYER_ENEMIES_AND_TREES | LAYER_OBSTACLES);
    // The tree looks for no contacts itself; other bodies find it through its two layers.
    EXPECT_EQ(t->collision_mask(), 0u);
    ASSERT_EQ(t->shape_count(), 1);
    ASSERT_TRUE(std::holds_alternative<CircleShape>(t->shape(0).geom));
    EXPECT_EQ(std::get<CircleShape>(t->shape(0).geom).radius, Tree::TRUNK_RADIUS);
    EXPECT_EQ(t->shape(0).offset, Tree::TRUNK_OFFSET);
    EXPECT_EQ(t->sprite()->texture(), "assets/tree.png");
    // The art's trunk foot is 50 px below the image centre.
    EXPECT_EQ(t->sprite()->position() + Vec2(0, 50), Vec2(0, 0));
    EXPECT_EQ(t->health, TREE_HEALTH);
}

using test_cases::PrintTo;

struct RandomTreeCase {
    const char* name;
    std::optional<Vec2> camp;  // none: no camp
    // Fractions fed to the random generator: 0 to 1 spans a full turn for the angle, and 180 to
    // 400 units for the distance.
    double angle_u, distance_u;
    Vec2 expected;
};

class RandomTreePlacement : public TreeTest, public ::testing::WithParamInterface<RandomTreeCase> {};

TEST_P(RandomTreePlacement, LandsAtTheDrawnAngleAndDistanceWithinTheMargin) {
    const RandomTreeCase& c = GetParam();
    Main* m = start_trees();
    if (c.camp)
        camp()->set_position(*c.camp);
    else
        camp()->queue_free();
    // Carries out the camp's removal where the case has none, so that the spawn falls back to the
    // middle of the map.
    frames(1);
    int64_t id = m->run().next_tree_id;
    // The spawn draws the angle first and the distance second. The values are queued right before
    // it, so that no other draw can take them, and none may be left over afterwards.
    rng().queue_values({c.angle_u, c.distance_u});
    Tree* t = m->_spawn_random_tree();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(rng().queued(), 0u);
    EXPECT_EQ(t->tree_id, id);
    EXPECT_EQ(m->run().next_tree_id, id + 1);
    EXPECT_EQ(t->parent(), m);
    EXPECT_TRUE(t->is_in_group("trees"));
    EXPECT_NEAR(t->position().x, c.expected.x, 0.01);
    EXPECT_NEAR(t->position().y, c.expected.y, 0.01);
}

// The distance is 180 + u * 220 and y points down. In west_middle half a turn and 180 + 0.5 * 220
// = 290 units give x = 1200 - 290 = 910. Past the margin of 60 each axis is clamped by itself: an
// eighth of a turn and 400 units from (2300, 1250) would give about (2583, 1533) and end at (2340,
// 1290).
INSTANTIATE_TEST_SUITE_P(
    Cases, RandomTreePlacement,
    ::testing::Values(RandomTreeCase{"east_nearest", Vec2{1200, 500}, 0.0, 0.0, {1380, 500}},
                      RandomTreeCase{"south_farthest", Vec2{1200, 500}, 0.25, 1.0, {1200, 900}},
                      RandomTreeCase{"west_middle", Vec2{1200, 500}, 0.5, 0.5, {910, 500}},
                      RandomTreeCase{"no_camp_centres_on_the_map", std::nullopt, 0.0, 0.0, {1380, 675}},
                      RandomTreeCase{"left_edge_pushed_onto_the_margin", Vec2{100, 700}, 0.5, 1.0, {60, 700}},
                      RandomTreeCase{"top_left_corner", Vec2{100, 100}, 0.625, 1.0, {60, 60}},
                      RandomTreeCase{"bottom_right_corner", Vec2{2300, 1250}, 0.125, 1.0, {2340, 1290}}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

struct HitCase {
    const char* name;
    std::vector<double> hits;
    // Can be negative, because health is not stopped at 0.
    int64_t health_left;
    bool felled;
};

class TreeHits : public TreeTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(TreeHits, RoundHalfAwayFromZeroAndFallAtZero) {
    const HitCase& c = GetParam();
    start_trees();
    Tree* t = trees().front();
    // No frame runs between the hits or before the checks, so a felled tree is still there to be
    // read.
    for (double h : c.hits) t->take_damage(h, Vec2{1, 0});
    EXPECT_EQ(t->health, c.health_left);
    EXPECT_EQ(t->is_dead(), c.felled);
    EXPECT_EQ(t->is_queued_for_deletion(), c.felled);
}

// A tree starts with 5. A hit of 2.5 counts as 3 and leaves 2, 2.4 counts as 2 and leaves 3, and
// 0.49 counts as 0. A hit of 12 leaves -7, but after a felling hit of 5 the following 3 changes
// nothing.
INSTANTIATE_TEST_SUITE_P(Cases, TreeHits,
                         ::testing::Values(HitCase{"one", {1}, 4, false},
                                           HitCase{"half_rounds_up", {2.5}, 2, false},
                                           HitCase{"below_half_rounds_down", {2.4}, 3, false},
                                           HitCase{"tiny_does_nothing", {0.49}, 5, false},
                                           HitCase{"five_ones", {1, 1, 1, 1, 1}, 0, true},
                                           HitCase{"four_and_a_half_fells", {4.5}, 0, true},
                                           HitCase{"big_hit", {12}, -7, true},
                                           HitCase{"hits_after_the_fall_ignored", {5, 3}, 0, true}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(TreeTest, TwoLethalHitsInOneFrameLeaveOneWoodPile) {
    Main* m = start_trees();
    frames(1);
    Tree* t = trees().front();
    // Copied now, because t is freed by the time the pile is checked.
    Vec2 at = t->position();
    t->health = 1;
    // The first hit takes health from 1 to below 0 and fells the tree; the second meets a dead
    // tree and must not add another pile.
    t->take_damage(3);
    t->take_damage(3);
    // Both the pile and the removal wait for the end of the frame.
    EXPECT_TRUE(pickups(m).empty());
    EXPECT_TRUE(t->is_in_group("trees"));
    frames(1);
    auto piles = pickups(m);
    ASSERT_EQ(piles.size(), 1u);
    EXPECT_EQ(piles[0]->pickup_type, "wood");
    EXPECT_EQ(piles[0]->value, 3);
    EXPECT_EQ(piles[0]->color, ResourcePickup::WOOD_TINT);
    EXPECT_EQ(piles[0]->position(), at);
    EXPECT_EQ(world.group_count("trees"), 14u);
}

TEST_F(TreeTest, HitTintLastsAFlashThenReturnsToWhite) {
    start_trees();
    frames(1);
    Tree* t = trees().front();
    t->take_damage(1);
    // The flash is set to 0.15 s, which is nine frames. The tint still shows after the ninth and
    // is cleared on the tenth.
    frames(9);  // 0.15 s
    EXPECT_EQ(t->sprite()->modulate(), Color(1.8f, 1.8f, 1.8f));
    frames(1);
    EXPECT_EQ(t->sprite()->modulate(), colors::WHITE);
}

TEST_F(TreeTest, FelledRandomTreeIsReplacedElsewhereWithANewId) {
    Main* m = start_trees();
    frames(1);
    Tree* t = m->_find_tree_by_id(3);
    ASSERT_NE(t, nullptr);
    t->take_damage(5);
    // Checks are 120 frames apart, so a limit of 120 contains one wherever the count stands. The
    // first fifteen trees took ids 0 to 14, which makes 15 the next.
    auto took = frames_until_tree(m, 15, 120);
    ASSERT_TRUE(took.has_value());
    EXPECT_EQ(m->_find_tree_by_id(3), nullptr);
    EXPECT_EQ(world.group_count("trees"), 15u);
    EXPECT_EQ(m->run().next_tree_id, 16);
}

TEST_F(TreeTest, FelledFixedTreeGrowsBackWithItsIdOnItsSpotWithinTwoSeconds) {
    // The fixed tree leaves 14 places for random ones, which take ids 41 to 54.
    Main* m = start_trees({{40, {500, 1000}}}, 41);
    frames(37);  // somewhere between two checks
    ASSERT_EQ(world.group_count("trees"), 15u);
    Tree* fixed = m->_find_tree_by_id(40);
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->position(), Vec2(500, 1000));
    fixed->take_damage(5);
    auto took = frames_until_tree(m, 40, 120);
    ASSERT_TRUE(took.has_value());
    // Found again by id: the regrown tree is a new node, and the old pointer leads to the freed
    // one.
    EXPECT_EQ(m->_find_tree_by_id(40)->position(), Vec2(500, 1000));
    EXPECT_EQ(world.group_count("trees"), 15u);
    EXPECT_EQ(m->run().next_tree_id, 41 + 14);  // no random tree took its place
}

TEST_F(TreeTest, FixedTreesAreClampedToTheMargin) {
    // The limits are x from 60 to 2340 and y from 60 to 1290, so both coordinates of both trees
    // are moved.
    Main* m = start_trees({{0, {10, 2000}}, {1, {3000, -5}}}, 2);
    EXPECT_EQ(m->_find_tree_by_id(0)->position(), Vec2(60, 1290));
    EXPECT_EQ(m->_find_tree_by_id(1)->position(), Vec2(2340, 60));
}

TEST_F(TreeTest, TwentyFixedTreesComeBackOnePerCheck) {
    FixedTrees fixed;
    for (int64_t i = 0; i < 20; ++i) fixed.push_back({i, Vec2{200.0f + 100.0f * float(i), 1200}});
    // Hands over a copy, as the list is compared with the trees below. Twenty already exceed
    // fifteen, so no random tree is added.
    Main* m = start_trees(fixed, 20);
    ASSERT_EQ(world.group_count("trees"), 20u);
    EXPECT_EQ(m->run().next_tree_id, 20);  // no random tree
    for (auto& [id, pos] : fixed) EXPECT_EQ(m->_find_tree_by_id(id)->position(), pos);

    frames(1);  // frame 1 runs the first check; the next ones come on frames 121 and 241
    // Tree 7 is felled before tree 3, so 3 coming back first shows that the order of the list
    // decides and not the order of felling.
    m->_find_tree_by_id(7)->take_damage(5);
    m->_find_tree_by_id(3)->take_damage(5);
    frames(1);
    ASSERT_EQ(world.group_count("trees"), 18u);
    frames(118);
    EXPECT_EQ(world.group_count("trees"), 18u);
    frames(1);  // frame 121: the first missing id in order comes back, and 19 >= 15 ends the check
    EXPECT_EQ(world.group_count("trees"), 19u);
    EXPECT_NE(m->_find_tree_by_id(3), nullptr);
    EXPECT_EQ(m->_find_tree_by_id(7), nullptr);
    frames(119);
    EXPECT_EQ(m->_find_tree_by_id(7), nullptr);
    frames(1);  // frame 241
    EXPECT_EQ(world.group_count("trees"), 20u);
    EXPECT_EQ(m->_find_tree_by_id(7)->position(), fixed[7].second);
    EXPECT_EQ(m->run().next_tree_id, 20);
}

TEST_F(TreeTest, FixedTreesComeBeforeRandomOnesUpToFifteen) {
    FixedTrees fixed{{9, {300, 300}}, {4, {400, 300}}, {12, {500, 300}}};
    Main* m = start_trees(fixed, 13);
    EXPECT_EQ(world.group_count("trees"), 15u);
    std::vector<int64_t> order;
    for (Tree* t : trees()) order.push_back(t->tree_id);
    // The fixed trees keep the order of the file and are not sorted by id. Twelve random ones
    // follow with ids 13 to 24.
    EXPECT_EQ(std::vector<int64_t>(order.begin(), order.begin() + 3), (std::vector<int64_t>{9, 4, 12}));
    EXPECT_EQ(order.back(), 24);
    EXPECT_EQ(m->run().next_tree_id, 25);
}

TEST_F(TreeTest, NothingGrowsInTheOtherWorld) {
    Main* m = start_trees();
    frames(1);
    m->run().other_world = true;
    trees().front()->take_damage(5);
    // Longer than two intervals between checks, so at least two chances to regrow pass unused.
    frames(300);
    EXPECT_EQ(world.group_count("trees"), 14u);
    m->run().other_world = false;
    // One full interval, which is sure to contain a check.
    frames(120);
    EXPECT_EQ(world.group_count("trees"), 15u);
}

TEST_F(TreeTest, NothingGrowsWhileTheWorldIsPaused) {
    start_trees();
    frames(1);
    trees().front()->take_damage(5);
    world.hold_pause("test");
    frames(300);
    // The felled tree is still removed during the pause; the regrowth is what stands still.
    EXPECT_EQ(world.group_count("trees"), 14u);
    world.release_pause("test");
    frames(120);
    EXPECT_EQ(world.group_count("trees"), 15u);
}

TEST_F(TreeTest, PausedTreeKeepsItsFlash) {
    start_trees();
    frames(1);
    Tree* t = trees().front();
    t->take_damage(1);
    world.hold_pause("test");
    frames(30);
    // Hit and paused with no frame in between, so the flash must still have its full length.
    EXPECT_DOUBLE_EQ(t->_flash, 0.15);
}

}  // namespace
}  // namespace eh::game::testing
