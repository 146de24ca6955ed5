/*
 * Checks the scene engine through its public calls, from physics movement, picking and camera
 * limits to animation, node handles, groups and global transforms. Tests that need a scene hand a
 * root node to a World, grow the tree with make_child, and then either let time pass with
 * world.step or read the result directly. The tree owns the nodes, so a raw pointer kept by a test
 * holds good until its node is freed or the root is replaced. A test that needs a World makes its
 * own, so no test depends on the tree another one left.
 */
#include "engine/world.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/camera.h"
#include "engine/physics_nodes.h"
#include "engine/sprite.h"

namespace eh {
namespace {

// Sixty of these steps make one second, so over a loop of 60 a speed of 60 moves a free body 60
// units.
constexpr double FRAME = 1.0 / 60.0;

// A circle of radius 10 on layer 1 that is stopped by layer 4. Tests choose a wall's layer to make
// it block or not, and an area with mask 1 notices this body.
class Walker : public MovingBody {
public:
    Walker() : MovingBody("walker") {
        set_collision_layer(1);
        set_collision_mask(4);
        add_shape(CircleShape{10});
    }
    // Called during world.step, so a test steers by setting velocity_wanted and then stepping. The
    // value stays in force until the test changes it.
    void _physics_process(double dt) override { move_and_slide(velocity_wanted, dt); }
    Vec2 velocity_wanted;
};

// googletest builds a new fixture for each TEST_F, so every such test starts with an empty root.
// The world owns that root and the pointer here merely borrows it; the downcast holds because
// SetUp itself made a Node2D.
struct WorldFixture : ::testing::Test {
    void SetUp() override { root = static_cast<Node2D*>(world.set_root(std::make_unique<Node2D>("root"))); }
    World world;
    Node2D* root = nullptr;
};

// The wall's face lies at y = 10, since the rectangle's numbers are half sizes, and the circle
// adds its radius of 10, so the walker comes to rest at y = 20. Only the part of the velocity that
// points into the wall is lost: x still gains 60 in one second.
TEST_F(WorldFixture, MovingBodySlidesAlongAWallOnItsMask) {
    auto* wall = root->make_child<StaticBody>("wall");
    wall->set_collision_layer(4);
    wall->add_shape(RectShape{{500, 10}});
    wall->set_position({0, 0});
    auto* w = root->make_child<Walker>();
    w->set_position({0, 40});
    w->velocity_wanted = {60, -60};  // into the wall and to the right
    for (int i = 0; i < 60; ++i) world.step(FRAME);
    EXPECT_NEAR(w->position().y, 20.0f, 0.5f);  // resting on the wall's face
    EXPECT_NEAR(w->position().x, 60.0f, 1.0f);  // kept the tangential motion
}

// The wall is on layer 2 and the walker's mask is 4, which share no bit. The walker therefore
// covers its full 60 units, from y = 40 straight through to -20.
TEST_F(WorldFixture, BodiesOffTheMaskDoNotBlock) {
    auto* wall = root->make_child<StaticBody>("wall");
    wall->set_collision_layer(2);
    wall->add_shape(RectShape{{500, 10}});
    auto* w = root->make_child<Walker>();
    w->set_position({0, 40});
    w->velocity_wanted = {0, -60};
    for (int i = 0; i < 60; ++i) world.step(FRAME);
    EXPECT_NEAR(w->position().y, -20.0f, 0.1f);
}

// The walker makes 10 units a step towards an area of radius 50, and with its own radius of 10 the
// two touch at a distance of 60. One step leaves it at 190, well outside; twenty more bring it to
// -10, inside.
TEST_F(WorldFixture, AreaReportsBodiesInsideAndEnteringOnce) {
    auto* area = root->make_child<Area>("area");
    area->set_collision_layer(0);
    area->set_collision_mask(1);
    area->add_shape(CircleShape{50});
    std::vector<CollisionObject*> entered;
    area->on_body_entered = [&](CollisionObject* b) { entered.push_back(b); };
    auto* w = root->make_child<Walker>();
    w->set_position({200, 0});
    w->velocity_wanted = {-600, 0};
    world.step(FRAME);
    EXPECT_TRUE(area->overlapping_bodies().empty());
    for (int i = 0; i < 20; ++i) world.step(FRAME);
    w->velocity_wanted = {};
    // A jump to the centre stays within the area, so it must not count as a second entry. That is
    // why the entered list is still expected to hold one body.
    w->set_position({0, 0});
    world.step(FRAME);
    ASSERT_EQ(area->overlapping_bodies().size(), 1u);
    EXPECT_EQ(area->overlapping_bodies()[0], w);
    EXPECT_EQ(entered.size(), 1u);
}

TEST_F(WorldFixture, RemovedBodyLeavesPhysicsAtTheEndOfTheFrame) {
    auto* w = root->make_child<Walker>();
    // The id is copied first because w dangles once the step has freed the node. Afterwards the
    // physics side can be asked by id alone.
    BodyId id = w->body_id();
    EXPECT_TRUE(world.physics().has_body(id));
    // This only marks the node; the step that follows removes it together with its body.
    w->queue_free();
    world.step(FRAME);
    EXPECT_FALSE(world.physics().has_body(id));
}

// The pointer at x = 310 is 10 from the centre and within the radius of 20, while 340 is 40 away
// and misses. The last query hits the same spot but asks for layer 1, which the tower is not on.
// No step runs before the queries, so a body must be pickable as soon as it is placed.
TEST_F(WorldFixture, PointPickingFindsTheBodyUnderThePointer) {
    auto* tower = root->make_child<StaticBody>("tower");
    tower->set_collision_layer(8);
    tower->add_shape(CircleShape{20});
    tower->set_position({300, 300});
    auto hits = world.pick_point({310, 300}, 8);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], tower);
    EXPECT_TRUE(world.pick_point({340, 300}, 8).empty());
    EXPECT_TRUE(world.pick_point({310, 300}, 1).empty());
}

