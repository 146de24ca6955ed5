/*
 * Builds small node trees, advances them with World::step and checks start order, groups, deferred
 * changes, physics stepping, pausing, timers, transforms and root replacement. Probe nodes report
 * their callbacks through counters and a shared Log, which they hold by raw pointer. Each test
 * that uses a Log declares it before the World, so the log outlives the nodes that write to it.
 * Changes requested during a frame are checked twice: unchanged before the step ends, applied
 * after it.
 */
#include "engine/node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "case_names.h"
#include "engine/timer.h"
#include "engine/world.h"

namespace eh {
namespace {

// Records the life of every node in one shared log.
struct Log {
    std::vector<std::string> lines;
};

class Probe : public Node2D {
public:
    Probe(std::string name, Log* log, std::string group = {})
        : Node2D(std::move(name)), _log(log), _group(std::move(group)) {}
    void _ready() override {
        // Groups are joined here and not in the constructor, so a probe that has been built but
        // not yet started is in no group.
        if (!_group.empty()) add_to_group(_group);
        _log->lines.push_back("ready " + name());
    }
    void _process(double) override {
        ++processed;
        _log->lines.push_back("process " + name());
    }
    void _physics_process(double) override { ++physics_steps; }
    void _exit_world() override { _log->lines.push_back("exit " + name()); }
    int processed = 0;
    int physics_steps = 0;

private:
    Log* _log;
    std::string _group;
};

// One step of this length is also one physics step, which lets tests count frames and physics
// steps alike.
constexpr double FRAME = 1.0 / 60.0;

TEST(NodeTree, ChildrenStartBeforeTheirParent) {
    Log log;
    World world;
    auto root = std::make_unique<Probe>("root", &log);
    auto a = std::make_unique<Probe>("a", &log);
    // The child a1 joins while its parent is still outside any world, so nothing starts until
    // set_root. The expected order is then depth first, siblings in the order they were added.
    a->make_child<Probe>("a1", &log);
    root->add(std::move(a));
    root->make_child<Probe>("b", &log);
    world.set_root(std::move(root));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"ready a1", "ready a", "ready b", "ready root"}));
}

TEST(NodeTree, NodeAddedAtRunTimeStartsAtOnceAndJoinsItsGroups) {
    Log log;
    World world;
    Node* root = world.set_root(std::make_unique<Probe>("root", &log));
    auto e = std::make_unique<Probe>("e", &log, "enemies");
    e->make_child<Probe>("e_child", &log);
    root->add(std::move(e));
    EXPECT_EQ(world.group_count("enemies"), 1u);
    EXPECT_EQ(log.lines.back(), "ready e");
    // The whole subtree starts inside add, so the last two log entries are the child and then its
    // parent.
    EXPECT_EQ(log.lines[log.lines.size() - 2], "ready e_child");
}

TEST(NodeTree, GroupsKeepJoinOrder) {
    Log log;
    World world;
    Node* root = world.set_root(std::make_unique<Probe>("root", &log));
    Node* first = root->make_child<Probe>("x", &log, "g");
    root->make_child<Probe>("y", &log, "g");
    root->make_child<Probe>("z", &log, "g");
    ASSERT_EQ(world.group("g").size(), 3u);
    EXPECT_EQ(world.first_in_group("g"), first);
    EXPECT_EQ(world.group("g")[1]->name(), "y");
    EXPECT_EQ(world.group("g")[2]->name(), "z");
    EXPECT_EQ(world.first_in_group("missing"), nullptr);
    EXPECT_TRUE(world.group("missing").empty());
}

