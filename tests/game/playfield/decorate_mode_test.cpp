/*
 * Checks the mode in which the player rearranges trees, towers, the portal and the merchant while
 * the world stays paused. The fixture starts a world with either a recording HUD, which keeps
 * toasts and the hint flag for inspection, or the real one with its panels, and then puts one tree
 * and one tower on the map. Its helpers turn world positions into input events and run frames, so
 * a test follows the player's own path: start the mode, press to pick up, drag, then confirm or
 * put back. A confirmed move shows up in the run state and in the decorations file, while a
 * cancelled one must leave both as they were.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "case_names.h"
#include "fixtures/hud_fixture.h"
#include "game/hud/decorate_panel.h"
#include "game/hud/inventory_panel.h"
#include "game/playfield/pause_reasons.h"
#include "game/records/decorations.h"
#include "game/world/layers.h"
#include "game/world/npc_merchant.h"
#include "game/world/portal.h"
#include "game/world/tower.h"
#include "game/world/tree.h"

namespace eh::game::testing {
namespace {

using test_cases::PrintTo;

// A tree and a tower on the open map around the character, who stands mid-screen at (1200, 720).
constexpr Vec2 TREE_AT{950, 650};
// The tree and the tower are 500 apart, so a press within the 40 pick-up distance of one cannot
// also match the other.
constexpr Vec2 TOWER_AT{1450, 650};
constexpr int64_t TREE_ID = 3;

// Tests start the world through start_recording() or start_real(), which fill in tree and tower. A
// test that calls start_with() directly gets neither object.
class DecorateTest : public HudTest {
protected:
    Main* start_recording() {
        start_with<RecordingHud>(QUIET);
        return prepare(main_node());
    }
    Main* start_real() {
        start_hud();
        return prepare(main_node());
    }
    // Puts both objects in the world before any mode starts and runs one frame so that they have
    // taken part in an update. Returning m lets the start functions hand it straight on.
    Main* prepare(Main* m) {
        tree = m->_spawn_fixed_tree(TREE_ID, TREE_AT);
        auto t = std::make_unique<Tower>();
        t->set_position(TOWER_AT);
        // Ownership moves into the scene here; the fixture keeps only the plain pointer that add()
        // returns.
        tower = m->add(std::move(t));
        frames(1);
        return m;
    }
    std::vector<std::string> reasons() const { return world.pause_reasons(); }
    Vec2 screen(Vec2 world_pos) const { return world.world_to_screen(world_pos); }
    // Press and release arrive within one frame, and an object picked up this way stays picked
    // after the release. That lets a test pick something up without dragging it.
    void press_at(Vec2 world_pos, MouseButton b = MouseButton::Left) {
        world.push_input(MouseButtonEvent{b, true, screen(world_pos)});
        world.push_input(MouseButtonEvent{b, false, screen(world_pos)});
        frames(1);
    }
    // The held button travels as a flag in the motion event itself, so a test can drag after
    // press_at() has already released the button.
    void mouse_to(Vec2 world_pos, bool left_held) {
        const Vec2 s = screen(world_pos);
        // The relative part is worked out from the last known mouse position, so it must be read
        // before this event is processed.
        world.push_input(MouseMotionEvent{s, s - world.input().mouse_position(), left_held});
        frames(1);
    }
    // Presses on the object, drags it there with the button held and lets go.
    void carry(Vec2 from, Vec2 to) {
        // Press, motion and release each get a frame of their own, so the pick-up has happened
        // before the motion comes. The object is still carried at the end: a confirm or a cancel
        // has to follow.
        world.push_input(MouseButtonEvent{MouseButton::Left, true, screen(from)});
        frames(1);
        mouse_to(to, true);
        world.push_input(MouseButtonEvent{MouseButton::Left, false, screen(to)});
        frames(1);
    }
    void key(Key k) {
        world.push_input(KeyEvent{k, true, false});
        world.push_input(KeyEvent{k, false, false});
        frames(1);
    }
    std::filesystem::path file() const { return data_dir / DecorationsFile::FILE_NAME; }
    // Everything that picking up changes must be back: place, collision, draw order and tint. It
    // also expects that no file exists, so it suits only tests that have not confirmed a move
    // before.
    void expect_put_back(Main* m) {
        EXPECT_EQ(m->picked_obj(), nullptr);
        EXPECT_EQ(tree->position(), TREE_AT);
        EXPECT_EQ(tree->collision_layer(), LAYER_ENEMIES_AND_TREES | LAYER_OBSTACLES);
        EXPECT_EQ(tree->z_index(), 0);
        EXPECT_EQ(tree->modulate(), colors::WHITE);
        // The tree came from _spawn_fixed_tree(), yet the list is empty: spawning alone records
        // nothing, only a confirmed move does.
        EXPECT_TRUE(m->run().tree_fixed_pos.empty());
        EXPECT_FALSE(std::filesystem::exists(file()));
        EXPECT_EQ(m->decorate_confirm_button(), nullptr);
        EXPECT_EQ(m->decorate_cancel_button(), nullptr);
    }

    // Non-owning pointers to nodes that live in the scene; null until prepare() has run.
    Tree* tree = nullptr;
    Tower* tower = nullptr;
};

// ---------------------------------------------------------------- finding an object

struct FindCase {
    const char* name;
    const char* target;
    Vec2 at;
    // Any other text also ends up as "none" in the test, so a misspelt name would silently expect
    // nothing to be found.
    const char* found;  // "tree", "tree2", "merchant", "tower" or "" for none
};

// Joins the fixture with the table of search cases, so each case gets a fresh world.
class ObjectAt : public DecorateTest, public ::testing::WithParamInterface<FindCase> {};

// Asks _object_at() directly, without input events, so the distance and group rules are tested
// apart from pressing and dragging.
TEST_P(ObjectAt, TakesTheNearestWithinFortyAndTheLaterOneOnATie) {
    const FindCase& c = GetParam();
    Main* m = start_recording();
    // The merchant stands at (1050, 500); a second tree 40 to its left.
    Node* merchant = world.first_in_group("merchant");
    ASSERT_EQ(dynamic_cast<Node2D*>(merchant)->position(), Vec2(1050, 500));
    Tree* tree2 = m->_spawn_fixed_tree(8, {1010, 500});
    frames(1);
    // _object_at() is given only a position; the kind to look for comes from the mode, which
    // therefore has to be started first.
    m->start_decorate_mode(c.target);
    Node2D* got = m->_object_at(c.at);
    const std::string want = c.found;
    Node* expected = want == "tree"       ? tree
                     : want == "tree2"    ? tree2
                     : want == "merchant" ? merchant
                     : want == "tower"    ? static_cast<Node*>(tower)
                                          : nullptr;
    EXPECT_EQ(got, expected);
}

// The limit includes 40 itself: an offset of (40, 0) is found, while (24, 32.5) is about 40.4 away
// and is not. At (1030, 500) the second tree and the merchant are both 20 away, which makes the
// tie. At (1012, 500) the tree is 2 away and the merchant 38, so only the target's group can
// explain the merchant being found. The tower cases press 50 above its position, beyond 40, so the
// tower must be matched by its picture.
INSTANTIATE_TEST_SUITE_P(
    Cases, ObjectAt,
    ::testing::Values(FindCase{"ExactlyFortyAway", "", TREE_AT + Vec2{40, 0}, "tree"},
                      FindCase{"JustPastForty", "", TREE_AT + Vec2{24, 32.5f}, ""},
                      FindCase{"TieGoesToTheLaterGroup", "", {1030, 500}, "merchant"},
                      FindCase{"OnlyTheTargetsGroup", "trees", {1030, 500}, "tree2"},
                      FindCase{"NearerOtherKindIgnored", "merchant", {1012, 500}, "merchant"},
                      FindCase{"TowerByItsPicture", "towers", TOWER_AT + Vec2{0, -50}, "tower"},
                      FindCase{"TowerPictureIsNotATree", "trees", TOWER_AT + Vec2{0, -50}, ""},
                      // No victory yet, so no portal stands to be found by the camp.
                      FindCase{"NoPortalBeforeTheVictory", "portal",
                               Main::CAMP_START + Main::HOME_PORTAL_OFFSET, ""}),
    test_cases::ByName());

// ---------------------------------------------------------------- carrying and putting down

TEST_F(DecorateTest, ATreeCarriedByTheMouseIsConfirmedKeptAndWrittenDown) {
    Main* m = start_recording();
    m->start_decorate_mode("trees");
    EXPECT_TRUE(hud->decorate_hint);
    EXPECT_EQ(reasons(), (std::vector<std::string>{std::string(PAUSE_DECORATE_MODE)}));

    // Pressed 10 off in both directions on purpose. The later check for exactly the pointer's
    // position shows that the object snaps to the pointer and does not keep the offset of the
    // grip.
    world.push_input(MouseButtonEvent{MouseButton::Left, true, screen(TREE_AT + Vec2{10, 10})});
    frames(1);
    ASSERT_EQ(m->picked_obj(), tree);
    EXPECT_EQ(m->picked_original_pos(), TREE_AT);
    // A carried object has no collision layer, so it blocks nothing until it is put down.
    EXPECT_EQ(tree->collision_layer(), 0u);
    EXPECT_EQ(tree->z_index(), Main::DECORATE_CARRY_Z);
    EXPECT_EQ(tree->modulate(), Main::DECORATE_CARRY_TINT);
    ASSERT_NE(m->decorate_confirm_button(), nullptr);

    const Vec2 to{800, 850};
    mouse_to(to, true);
    EXPECT_EQ(tree->position(), to);
    // The buttons follow, on screen.
    const Rect ok = m->decorate_confirm_button()->global_rect();
    EXPECT_TRUE(ok.position.x >= 0 && ok.position.y >= 0 && ok.end().x <= World::SCREEN_SIZE.x &&
                ok.end().y <= World::SCREEN_SIZE.y)
        << ok.position.x << "," << ok.position.y;
    // The distance is measured in screen units, since the button belongs to the HUD while the tree
    // lives in the world.
    EXPECT_LT(ok.center().distance_to(screen(to)), 120.0f);
    world.push_input(MouseButtonEvent{MouseButton::Left, false, screen(to)});
    // Without the button the mouse passes over the map and leaves the tree be.
    mouse_to({900, 900}, false);
    EXPECT_EQ(tree->position(), to);

    key(Key::Enter);
    EXPECT_EQ(m->picked_obj(), nullptr);
    EXPECT_EQ(tree->position(), to);
    EXPECT_EQ(tree->collision_layer(), LAYER_ENEMIES_AND_TREES | LAYER_OBSTACLES);
    EXPECT_EQ(tree->z_index(), 0);
    EXPECT_EQ(tree->modulate(), colors::WHITE);
    EXPECT_EQ(m->decorate_confirm_button(), nullptr);
    EXPECT_EQ(m->run().tree_fixed_pos, (std::vector<std::pair<int64_t, Vec2>>{{TREE_ID, to}}));
    // Reads the file back with a new DecorationsFile, so the comparison covers what was written
    // and not merely what is in memory.
    EXPECT_EQ(DecorationsFile(data_dir).load().trees, m->run().tree_fixed_pos);
    // The mode goes on, paused, for the next object.
    EXPECT_TRUE(m->is_decorate_mode());
    EXPECT_TRUE(world.paused());
}

// Walks the character into a tree that was just put down, to show that the restored collision
// takes effect in movement and not only in the layer value.
TEST_F(DecorateTest, AConfirmedTreeBlocksTheCharacterAtOnce) {
    Main* m = start_recording();
    m->start_decorate_mode("trees");
    // Straight in the character's way.
    const Vec2 to = player()->position() + Vec2{60, 0} - Tree::TRUNK_OFFSET;
    carry(TREE_AT, to);
    key(Key::Enter);
    ASSERT_EQ(tree->position(), to);
    // The mode pauses the world, so the character could not walk until it ends.
    m->exit_decorate_mode();
    world.input().action_press("move_right");
    // Two circles touch when their centres are as far apart as their radii together; half a unit
    // is allowed below that for the solver.
    const float touching = Tree::TRUNK_RADIUS + Player::BODY_RADIUS;
    float nearest = 1e9f;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        const float d = player()->position().distance_to(to + Tree::TRUNK_OFFSET);
        EXPECT_GE(d, touching - 0.5f) << "walked into the tree on frame " << i;
        nearest = std::min(nearest, d);
    }
    world.input().action_release("move_right");
    // Without this the loop would also pass if the character never moved, since it would simply
    // keep its distance.
    EXPECT_LT(nearest, touching + 1.0f) << "never reached the tree";
    // Rules out a jump across the trunk between two frames, which the distance checks could miss.
    EXPECT_LT(player()->position().x, to.x) << "went through the tree";
}

// Places a new tree exactly beneath each button. Confirm and cancel both empty the hand, so a
// press that also reached the world would pick up the tree below and leave picked_obj() set.
TEST_F(DecorateTest, APressOnTheButtonsIsTheirsAlone) {
    Main* m = start_recording();
    m->start_decorate_mode("trees");
    carry(TREE_AT, {800, 850});
    // Another tree right under the button: the press must not reach the world.
    const Vec2 under_ok = world.screen_to_world(m->decorate_confirm_button()->global_rect().center());
    Tree* other = m->_spawn_fixed_tree(77, under_ok);
    frames(1);
    ASSERT_TRUE(click(m->decorate_confirm_button()));
    frames(1);
    EXPECT_EQ(m->picked_obj(), nullptr) << "the press on ✓ also picked up the tree under it";
    EXPECT_EQ(other->position(), under_ok);
    // Only the moved tree is listed; tree 77 was spawned but never confirmed.
    EXPECT_EQ(m->run().tree_fixed_pos, (std::vector<std::pair<int64_t, Vec2>>{{TREE_ID, {800, 850}}}));

    carry(Vec2{800, 850}, {700, 900});
    const Vec2 under_no = world.screen_to_world(m->decorate_cancel_button()->global_rect().center());
    Tree* third = m->_spawn_fixed_tree(78, under_no);
    frames(1);
    ASSERT_TRUE(click(m->decorate_cancel_button()));
    frames(1);
    EXPECT_EQ(m->picked_obj(), nullptr) << "the press on ✗ also picked up the tree under it";
    // Cancelling returns the tree to where this carry began, its confirmed place, and not to
    // TREE_AT where it first stood.
    EXPECT_EQ(tree->position(), Vec2(800, 850));
    EXPECT_EQ(third->position(), under_no);
}

// The tree is set at (10, 1340), outside the allowed area on both axes. Confirming raises x to 60
// and lowers y to 1290, and the corrected place is the one recorded.
TEST_F(DecorateTest, AConfirmIsTakenOntoTheMapsMargin) {
    Main* m = start_recording();
    m->start_decorate_mode("");
    press_at(TREE_AT);
    ASSERT_EQ(m->picked_obj(), tree);
    tree->set_position({10, 1340});
    key(Key::Enter);
    EXPECT_EQ(tree->position(), Vec2(60, 1290));
    EXPECT_EQ(m->run().tree_fixed_pos, (std::vector<std::pair<int64_t, Vec2>>{{TREE_ID, {60, 1290}}}));
}

enum class PutBack : uint8_t { CrossButton, RightButton, Escape, EndOfTheMode, StartAgain };

struct PutBackCase {
    const char* name;
    PutBack how;
};

// Runs one shared set of checks over every way of giving up a move, so that none of them can leave
// part of the carried state behind.
class PutBackWays : public DecorateTest, public ::testing::WithParamInterface<PutBackCase> {};

TEST_P(PutBackWays, ReturnTheObjectAndLeaveTheFileUntouched) {
    Main* m = start_recording();
    m->start_decorate_mode("trees");
    carry(TREE_AT, {700, 900});
    ASSERT_EQ(m->picked_obj(), tree);
    switch (GetParam().how) {
        case PutBack::CrossButton:
            ASSERT_TRUE(click(m->decorate_cancel_button()));
            break;
        case PutBack::RightButton:
            press_at({700, 900}, MouseButton::Right);
            break;
        case PutBack::Escape:
            key(Key::Escape);
            break;
        case PutBack::EndOfTheMode:
            // Ending the mode with an object in hand counts as cancelling, and must also release
            // the pause and hide the hint.
            m->exit_decorate_mode();
            EXPECT_FALSE(hud->decorate_hint);
            EXPECT_FALSE(world.paused());
            break;
        case PutBack::StartAgain:
            // Starting again while the tree is carried must put it back first, even though the new
            // target is another group.
            m->start_decorate_mode("towers");
            break;
    }
    frames(1);
    expect_put_back(m);
}

INSTANTIATE_TEST_SUITE_P(Ways, PutBackWays,
                         ::testing::Values(PutBackCase{"CrossButton", PutBack::CrossButton},
                                           PutBackCase{"RightButton", PutBack::RightButton},
                                           PutBackCase{"Escape", PutBack::Escape},
                                           PutBackCase{"EndOfTheMode", PutBack::EndOfTheMode},
                                           PutBackCase{"StartAgain", PutBack::StartAgain}),
                         test_cases::ByName());

// A refused confirm leaves the object in hand so that the player can try another spot. Both kinds
// are tried because each blocks with a different part: the trunk or the foot.
TEST_F(DecorateTest, ATreeOrTowerOverTheCharacterIsRefusedAndStaysCarried) {
    Main* m = start_recording();
    m->start_decorate_mode("");
    const Vec2 body = player()->position();
    // Subtracting the offset puts the blocking part exactly on the character's position. The pair
    // type is spelled out because tree and tower are pointers to different classes.
    for (auto [obj, onto] : {std::pair<Node2D*, Vec2>{tree, body - Tree::TRUNK_OFFSET},
                             std::pair<Node2D*, Vec2>{tower, body - Tower::FOOT_OFFSET}}) {
        const Vec2 from = obj->position();
        press_at(from);
        ASSERT_EQ(m->picked_obj(), obj);
        obj->set_position(onto);
        // Cleared just before the confirm, so the single toast expected below can only come from
        // this refusal.
        hud->toasts.clear();
        key(Key::Enter);
        EXPECT_EQ(m->picked_obj(), obj);
        ASSERT_EQ(hud->toasts.size(), 1u);
        EXPECT_EQ(hud->toasts[0].first, Main::DECORATE_OVER_CHARACTER_TEXT);
        // Puts the object back, which also frees the hand for the second round of the loop.
        key(Key::Escape);
        EXPECT_EQ(obj->position(), from);
    }
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(DecorateTest, AMovedTowerKeepsItsPlaceForTheRunOnly) {
    Main* m = start_recording();
    m->start_decorate_mode("towers");
    // Pressed on its picture, well above the footing.
    press_at(TOWER_AT + Vec2{0, -45});
    ASSERT_EQ(m->picked_obj(), tower);
    // The button was already released by press_at(); the held flag in this motion is enough to
    // move the tower.
    mouse_to({1600, 900}, true);
    key(Key::Enter);
    EXPECT_EQ(tower->position(), Vec2(1600, 900));
    EXPECT_EQ(tower->z_index(), 0);
    // The file is written as after any confirmed move, yet holds no place for a tower.
    ASSERT_TRUE(std::filesystem::exists(file()));
    DecorationPlaces kept = DecorationsFile(data_dir).load();
    EXPECT_TRUE(kept.trees.empty());
    // A default Vec2 stands for a place the file does not hold.
    EXPECT_EQ(kept.portal, Vec2());
    EXPECT_EQ(kept.merchant, Vec2());
}

TEST_F(DecorateTest, PortalAndMerchantKeepTheirDrawOrderAndTheirPlacesAreWritten) {
    Main* m = start_recording();
    // The portal has to be spawned by hand, as none stands before the victory.
    m->spawn_portal();
    frames(1);
    auto* portal = world.first<Portal>("portal");
    ASSERT_NE(portal, nullptr);
    // Remembered before the carry because the portal need not be drawn at 0, unlike the tree and
    // the tower, which are checked against that value.
    const int portal_z = portal->z_index();
    m->start_decorate_mode("");
    carry(portal->position(), {1500, 1000});
    key(Key::Enter);
    carry({1050, 500}, {700, 400});
    key(Key::Enter);
    EXPECT_EQ(portal->z_index(), portal_z);
    DecorationPlaces kept = DecorationsFile(data_dir).load();
    // The portal was confirmed first and the merchant second, so finding both shows that the later
    // write keeps the earlier place.
    EXPECT_EQ(kept.portal, Vec2(1500, 1000));
    EXPECT_EQ(kept.merchant, Vec2(700, 400));
    EXPECT_TRUE(kept.trees.empty());
}

TEST_F(DecorateTest, AFingerPicksUpAndDrags) {
    Main* m = start_recording();
    m->start_decorate_mode("trees");
    world.push_input(TouchEvent{0, true, screen(TREE_AT)});
    frames(1);
    ASSERT_EQ(m->picked_obj(), tree);
    const Vec2 to{850, 950};
    // The drag and the lifting of the finger fall into the same frame, and the motion must still
    // be applied before the touch ends.
    world.push_input(DragEvent{0, screen(to), screen(to) - screen(TREE_AT)});
    world.push_input(TouchEvent{0, false, screen(to)});
    frames(1);
    EXPECT_EQ(tree->position(), to);
    ASSERT_TRUE(click(m->decorate_confirm_button()));
    frames(1);
    EXPECT_EQ(m->run().tree_fixed_pos, (std::vector<std::pair<int64_t, Vec2>>{{TREE_ID, to}}));
}

TEST_F(DecorateTest, AFailedSaveKeepsThePlaceForTheRunAndTellsOnce) {
    // The data directory is a plain file, so nothing can be written under it.
    std::filesystem::remove_all(data_dir);
    // Has to happen before the world starts, so that every save in this test fails.
    std::ofstream(data_dir) << "x";
    Main* m = start_recording();
    m->start_decorate_mode("trees");
    // Two failed saves are needed to show that the notice is not repeated.
    for (Vec2 to : {Vec2{700, 900}, Vec2{750, 950}}) {
        carry(tree->position(), to);
        key(Key::Enter);
        EXPECT_EQ(tree->position(), to);
    }
    // One entry remains after two moves of the same tree: the later place replaces the earlier one
    // under its id.
    EXPECT_EQ(m->run().tree_fixed_pos, (std::vector<std::pair<int64_t, Vec2>>{{TREE_ID, {750, 950}}}));
    int told = 0;
    for (const auto& [text, color] : hud->toasts) told += text == DecorationsFile::UNSAVED_NOTICE;
    EXPECT_EQ(told, 1);
    // Clears away the plain file that took the directory's place.
    std::filesystem::remove(data_dir);
}

// ---------------------------------------------------------------- the file at start

TEST_F(DecorateTest, TheFileSetsTheMerchantPortalAndTreesAndTellsOfWhatItSkipped) {
    // Written before the world starts, because the file is read at the start. It mixes good
    // entries with a tree key that is no number and a portal far outside the map.
    std::ofstream(file()) << "[trees]\n12=Vec2(500, 300)\nabc=Vec2(1, 1)\n"
                             "[portals]\npos=Vec2(1e9, 1e9)\n[merchants]\npos=Vec2(800, 900)\n";
    // Started without prepare(), so the fixture's own tree and tower stay out of what the file
    // sets up.
    start_with<RecordingHud>({.waves = false, .frames = 1});
    Main* m = main_node();
    EXPECT_EQ(dynamic_cast<Node2D*>(world.first_in_group("merchant"))->position(), Vec2(800, 900));
    ASSERT_NE(m->_find_tree_by_id(12), nullptr);
    EXPECT_EQ(m->_find_tree_by_id(12)->position(), Vec2(500, 300));
    // New ids must begin above the loaded 12, otherwise a later tree could share its id and its
    // saved place.
    EXPECT_GE(m->run().next_tree_id, 13);
    m->spawn_portal();
    frames(1);
    // The portal's 1e9 is pulled to the edge of the allowed area when it is spawned, not thrown
    // away.
    EXPECT_EQ(world.first<Portal>("portal")->position(), Vec2(2340, 1290));
    int told = 0;
    for (const auto& [text, color] : hud->toasts) told += text == DecorationsFile::IGNORED_NOTICE;
    EXPECT_EQ(told, 1);
}

// ---------------------------------------------------------------- with the real HUD

TEST_F(DecorateTest, ThePanelStartsTheModeAndTheButtonEndsIt) {
    // The same HUD button has two roles: outside the mode it opens the panel, and within the mode
    // it ends it. Its text has to change along with the role.
    Main* m = start_real();
    ASSERT_TRUE(click(w().decorate));
    ASSERT_EQ(panel_name(), DecoratePanel::NAME);
    std::vector<std::string> texts;
    for (Button* b : panel_buttons()) texts.push_back(b->text());
    EXPECT_EQ(texts, (std::vector<std::string>{"移动树木", "移动传送门", "移动商人", "移动箭塔", "关闭"}));
    // Closing the panel without a choice must neither start the mode nor leave a pause behind.
    ASSERT_TRUE(click(button_in(panel(), "关闭")));
    frames(1);
    EXPECT_FALSE(m->is_decorate_mode());
    EXPECT_FALSE(world.paused());
    EXPECT_EQ(w().decorate->text(), "装饰");

    ASSERT_TRUE(click(w().decorate));
    ASSERT_TRUE(click(button_in(panel(), "移动商人")));
    EXPECT_EQ(w().decorate->text(), "完成");  // at once, not only at the frame's refresh
    frames(1);
    EXPECT_EQ(panel_name(), "");
    EXPECT_TRUE(m->is_decorate_mode());
    EXPECT_EQ(m->decorate_target(), "merchant");
    // Exactly one reason may remain: the panel's own pause has to be gone once the mode takes
    // over.
    EXPECT_EQ(reasons(), (std::vector<std::string>{std::string(PAUSE_DECORATE_MODE)}));
    EXPECT_EQ(w().decorate->text(), "完成");
    ASSERT_NE(real->decorate_hint(), nullptr);
    EXPECT_TRUE(real->decorate_hint()->is_visible_in_tree());
    EXPECT_EQ(real->decorate_hint()->text(), "点击要移动的装饰物，✓ 确认 ✗ 取消");

    carry({1050, 500}, {900, 800});
    // The merchant is still in hand here, unconfirmed, so finishing through the button must send
    // it back to (1050, 500).
    ASSERT_TRUE(click(w().decorate));
    frames(1);
    EXPECT_FALSE(m->is_decorate_mode());
    EXPECT_FALSE(world.paused());
    EXPECT_EQ(w().decorate->text(), "装饰");
    EXPECT_FALSE(real->decorate_hint()->is_visible_in_tree());
    EXPECT_EQ(dynamic_cast<Node2D*>(world.first_in_group("merchant"))->position(), Vec2(1050, 500));
}

// Opens the bag in the middle of a carry. The tree has to stay in hand throughout, and the pause
// has to stay after the bag closes, since the mode still holds its own reason.
TEST_F(DecorateTest, TheModesPauseOutlivesAPanelAndItsKeysStayThePanels) {
    Main* m = start_real();
    m->start_decorate_mode("trees");
    carry(TREE_AT, {800, 850});
    ASSERT_TRUE(click(w().inventory));
    ASSERT_EQ(panel_name(), InventoryPanel::NAME);
    key(Key::Enter);
    EXPECT_EQ(m->picked_obj(), tree) << "Enter under the bag confirmed the move";
    ASSERT_TRUE(click(button_in(panel(), "关闭")));
    frames(1);
    EXPECT_EQ(panel_name(), "");
    EXPECT_EQ(reasons(), (std::vector<std::string>{std::string(PAUSE_DECORATE_MODE)}));
    EXPECT_EQ(m->picked_obj(), tree);
    // Still without collision, so the carry really went on and the panel did not quietly put the
    // tree down.
    EXPECT_EQ(tree->collision_layer(), 0u);

    // Escape is the mode's: the tree goes back and no pause menu opens.
    key(Key::Escape);
    EXPECT_EQ(panel_name(), "");
    EXPECT_EQ(m->picked_obj(), nullptr);
    EXPECT_EQ(tree->position(), TREE_AT);
    EXPECT_TRUE(m->is_decorate_mode());
}

TEST_F(DecorateTest, ButtonsShownByNearnessHideWhileDecorating) {
    Main* m = start_real();
    // About 22 from the merchant at (1050, 500), near enough for both nearness buttons to show.
    player()->set_position({1060, 520});
    frames(2);
    // Asserted first, because the hiding checked below would prove nothing if the buttons had
    // never been shown.
    ASSERT_TRUE(w().merchant->is_visible_in_tree());
    ASSERT_TRUE(w().camp_button->is_visible_in_tree());
    m->start_decorate_mode("");
    frames(1);
    EXPECT_FALSE(w().merchant->is_visible_in_tree());
    EXPECT_FALSE(w().camp_button->is_visible_in_tree());
    m->exit_decorate_mode();
    frames(1);
    // The character has not moved, so ending the mode alone must bring the button back.
    EXPECT_TRUE(w().merchant->is_visible_in_tree());
}

}  // namespace
}  // namespace eh::game::testing