// The expected corners follow from a view of 1280 by 720: the corner is the camera position minus
// (640, 360), clamped to the limits. At (1200, 675) that gives (560, 315) with no clamping. At
// (100, 1000) x would be -540 and becomes 0, while y would be 640 and becomes 1350 - 720 = 630.
TEST_F(WorldFixture, CameraViewStaysWithinItsLimits) {
    auto* holder = root->make_child<Node2D>("holder");
    auto* cam = holder->make_child<Camera2D>("cam");
    cam->set_limits(0, 0, 2400, 1350);
    cam->make_current();
    struct Case {
        Vec2 pos;
        Vec2 top_left;
    };
    for (const Case& c : {Case{{1200, 675}, {560, 315}}, Case{{0, 0}, {0, 0}},
                          Case{{2400, 1350}, {1120, 630}}, Case{{100, 1000}, {0, 630}}}) {
        // The holder moves and not the camera, so the view has to follow the camera's global
        // place.
        holder->set_position(c.pos);
        // The view transform carries world to screen, so its origin is the negated top left
        // corner.
        EXPECT_EQ(world.view_transform().origin, -c.top_left) << c.pos.x << "," << c.pos.y;
    }
    holder->set_position({1200, 675});
    // The opposite direction: the middle of the screen, (640, 360), plus the corner (560, 315) is
    // the camera's own place again.
    EXPECT_EQ(world.screen_to_world({640, 360}), Vec2(1200, 675));
}

// A touch control: sees every event, before any layer.
class TouchWatcher : public Node {
public:
    int seen = 0;
    // May be called before or after the node joins a world; the test below relies on switching it
    // while the node is inside.
    void listen(bool on) { set_wants_touch_input(on); }
    void _touch_input(const InputEvent&) override { ++seen; }
};