TEST(NodeTree, RemovalTakesEffectAtTheEndOfTheFrame) {
    Log log;
    World world;
    Node* root = world.set_root(std::make_unique<Probe>("root", &log));
    auto* victim = root->make_child<Probe>("victim", &log, "enemies");

    class Killer : public Node {
    public:
        Killer(Node* target, World* w, size_t* seen) : _target(target), _w(w), _seen(seen) {}
        void _process(double) override {
            if (!_target) return;
            // The count is read straight after the request: 1 shows that the node has only been
            // queued. The pointer is then cleared because the target is gone once the frame ends.
            _target->queue_free();
            *_seen = _w->group_count("enemies");  // still counted during the frame
            _target = nullptr;
        }
        Node* _target;
        World* _w;
        size_t* _seen;
    };
    // Starts at a value the group count cannot reach here, so a Killer that never ran would fail
    // the check for 1.
    size_t seen = 99;
    root->make_child<Killer>(victim, &world, &seen);
    world.step(FRAME);
    EXPECT_EQ(seen, 1u);
    EXPECT_EQ(world.group_count("enemies"), 0u);
    EXPECT_EQ(root->find_child("victim"), nullptr);
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "exit victim"), log.lines.end());
}

TEST(NodeTree, FreeingParentAndChildInOneFrameIsSafe) {
    Log log;
    World world;
    Node* root = world.set_root(std::make_unique<Probe>("root", &log));
    auto* parent = root->make_child<Probe>("p", &log, "g");
    auto* child = parent->make_child<Probe>("c", &log, "g");
    // The child is queued both before and after its parent, so the end of the frame meets both
    // orders as well as a duplicate request.
    child->queue_free();
    parent->queue_free();
    child->queue_free();  // twice is harmless
    world.step(FRAME);
    EXPECT_EQ(world.group_count("g"), 0u);
    EXPECT_TRUE(root->children().empty());
}

TEST(NodeTree, DeferredAdditionsAndCallsRunAtTheEndOfTheFrame) {
    Log log;
    World world;
    Node* root = world.set_root(std::make_unique<Probe>("root", &log));
    // The probe joins "loot" in _ready, so the group stays empty until the deferred addition has
    // started it.
    root->add_child_deferred(std::make_unique<Probe>("late", &log, "loot"));
    bool called = false;
    root->call_deferred([&] { called = true; });
    EXPECT_EQ(world.group_count("loot"), 0u);
    EXPECT_FALSE(called);
    world.step(FRAME);
    EXPECT_EQ(world.group_count("loot"), 1u);
    EXPECT_TRUE(called);
}

TEST(NodeTree, PhysicsRunsAtSixtyStepsPerSecondWithBoundedCatchUp) {
    Log log;
    World world;
    auto* root = static_cast<Probe*>(world.set_root(std::make_unique<Probe>("root", &log)));
    for (int i = 0; i < 60; ++i) world.step(FRAME);
    EXPECT_EQ(root->physics_steps, 60);
    // Four half frames add up to two physics steps, 60 + 2 = 62, so time short of a full step
    // carries over to the next frame.
    for (int i = 0; i < 4; ++i) world.step(FRAME / 2);
    EXPECT_EQ(root->physics_steps, 62);
    world.step(10.0);  // a long stall does not replay ten seconds
    // Ten seconds would be 600 steps at 60 per second; only the per-frame maximum is run.
    EXPECT_EQ(root->physics_steps, 62 + World::MAX_PHYSICS_STEPS_PER_FRAME);
    world.step(FRAME);
    // Exactly one more step shows that the time beyond the limit was dropped; a kept backlog would
    // run more here.
    EXPECT_EQ(root->physics_steps, 63 + World::MAX_PHYSICS_STEPS_PER_FRAME);
}

struct PauseCase {
    PauseMode parent;
    PauseMode child;
    // Describes the child, whose counters are the ones checked.
    bool runs_while_paused;
};

const char* pause_mode_name(PauseMode m) {
    switch (m) {
        case PauseMode::Inherit:
            return "inherit";
        case PauseMode::Always:
            return "always";
        case PauseMode::WhenRunning:
            return "when_running";
    }
    return "unknown";
}

// gtest finds this overload by argument-dependent lookup and uses it to print the parameter of a
// failing case.
void PrintTo(const PauseCase& c, std::ostream* os) {
    *os << "parent " << pause_mode_name(c.parent) << ", child " << pause_mode_name(c.child)
        << (c.runs_while_paused ? ": runs while paused" : ": stops while paused");
}