TEST_F(WorldFixture, TouchListenersHearEventsWhileTheyAskAndStayInTheWorld) {
    auto* early = root->make_child<TouchWatcher>();
    early->listen(true);
    auto* late = root->make_child<TouchWatcher>();
    // The counts are read right after the push with no step between, so delivery has to happen
    // within push_input.
    auto tap = [&] { world.push_input(TouchEvent{0, true, {10, 10}}); };
    tap();
    EXPECT_EQ(early->seen, 1);
    EXPECT_EQ(late->seen, 0);

    late->listen(true);  // already in the world when it starts listening
    tap();
    EXPECT_EQ(late->seen, 1);
    early->listen(false);
    tap();
    EXPECT_EQ(early->seen, 2);
    EXPECT_EQ(late->seen, 2);

    // Ownership passes to the test here, which keeps the node alive while it is outside. It still
    // wants touches but must not hear any, so its count stays at 2.
    std::unique_ptr<Node> gone = root->remove_child(late);
    tap();
    EXPECT_EQ(static_cast<TouchWatcher*>(gone.get())->seen, 2);
    // The same object goes back, so late is valid again as a member of the tree. Listening resumes
    // without another call to listen, since the wish is kept with the node.
    root->add_child(std::move(gone));
    tap();
    EXPECT_EQ(late->seen, 3);
}

// Covers the two kinds of animation: walk has 4 frames at 8 fps and loops, attack has 6 frames at
// 12 fps and ends after half a second.
TEST(Animation, LoopsOneShotsFinishAndPlayDoesNotRestart) {
    World world;
    Node* root = world.set_root(std::make_unique<Node2D>("root"));
    auto* s = root->make_child<AnimatedSprite>("s");
    SpriteFrames frames;
    frames.add("walk", SpriteFrames::numbered("assets/w_%d.png", 4, 8, true));
    frames.add("attack", SpriteFrames::numbered("assets/a_%d.png", 6, 12, false));
    s->set_frames(frames);
    int finished = 0;
    s->on_finished = [&] { ++finished; };
    s->play("walk");
    for (int i = 0; i < 15; ++i) world.step(FRAME);  // 0.25 s at 8 fps: two frames on
    EXPECT_EQ(s->frame(), 2);
    // The animation is already the current one, so its frame must stay at 2; a restart would show
    // frame 0. Callers can then ask for the same animation repeatedly without freezing it on its
    // first frame.
    s->play("walk");
    EXPECT_EQ(s->frame(), 2);
    EXPECT_EQ(s->current_texture(), "assets/w_2.png");
    s->play("attack");
    // Six frames at 12 fps last 0.5 s, which is 30 steps. After 29 it must still be playing; the
    // two steps below go one past the end, so a rounding error in the summed time cannot decide
    // the result.
    for (int i = 0; i < 29; ++i) world.step(FRAME);
    EXPECT_TRUE(s->is_playing());
    world.step(FRAME);
    world.step(FRAME);
    EXPECT_FALSE(s->is_playing());
    EXPECT_TRUE(s->is_finished());
    EXPECT_EQ(finished, 1);
    // A finished one-shot keeps showing its last frame, number 5 of 0 to 5.
    EXPECT_EQ(s->current_texture(), "assets/a_5.png");
}

// Two keys are equal exactly when their paths are, whether built from a literal or from a
// std::string. A key can also give its path back.
TEST(TextureKeys, OnePathOneKeyForTheWholeProcess) {
    const TextureKey a("assets/key_test_a.png"), b("assets/key_test_b.png");
    EXPECT_TRUE(a.valid());
    EXPECT_NE(a, b);
    EXPECT_EQ(TextureKey(std::string("assets/key_test_a.png")), a);
    EXPECT_EQ(a.path(), "assets/key_test_a.png");
    EXPECT_EQ(b.path(), "assets/key_test_b.png");
    // Many more paths later, the first key still names its path.
    for (int i = 0; i < 2000; ++i) TextureKey(format_frame_path("assets/key_test_%d.png", i));
    EXPECT_EQ(a.path(), "assets/key_test_a.png");
    EXPECT_FALSE(TextureKey().valid());
    EXPECT_FALSE(TextureKey("").valid());
    EXPECT_EQ(TextureKey().path(), "");
}