class Pausing : public ::testing::TestWithParam<PauseCase> {};

TEST_P(Pausing, NodesFollowTheirRule) {
    const PauseCase& c = GetParam();
    Log log;
    World world;
    Node* root = world.set_root(std::make_unique<Node>("root"));
    auto* parent = root->make_child<Probe>("parent", &log);
    parent->set_pause_mode(c.parent);
    auto* child = parent->make_child<Probe>("child", &log);
    child->set_pause_mode(c.child);
    // A pause is held under a name, and the release below must give the same name.
    world.hold_pause("test");
    world.step(FRAME);
    EXPECT_EQ(child->processed, c.runs_while_paused ? 1 : 0);
    EXPECT_EQ(child->physics_steps, c.runs_while_paused ? 1 : 0);
    world.release_pause("test");
    world.step(FRAME);
    // The frame after the release runs the child in every case, so each expected count is one
    // higher than before: 0 becomes 1 and 1 becomes 2.
    EXPECT_EQ(child->processed, c.runs_while_paused ? 2 : 1);
}

// The child's own mode decides unless it is Inherit, and then the parent's does. With Inherit all
// the way up, nodes stop while paused.
INSTANTIATE_TEST_SUITE_P(Modes, Pausing,
                         ::testing::Values(PauseCase{PauseMode::Inherit, PauseMode::Inherit, false},
                                           PauseCase{PauseMode::Always, PauseMode::Inherit, true},
                                           PauseCase{PauseMode::Always, PauseMode::WhenRunning, false},
                                           PauseCase{PauseMode::WhenRunning, PauseMode::Always, true},
                                           PauseCase{PauseMode::WhenRunning, PauseMode::Inherit, false}),
                         [](const auto& case_info) {
                             // Test names may hold only letters, digits and underscores, and must
                             // be unique; the pair of modes gives for example
                             // parent_always_child_inherit.
                             return std::string("parent_") + pause_mode_name(case_info.param.parent) +
                                    "_child_" + pause_mode_name(case_info.param.child);
                         });

TEST(Timers, FireOnceUnderTheirOwnersPausingRule) {
    World world;
    Node* root = world.set_root(std::make_unique<Node>("root"));
    auto* owner = root->make_child<Node>("owner");
    owner->set_pause_mode(PauseMode::WhenRunning);
    int fired = 0;
    Timer::after(owner, 0.5, [&] { ++fired; });
    // 20 frames use up about 0.333 s of the 0.5 s. The 60 paused frames would more than cover the
    // rest if the timer ignored its owner's pause mode.
    for (int i = 0; i < 20; ++i) world.step(FRAME);
    world.hold_pause("test");
    for (int i = 0; i < 60; ++i) world.step(FRAME);
    EXPECT_EQ(fired, 0);
    world.release_pause("test");
    // About 10 frames remain; the eleventh allows for rounding in the summed frame times.
    for (int i = 0; i < 11; ++i) world.step(FRAME);
    EXPECT_EQ(fired, 1);
    for (int i = 0; i < 60; ++i) world.step(FRAME);
    EXPECT_EQ(fired, 1);
    // A timer that has fired leaves no child node behind on its owner.
    EXPECT_TRUE(owner->children().empty());
}

TEST(Timers, FadeMovesHoldsAndFinishesOnce) {
    World world;
    Node* root = world.set_root(std::make_unique<Node>("root"));
    // Lies outside the range of the fade, so reading 1.0 before any step proves that start applies
    // the initial value at once.
    double value = -1;
    int finished = 0;
    // Hold at 1 for 0.5 s, then fall to 0 over 0.5 s.
    Fade::start(
        root, 1.0, {{1.0, 0.5}, {0.0, 0.5}}, [&](double v) { value = v; }, [&] { ++finished; });
    EXPECT_DOUBLE_EQ(value, 1.0);
    for (int i = 0; i < 30; ++i) world.step(FRAME);
    EXPECT_NEAR(value, 1.0, 1e-9);
    // 15 frames are 0.25 s, half of the falling part, so the value is halfway between 1 and 0.
    for (int i = 0; i < 15; ++i) world.step(FRAME);
    EXPECT_NEAR(value, 0.5, 1e-6);
    // Runs 15 frames past the end: the value must rest exactly on 0 and the finish callback must
    // not repeat.
    for (int i = 0; i < 30; ++i) world.step(FRAME);
    EXPECT_DOUBLE_EQ(value, 0.0);
    EXPECT_EQ(finished, 1);
}