// What sprites ask the canvas to draw: key and density per call.
class ImageCanvas : public NullCanvas {
public:
    struct Call {
        std::string path;
        Vec2 offset;
        bool centered, flip_h;
        float density;
    };
    using NullCanvas::draw_texture;
    void draw_texture(TextureKey key, Vec2 offset, bool centered, bool flip_h, Color, std::optional<Rect>,
                      float density) override {
        // The key is turned back into its path at once, so the tests can compare readable names.
        // Colour and source rectangle are not recorded.
        calls.push_back({key.path(), offset, centered, flip_h, density});
    }
    std::vector<Call> calls;
};

// Four sprites are in the tree but two calls are expected, since the last two have no image. The
// animated one has had no step since play, so it draws frame 0.
TEST(Animation, SpritesDrawTheirFrameWithTheirDensity) {
    World world;
    Node* root = world.set_root(std::make_unique<Node2D>("root"));
    auto* still = root->make_child<Sprite>("assets/still.png");
    still->set_centered(false);
    still->set_texture_density(2);
    auto* anim = root->make_child<AnimatedSprite>("anim");
    anim->set_position({0, 1});  // drawn after the still one
    SpriteFrames frames;
    frames.add("walk", SpriteFrames::numbered("assets/w_%d.png", 4, 8, true));
    anim->set_frames(frames);
    anim->set_texture_density(3);
    anim->set_flip_h(true);
    anim->play("walk");
    root->make_child<Sprite>();                          // no image: nothing drawn
    root->make_child<Sprite>()->set_texture_density(0);  // a bad density is taken as 1
    ImageCanvas canvas;
    world.draw(canvas);
    ASSERT_EQ(canvas.calls.size(), 2u);
    EXPECT_EQ(canvas.calls[0].path, "assets/still.png");
    EXPECT_FALSE(canvas.calls[0].centered);
    EXPECT_EQ(canvas.calls[0].density, 2.0f);
    EXPECT_EQ(canvas.calls[1].path, "assets/w_0.png");
    EXPECT_TRUE(canvas.calls[1].flip_h);
    EXPECT_EQ(canvas.calls[1].density, 3.0f);
    // The last child is the sprite that was given density 0, and reading it back must yield the
    // replacement value 1.
    EXPECT_EQ(dynamic_cast<Sprite*>(root->children().back().get())->texture_density(), 1.0f);
}

// The frames an animated sprite resolved follow every way its frames can change.
TEST(Animation, ResolvedFramesFollowChangesToTheFrames) {
    World world;
    Node* root = world.set_root(std::make_unique<Node2D>("root"));
    auto* s = root->make_child<AnimatedSprite>("s");
    SpriteFrames frames;
    frames.add("walk", SpriteFrames::numbered("assets/w_%d.png", 4, 8, true));
    s->set_frames(frames);
    s->play("walk");
    EXPECT_EQ(s->current_texture(), "assets/w_0.png");
    // Key and texture path are two views of the same frame and must agree, as the resolved key
    // could go stale separately.
    EXPECT_EQ(s->current_key(), TextureKey("assets/w_0.png"));

    // Replacing the current animation in place.
    s->frames().add("walk", SpriteFrames::numbered("assets/v_%d.png", 2, 8, true));
    EXPECT_EQ(s->current_texture(), "assets/v_0.png");
    // A whole new set, by assignment through frames() and by set_frames.
    SpriteFrames other;
    other.add("walk", SpriteFrames::numbered("assets/u_%d.png", 2, 8, true));
    // frames() returns a reference, so this assignment bypasses set_frames. The sprite has to
    // notice it all the same, with no new call to play.
    s->frames() = other;
    EXPECT_EQ(s->current_texture(), "assets/u_0.png");
    // The local set still names the w_ files although the sprite's frames were edited twice, so
    // the sprite must hold its own copy.
    s->set_frames(frames);
    EXPECT_EQ(s->current_texture(), "assets/w_0.png");
    // An animation that is not there shows nothing, and shows up once added.
    s->play("run");
    EXPECT_FALSE(s->current_key().valid());
    EXPECT_EQ(s->current_texture(), "");
    // There is no second play("run"): the sprite remembers the name it was asked for and finds it
    // once it exists.
    s->frames().add("run", SpriteFrames::numbered("assets/r_%d.png", 3, 8, true));
    EXPECT_EQ(s->current_texture(), "assets/r_0.png");
    // Frames left empty (missing files) draw nothing.
    Animation gap;
    gap.frames = {"", "assets/g_1.png"};
    s->frames().add("gap", gap);
    s->play("gap");
    EXPECT_FALSE(s->current_key().valid());
}

// The number replaces %d and the optional last argument replaces %s. With a root folder that does
// not exist, the search for numbered files stops at the first one, so no frames come back.
TEST(Animation, FramePathsAndMissingFiles) {
    EXPECT_EQ(format_frame_path("assets/%s/walk_%d.png", 3, "enemy_anim"), "assets/enemy_anim/walk_3.png");
    EXPECT_EQ(format_frame_path("assets/camp_%d.png", 2), "assets/camp_2.png");
    AssetLocator none;
    none.set_root("/nonexistent-folder");
    EXPECT_TRUE(SpriteFrames::numbered_until_missing(none, "assets/x_%d.png", 5, true).frames.empty());
}

}  // namespace
}  // namespace eh

namespace eh {
namespace {

// A handle is a slot index plus a generation. Resolving compares both, so a stale handle yields
// null even when its slot is in use again.
TEST(NodeIds, ResolveWhileInsideAndNeverAfterLeaving) {
    World world;
    Node* root = world.set_root(std::make_unique<Node>("root"));
    Node* a = root->make_child<Node2D>("a");
    NodeId id = a->id();
    ASSERT_TRUE(id);
    EXPECT_EQ(world.resolve(id), a);
    EXPECT_EQ(world.find<Node2D>(id), a);
    EXPECT_EQ(world.find<Camera2D>(id), nullptr);  // the wrong kind resolves to nothing

    // Until the end of the frame a removed node is still there, as in its groups.
    a->queue_free();
    EXPECT_EQ(world.resolve(id), a);
    world.step(FRAME);
    EXPECT_EQ(world.resolve(id), nullptr);

    // The freed slot serves the next node under a new generation: the old handle stays dead.
    Node* b = root->make_child<Node>("b");
    EXPECT_EQ(b->id().index, id.index);
    EXPECT_NE(b->id(), id);
    EXPECT_EQ(world.resolve(id), nullptr);
    EXPECT_EQ(world.resolve(b->id()), b);
    EXPECT_EQ(world.resolve(NodeId{}), nullptr);
    // An index far beyond the slots in use must give null as well, not read out of range.
    EXPECT_EQ(world.resolve(NodeId{9999, 1}), nullptr);
}

// An id belongs to a stay in the tree, not to the node object. Leaving ends it, and coming back
// earns a new one even though the pointer is unchanged.
TEST(NodeIds, DetachedNodesHaveNoneAndHandlesDieWithTheTree) {
    World world;
    Node* root = world.set_root(std::make_unique<Node>("root"));
    Node* child = root->make_child<Node>("child");
    NodeId child_id = child->id();
    std::unique_ptr<Node> detached = root->remove_child(child);
    EXPECT_FALSE(detached->id());
    EXPECT_EQ(world.resolve(child_id), nullptr);
    root->add_child(std::move(detached));
    EXPECT_TRUE(child->id());
    EXPECT_NE(child->id(), child_id);

    NodeId root_id = root->id();
    // Replacing the root destroys the old tree, so root dangles from here on and only its copied
    // id may be used.
    world.set_root(std::make_unique<Node>("fresh"));
    EXPECT_EQ(world.resolve(root_id), nullptr);
    EXPECT_NE(world.root()->id(), root_id);
}

// Pausing is a set of named holds listed in the order they were first taken. Two holds on panel
// need one release, releasing a name nobody holds changes nothing, and clear drops whatever is
// left.
TEST(PauseReasons, TheWorldRunsOnlyWhenNoReasonHolds) {
    World world;
    world.set_root(std::make_unique<Node>("root"));
    EXPECT_FALSE(world.paused());
    world.hold_pause("panel");
    world.hold_pause("build");
    world.hold_pause("panel");  // holding twice is one hold
    EXPECT_TRUE(world.paused());
    EXPECT_EQ(world.pause_reasons(), (std::vector<std::string>{"panel", "build"}));
    world.release_pause("panel");
    EXPECT_TRUE(world.paused());  // the build mode still holds it
    EXPECT_FALSE(world.pause_held("panel"));
    world.release_pause("unknown");
    world.release_pause("build");
    EXPECT_FALSE(world.paused());
    world.hold_pause("panel");
    world.clear();
    EXPECT_FALSE(world.paused());
}

// ---------------------------------------------------------------- kind flags

// A 2D node with a second base, as the game's bodies and its playfield have.
struct Listener {
    virtual ~Listener() = default;
};
class TwoBased : public Node2D, public Listener {};
class TwoBasedBody : public MovingBody, public Listener {};

// dynamic_cast serves as the reference answer for every kind of node in the list, through const
// and non-const pointers. The types with two bases are there to show that the flag-based casts
// also return the right address.
TEST(NodeKinds, FlagsAnswerAsDynamicCastWould) {
    std::vector<std::unique_ptr<Node>> nodes;
    nodes.push_back(std::make_unique<Node>());
    nodes.push_back(std::make_unique<Node2D>());
    nodes.push_back(std::make_unique<Sprite>());
    nodes.push_back(std::make_unique<TwoBased>());
    nodes.push_back(std::make_unique<StaticBody>());
    nodes.push_back(std::make_unique<TwoBasedBody>());
    nodes.push_back(std::make_unique<Area>());
    // Of the area kind, yet no Area.
    nodes.push_back(std::make_unique<CollisionObject>(BodyKind::Area));
    nodes.push_back(std::make_unique<Camera2D>());
    for (size_t i = 0; i < nodes.size(); ++i) {
        Node* n = nodes[i].get();
        const Node* cn = n;
        EXPECT_EQ(n->as_node2d(), dynamic_cast<Node2D*>(n)) << "node " << i;
        EXPECT_EQ(cn->as_node2d(), dynamic_cast<const Node2D*>(cn)) << "node " << i;
        auto* body = dynamic_cast<CollisionObject*>(n);
        EXPECT_EQ(CollisionObject::from(n), body) << "node " << i;
        EXPECT_EQ(CollisionObject::from(cn), body) << "node " << i;
        // For nodes that are no collision objects body is null here, so Area::from has to accept
        // null. For the plain CollisionObject of area kind it must return null, which the kind
        // alone would not tell.
        EXPECT_EQ(Area::from(body), dynamic_cast<Area*>(n)) << "node " << i;
    }
    EXPECT_EQ(CollisionObject::from(static_cast<Node*>(nullptr)), nullptr);
    EXPECT_EQ(Area::from(nullptr), nullptr);
}

// ---------------------------------------------------------------- group handles

TEST(GroupHandles, ReadTheGroupAsItsNameDoesThroughJoinsLeavesAndRestarts) {
    World world;
    Node* root = world.set_root(std::make_unique<Node>("root"));
    EXPECT_TRUE(world.group(GroupHandle{}).empty());
    EXPECT_EQ(world.first_in_group(GroupHandle{}), nullptr);
    // Taken before anyone joins: no member, and no name to list yet.
    GroupHandle camps = world.group_handle("camps");
    EXPECT_TRUE(camps);
    EXPECT_TRUE(world.group(camps).empty());
    EXPECT_TRUE(world.group_names().empty());

    Node* a = root->make_child<Node>("a");
    Node* b = root->make_child<Node>("b");
    b->add_to_group("camps");
    a->add_to_group("camps");
    // Members are listed in the order they joined, not in tree order: b joined first although a is
    // the older child.
    EXPECT_EQ(world.group(camps), (std::vector<Node*>{b, a}));
    EXPECT_EQ(world.first_in_group(camps), b);
    EXPECT_EQ(world.group_names(), std::vector<std::string>{"camps"});
    b->remove_from_group("camps");
    EXPECT_EQ(world.first_in_group(camps), a);
    // The addresses are compared, not the contents: both lookups must reach the same stored list.
    EXPECT_EQ(&world.group(camps), &world.group("camps"));

    // A fresh tree: the same handle sees the new members.
    Node* fresh = world.set_root(std::make_unique<Node>("fresh"));
    EXPECT_TRUE(world.group(camps).empty());
    Node* c = fresh->make_child<Node>("c");
    c->add_to_group("camps");
    EXPECT_EQ(world.first_in_group(camps), c);
}

// ---------------------------------------------------------------- kept global transforms

// The global transform as a walk up the parents, multiplied in the same order as the engine does.
Transform2D walked(const Node2D* n) {
    Transform2D t = n->transform();
    // The walk goes over Node parents, not Node2D ones, because a plain node in between adds no
    // transform but must not end the chain.
    for (const Node* p = n->parent(); p; p = p->parent())
        if (const Node2D* p2 = p->as_node2d()) t = p2->transform() * t;
    return t;
}

// Compares exactly, with no tolerance, and even tells 0.0 from -0.0. Float products depend on
// grouping, so walked has to multiply in the engine's order for this to hold.
bool same_bits(const Transform2D& a, const Transform2D& b) {
    return std::memcmp(&a, &b, sizeof(Transform2D)) == 0;
}

// The chain is root, a, plain, b, body. The kept transform of a node low in the tree must be
// renewed when anything above it changes, and the physics body must move along with it.
TEST(KeptGlobalTransforms, FollowEveryChangeAboveAndTheBodyFollowsToo) {
    World world;
    auto* root = static_cast<Node2D*>(world.set_root(std::make_unique<Node2D>("root")));
    auto* a = root->make_child<Node2D>("a");
    auto* plain = a->make_child<Node>("plain");  // not 2D: skipped by the walk, not by the news
    auto* b = plain->make_child<Node2D>("b");
    auto* body = b->make_child<StaticBody>("body");
    body->add_shape(CircleShape{5});
    body->set_position({3, 4});
    auto* other = root->make_child<Node2D>("other");
    // This branch is shifted and turned from the start, so moving b under it really alters the
    // global transforms.
    other->set_position({-7, 11});
    other->set_rotation(0.5f);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes build on one another and run in this order. The move to the other branch works
    // once, as plain no longer has b afterwards.
    const std::vector<Change> changes = {
        {"first read", [] {}},
        {"grandparent moves",
         [&] {
             a->set_position({100, 50});
         }},
        {"grandparent turns", [&] { a->set_rotation(0.3f); }},
        {"grandparent scales",
         [&] {
             a->set_scale({2, -1.5f});
         }},
        {"parent moves",
         [&] {
             b->set_position({-20, 5});
         }},
        {"root moves",
         [&] {
             root->set_position({1, 2});
         }},
        {"parent moves to another branch", [&] { other->add_child(plain->remove_child(b)); }},
        {"new branch turns", [&] { other->set_rotation(-1.25f); }},
        {"own global place",
         [&] {
             body->set_global_position({40, 40});
         }},
    };
    for (const Change& c : changes) {
        c.apply();
        EXPECT_TRUE(same_bits(body->global_transform(), walked(body))) << c.what;
        EXPECT_TRUE(same_bits(b->global_transform(), walked(b))) << c.what;
        // Read twice: the kept value is the walked one.
        EXPECT_TRUE(same_bits(body->global_transform(), walked(body))) << c.what;
        // The physics side keeps a position of its own, so it is checked after every change,
        // including those made to an ancestor.
        EXPECT_EQ(world.physics().position(body->body_id()), walked(body).origin) << c.what;
    }
    // Out of the tree the parents' part is gone.
    std::unique_ptr<Node> detached = other->remove_child(b);
    EXPECT_TRUE(same_bits(body->global_transform(), walked(body)));
    // And back under parents again, from a value read while it had none.
    a->add_child(std::move(detached));
    EXPECT_TRUE(same_bits(body->global_transform(), walked(body)));
    EXPECT_EQ(world.physics().position(body->body_id()), walked(body).origin);
}

}  // namespace
}  // namespace eh