// Unturned nodes skip the sine and cosine; what they give must be the general formula's, to the bit.
TEST(Node2DTransform, UnturnedTransformIsTheGeneralOneToTheBit) {
    // Mirrored, zero and tiny scales are included because products with them yield negative zeros
    // and very small numbers, where a shortcut could differ in single bits.
    const Vec2 scales[] = {{1, 1}, {2, 3}, {-2, 1}, {1, -0.5f}, {0, 0}, {-1, -1}, {1e-30f, 7}};
    const float rotations[] = {0.0f, -0.0f, 1e-7f, PI};
    for (Vec2 scale : scales) {
        for (float rotation : rotations) {
            Node2D n;
            n.set_position({12.5f, -3});
            n.set_scale(scale);
            // From a turn, so that -0 (equal to 0, so no change from a fresh node) gets in too.
            n.set_rotation(1.0f);
            n.set_rotation(rotation);
            // Negative zero equals zero under ==, so only the sign bit shows that the setter
            // really stored it.
            ASSERT_EQ(std::signbit(n.rotation()), std::signbit(rotation));
            Transform2D want = Transform2D::make(n.position(), n.rotation(), n.scale());
            Transform2D got = n.transform();
            // Comparing bytes tells 0 from -0, which a comparison of floats would not.
            EXPECT_EQ(std::memcmp(&want, &got, sizeof want), 0)
                << "scale " << scale.x << "," << scale.y << " rotation " << rotation;
        }
    }
}

TEST(Node2DTransform, GlobalPositionComposesScaleAndRotation) {
    World world;
    auto* root = static_cast<Node2D*>(world.set_root(std::make_unique<Node2D>("root")));
    auto* parent = root->make_child<Node2D>("p");
    parent->set_position({100, 50});
    parent->set_scale({2, 2});
    auto* child = parent->make_child<Node2D>("c");
    child->set_position({10, 0});
    // The parent's scale applies to the child's offset: 100 + 2 * 10 = 120, and 50 + 2 * 0 = 50.
    EXPECT_EQ(child->global_position(), Vec2(120, 50));
    // Setting a global position runs the parent's transform backwards: (0 - 100) / 2 = -50 and (0
    // - 50) / 2 = -25.
    child->set_global_position({0, 0});
    EXPECT_NEAR(child->position().x, -50, 1e-4);
    EXPECT_NEAR(child->position().y, -25, 1e-4);
}

}  // namespace
}  // namespace eh

namespace eh {
namespace {

TEST(WorldRestart, ReplacingTheRootFromInsideTakesEffectAfterTheFrame) {
    Log log;
    World world;
    world.set_root(std::make_unique<Probe>("old", &log, "g"));
    world.hold_pause("test");
    // The factory is called during the step below, so what it captures by reference must still be
    // alive then.
    world.replace_root_deferred([&] { return std::make_unique<Probe>("fresh", &log, "g"); });
    EXPECT_EQ(world.root()->name(), "old");
    world.step(FRAME);
    ASSERT_EQ(world.root()->name(), "fresh");
    EXPECT_EQ(world.group_count("g"), 1u);
    // The hold taken on the old root was never released by name; replacing the root clears it. The
    // swap itself also happened during a paused frame.
    EXPECT_FALSE(world.paused());
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "exit old"), log.lines.end());
}

}  // namespace
}  // namespace eh
