/*
 * Drives the tower build mode from start to end through the same input events a player would
 * cause, and checks the preview, the ✓ and ✗ buttons, the wood, the pause reasons and the towers
 * left standing. Pointer events place or pin the preview, a confirm builds at the preview's place,
 * and a cancel removes the widgets and the mode's pause. Most cases use a recording HUD double;
 * those about panels use the real HUD, because panels hold a pause of their own beside the mode's.
 * The last group covers presses on finished towers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_names.h"
#include "engine/sprite.h"
#include "fixtures/hud_fixture.h"
#include "game/hud/build_panel.h"
#include "game/hud/inventory_panel.h"
#include "game/hud/tower_panel.h"
#include "game/playfield/pause_reasons.h"
#include "game/world/build_ring.h"
#include "game/world/enemy.h"
#include "game/world/tower.h"
#include "platform/sdl_input.h"

namespace eh::game::testing {
namespace {

using test_cases::PrintTo;

// Remembers which tower each panel request was for.
class TowerPanelHud : public RecordingHud {
public:
    // The base class still records the call, so its own bookkeeping keeps working beside the list
    // kept here.
    void show_tower_panel(Tower& tower) override {
        RecordingHud::show_tower_panel(tower);
        towers.push_back(tower.id());
    }
    // One entry for each request, in order and with repeats kept, so a panel asked for twice by
    // one press shows up as two entries. Ids are stored, not pointers, so the list can be compared
    // even after a tower is gone.
    std::vector<NodeId> towers;
};

// A key as the platform delivers it, through the translation of SDL's scancodes.
void push_sdl_key(World& world, SDL_Scancode code) {
    SdlInputTranslator translate;
    // The press and the release pass through the same translator, as they would in one run of the
    // program.
    for (bool down : {true, false}) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        std::optional<InputEvent> ev = translate.translate(e);
        // This ASSERT leaves the helper but not the calling test, which goes on already marked as
        // failed.
        ASSERT_TRUE(ev);
        world.push_input(*ev);
    }
}

// The two keys are sent as SDL scancodes, so the cases cover the translation of the main and the
// keypad Enter as well as the mode's answer to them.
enum class Confirm : uint8_t { CheckButton, ReturnKey, KeypadEnter };

// Screen points on the open map, clear of the HUD's widgets and of each other's buttons.
constexpr Vec2 A{300, 250};
constexpr Vec2 B{820, 450};
constexpr Vec2 C{480, 600};

// Shared helpers for the build mode tests. A test calls start_recording or start_real before
// anything else, because the helpers reach into the world and Main that these create. After
// start_recording the checks read the double through hud; after start_real they read the real HUD
// through real. Positions come in two spaces: input events take screen points, while nodes such as
// towers and the preview stand at world points, and to_world and to_screen convert between them.
class BuildModeTest : public HudTest {
protected:
    // The quiet playfield with a HUD double.
    Main* start_recording() {
        // The tower press tests cast hud back to TowerPanelHud, so this type must stay the one
        // installed here.
        start_with<TowerPanelHud>(QUIET);
        return main_node();
    }
    // The quiet playfield with the real HUD.
    Main* start_real() {
        start_hud();
        return main_node();
    }

    void key(Key k) {
        // Press and release are both pushed before any frame runs, so a key is never left held
        // between steps of a test.
        world.push_input(KeyEvent{k, true, false});
        world.push_input(KeyEvent{k, false, false});
    }
    void move_mouse(Vec2 screen, bool left_held = false) {
        // The relative part is measured from the mouse position the world knows at this moment.
        // From (0, 0) to A it is (300, 250).
        world.push_input(MouseMotionEvent{screen, screen - world.input().mouse_position(), left_held});
    }
    void left_click(Vec2 screen) {
        world.push_input(MouseButtonEvent{MouseButton::Left, true, screen});
        world.push_input(MouseButtonEvent{MouseButton::Left, false, screen});
    }
    void confirm_by(Confirm how) {
        switch (how) {
            case Confirm::CheckButton:
                // The button exists only while the mode is on, so this way of confirming fails
                // outright if the mode has already ended.
                ASSERT_TRUE(click_control(world, main_node()->build_confirm_button()));
                break;
            case Confirm::ReturnKey:
                push_sdl_key(world, SDL_SCANCODE_RETURN);
                break;
            case Confirm::KeypadEnter:
                push_sdl_key(world, SDL_SCANCODE_KP_ENTER);
                break;
        }
    }
    void tap(Vec2 screen, int finger = 0) {
        // Only touch events are sent. The mouse position is not set here, which the tests on the
        // preview's starting place depend on.
        world.push_input(TouchEvent{finger, true, screen});
        world.push_input(TouchEvent{finger, false, screen});
    }
    // At the control's centre, its rects brought up to date first, as click_control does.
    void tap(Control* c) {
        ASSERT_NE(c, nullptr);
        // A control that was just shown or moved may still have old rects, and the tap would then
        // land beside it.
        c->layout();
        ASSERT_TRUE(c->is_visible_in_tree()) << c->name();
        tap(c->global_rect().center());
    }
    Vec2 to_world(Vec2 screen) const { return world.screen_to_world(screen); }
    Vec2 to_screen(Vec2 at) const { return world.world_to_screen(at); }

    Tower* tower_at(Vec2 pos) {
        // The tower is put straight under Main, with no wood paid and no check on place or number.
        // Main owns it; the pointer returned is for looking and must not be deleted.
        auto* t = main_node()->add(std::make_unique<Tower>());
        t->set_position(pos);
        return t;
    }
    std::vector<Tower*> towers() const {
        std::vector<Tower*> out;
        // The cast is unchecked, so it relies on the group "towers" holding nothing but Tower
        // nodes.
        for (Node* n : world.group("towers")) out.push_back(static_cast<Tower*>(n));
        return out;
    }
    // Children of Main with this name that are not on their way out.
    size_t named(const std::string& name) const {
        // Inside this class the member hides the fixture's free function of the same name. Nodes
        // waiting for deletion are passed over because they stay among the children until a later
        // frame removes them.
        size_t n = 0;
        for (auto& c : main_node()->children())
            if (c->name() == name && !c->is_queued_for_deletion()) ++n;
        return n;
    }
    // Both the accessors and the tree: nothing of the mode is left behind.
    void expect_no_widgets() const {
        Main* m = main_node();
        EXPECT_EQ(m->build_preview(), nullptr);
        EXPECT_EQ(m->build_ring(), nullptr);
        EXPECT_EQ(m->build_confirm_button(), nullptr);
        EXPECT_EQ(m->build_cancel_button(), nullptr);
        for (const char* n : {"BuildPreview", "BuildRing", "BuildButtons"}) EXPECT_EQ(named(n), 0u) << n;
    }
    void expect_widgets() const {
        Main* m = main_node();
        EXPECT_NE(m->build_preview(), nullptr);
        EXPECT_NE(m->build_ring(), nullptr);
        EXPECT_NE(m->build_confirm_button(), nullptr);
        EXPECT_NE(m->build_cancel_button(), nullptr);
        // The count must be exactly one: the accessors can show one widget only, so a second set
        // left by a repeated start would be seen here alone.
        for (const char* n : {"BuildPreview", "BuildRing", "BuildButtons"}) EXPECT_EQ(named(n), 1u) << n;
    }
    std::vector<std::string> reasons() const { return world.pause_reasons(); }
    // Comparing the whole list catches a reason too many as well as one missing.
    static std::vector<std::string> only(std::string_view reason) { return {std::string(reason)}; }
    Vec2 preview_at() const {
        Sprite* p = main_node()->build_preview();
        // ASSERT cannot be used in a function that returns a value, so a missing preview is
        // recorded as a failure here. The (-1, -1) returned lies outside the margin kept from the
        // map's edges, so it cannot pass for a real place.
        EXPECT_NE(p, nullptr);
        return p ? p->position() : Vec2{-1, -1};
    }
};

// ---------------------------------------------------------------- starting

TEST_F(BuildModeTest, StartPausesTheWorldUnderThePreviewRingButtonsAndHint) {
    Main* m = start_recording();
    m->start_build_mode();
    EXPECT_TRUE(m->is_build_mode());
    // The list is checked right after the call, without a frame: the world must be held before it
    // can take another step.
    EXPECT_EQ(reasons(), only(PAUSE_BUILD_MODE));
    EXPECT_TRUE(hud->build_hint);
    expect_widgets();

    Sprite* preview = m->build_preview();
    EXPECT_EQ(preview->texture(), "assets/tower_1.png");
    EXPECT_EQ(preview->scale(), (Vec2{2, 2}));
    EXPECT_EQ(preview->modulate(), (Color{1, 1, 1, 0.5f}));
    EXPECT_EQ(preview->z_index(), 10);
    BuildRing* ring = m->build_ring();
    EXPECT_FLOAT_EQ(ring->radius, 320.0f);
    EXPECT_EQ(ring->z_index(), 10);

    Button* ok = m->build_confirm_button();
    Button* no = m->build_cancel_button();
    EXPECT_EQ(ok->text(), "✓");
    EXPECT_EQ(no->text(), "✗");
    for (Button* b : {ok, no}) {
        EXPECT_EQ(b->size(), (Vec2{50, 50}));
        auto* layer = dynamic_cast<ScreenLayer*>(b->parent());
        ASSERT_NE(layer, nullptr);
        // Above the HUD's frame, under its panels.
        EXPECT_GT(layer->layer_index(), Hud::LAYER_INDEX);
        EXPECT_LT(layer->layer_index(), Hud::MODAL_LAYER_INDEX);
    }

    move_mouse(A);
    frames(1);
    const Vec2 at = to_world(A);
    EXPECT_EQ(preview->position(), at);
    EXPECT_EQ(ring->position(), at);
    // Both buttons are 50 wide and high. The check starts 25 to the right of the preview; the
    // cross starts 75 to the left, so it ends 25 to the left. With the preview at (300, 250) on
    // screen they stand at (325, 225) and (225, 225), level with it and equally far from it.
    EXPECT_EQ(ok->position(), to_screen(at + Vec2{25, -25}));
    EXPECT_EQ(no->position(), to_screen(at + Vec2{-75, -25}));
}

TEST_F(BuildModeTest, TheBuildPanelStartsItWithTheHintShownUntilTheModeEnds) {
    start_real();
    ASSERT_TRUE(click(w().build));
    ASSERT_EQ(panel_name(), BuildPanel::NAME);
    // The mode is entered by the panel's button and not by a direct call, so the closing of the
    // panel and the start of the mode are checked as one path.
    ASSERT_TRUE(click(button_in(panel(), "建造箭塔（50 木材）")));
    frames(1);
    EXPECT_EQ(panel_name(), "");
    EXPECT_TRUE(main_node()->is_build_mode());
    // The panel's pause is gone; the mode's own holds the world.
    EXPECT_EQ(reasons(), only(PAUSE_BUILD_MODE));
    ASSERT_NE(real->build_hint(), nullptr);
    EXPECT_TRUE(real->build_hint()->is_visible_in_tree());
    EXPECT_EQ(real->build_hint()->text(), "点击地图放置箭塔，右键取消");

    // The hint stays up for as long as the mode is on, so ending the mode must hide it without the
    // panel being opened again.
    key(Key::Escape);
    frames(1);
    EXPECT_FALSE(real->build_hint()->is_visible_in_tree());
    EXPECT_FALSE(world.paused());
}

TEST_F(BuildModeTest, AStartWhileOnLeavesOneSetOfWidgetsAndOnePause) {
    start_real();
    for (int i = 0; i < 2; ++i) {
        // The frame's build button stays usable while the mode pauses the world.
        ASSERT_TRUE(click(w().build)) << i;
        ASSERT_TRUE(click(button_in(panel(), "建造箭塔（50 木材）"))) << i;
        frames(1);
    }
    // With the two starts through the panel this makes three starts in a row, the last one by a
    // direct call.
    main_node()->start_build_mode();
    frames(1);
    expect_widgets();
    EXPECT_EQ(reasons(), only(PAUSE_BUILD_MODE));
    // One cancel has to undo all three starts. If pauses or widgets piled up with each start, the
    // world would still be held or a widget left behind.
    main_node()->cancel_build_mode();
    frames(1);
    expect_no_widgets();
    EXPECT_FALSE(world.paused());
}

// Where the preview stands when the mode starts: never the mouse's place, which touches leave
// in the screen's corner under the HUD.
enum class Before : uint8_t { Nothing, MouseMotion, Tap, TapAfterMotion };

// What the pointer did before the mode began, and the screen point under which the preview is then
// expected. The expected point is still moved inside the map's margin before it is compared.
struct StartCase {
    const char* name;
    Before before;
    Vec2 lands;  // on screen
};

class BuildStartTest : public BuildModeTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(BuildStartTest, ThePreviewStartsAtTheLastPointerEventOrMidScreen) {
    const StartCase& c = GetParam();
    Main* m = start_recording();
    switch (c.before) {
        case Before::Nothing:
            break;
        case Before::MouseMotion:
            move_mouse(A);
            break;
        case Before::Tap:
            tap(B);
            break;
        case Before::TapAfterMotion:
            move_mouse(A);
            // The mouse stays at A while the tap is at B, so a preview that read the mouse
            // position would start at the wrong one.
            tap(B);
            break;
    }
    frames(1);
    m->start_build_mode();
    // Checked at once and again two frames later: the place must be right from the first moment,
    // and stepping frames must not pull the preview over to the mouse.
    EXPECT_EQ(preview_at(), Main::clamp_to_map_margin(to_world(c.lands)));
    frames(2);
    EXPECT_EQ(preview_at(), Main::clamp_to_map_margin(to_world(c.lands)));
    // The starting place is only a suggestion. Were it pinned, the first mouse motion would fail
    // to move the preview.
    EXPECT_FALSE(m->is_build_preview_pinned());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BuildStartTest,
    ::testing::Values(StartCase{"MidScreenBeforeAnyPointer", Before::Nothing, {640, 360}},
                      StartCase{"AtTheMouse", Before::MouseMotion, A}, StartCase{"AtATap", Before::Tap, B},
                      StartCase{"AtATapThoughTheMouseIsElsewhere", Before::TapAfterMotion, B}),
    test_cases::ByName{});

// ✓ and ✗ must stay where a finger can reach them, and off the HUD's buttons so that a tap meant
// for one of those never lands on ✓.
struct ButtonPlaceCase {
    const char* name;
    Vec2 pin;               // screen point tapped
    std::vector<Rect> hud;  // the HUD's buttons
    bool usual;             // ✗ and ✓ at their usual offsets beside the preview
};

// Each case taps one screen point and then asks where the two buttons ended up.
class BuildButtonPlaceTest : public BuildModeTest, public ::testing::WithParamInterface<ButtonPlaceCase> {};

TEST_P(BuildButtonPlaceTest, BothStayOnScreenOffTheHudsButtonsAndStillBuild) {
    const ButtonPlaceCase& c = GetParam();
    Main* m = start_recording();
    // Mid-map, so that the screen's edges are not the map's.
    player()->set_position({1200, 675});
    // The price of exactly one tower, so the final tap on the check can build once and no more.
    set_fields([&](PlayerStatus::Fields& f) { f.wood = 50; });
    // The double has no widgets of its own, so the rectangles to keep clear of are handed to it
    // before the mode starts.
    hud->buttons = c.hud;
    frames(1);
    m->start_build_mode();
    tap(c.pin);
    frames(1);
    const Vec2 at = to_screen(preview_at());
    // If the map's margin had moved the preview away from the tapped point, the edge cases below
    // would no longer test the screen's edges, so the test stops here.
    ASSERT_EQ(at, c.pin);

    const Rect screen{{0, 0}, World::SCREEN_SIZE};
    Button* ok = m->build_confirm_button();
    Button* no = m->build_cancel_button();
    const Rect ok_r = ok->global_rect(), no_r = no->global_rect();
    for (const Rect& r : {ok_r, no_r}) {
        // The far corner is compared with <= so that a button lying flush against the screen's
        // right or bottom edge is accepted.
        EXPECT_TRUE(screen.contains(r.position) && r.end().x <= screen.end().x && r.end().y <= screen.end().y)
            << r.position.x << "," << r.position.y;
        for (const Rect& b : c.hud) EXPECT_FALSE(r.intersects(b)) << r.position.x << "," << r.position.y;
        // Near the preview, not wherever there happens to be room.
        EXPECT_LT(r.center().distance_to(at), 200.0f);
    }
    // Overlapping buttons would leave it to their order which of them a tap reaches, and a cancel
    // could turn into a build.
    EXPECT_FALSE(ok_r.intersects(no_r));
    if (c.usual) {
        EXPECT_EQ(ok_r.position, at + Main::BUILD_CONFIRM_OFFSET);
        EXPECT_EQ(no_r.position, at + Main::BUILD_CANCEL_OFFSET);
    }

    // The tap goes to wherever the check was moved. The tower must still stand at the pinned
    // point, so pressing the button must not count as a press on the map and pin the preview anew.
    tap(ok);
    frames(1);
    ASSERT_EQ(towers().size(), 1u);
    EXPECT_EQ(to_screen(towers()[0]->position()), c.pin);
}

// Spans 12 to 84 across and 12 to 48 down, in the top left corner of the screen.
const std::vector<Rect> SETTINGS{{12, 12, 72, 36}};

// In the edge cases the usual place would not fit: at x = 20 the cross would start at -55, at x =
// 1265 the check would start at 1290, at y = 8 both would start at -17. In "BesideSettings" the
// cross would start at (35, 15), over the settings button. In the last two, the check's usual
// square from (425, 225) to (475, 275) or the cross's from (325, 225) to (375, 275) is partly
// covered by the rectangle given, while the other one is free.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildButtonPlaceTest,
    ::testing::Values(ButtonPlaceCase{"OpenMap", {400, 250}, {}, true},
                      ButtonPlaceCase{"LeftEdge", {20, 360}, {}, false},
                      ButtonPlaceCase{"RightEdge", {1265, 360}, {}, false},
                      ButtonPlaceCase{"TopEdge", {640, 8}, {}, false},
                      ButtonPlaceCase{"BottomEdge", {640, 712}, {}, false},
                      ButtonPlaceCase{"TopLeftCorner", {2, 2}, {}, false},
                      ButtonPlaceCase{"TopRightCorner", {1278, 2}, {}, false},
                      ButtonPlaceCase{"BottomLeftCorner", {2, 718}, {}, false},
                      ButtonPlaceCase{"BottomRightCorner", {1278, 718}, {}, false},
                      // The corner: ✓ lay over "设置".
                      ButtonPlaceCase{"TheCornerUnderSettings", {2, 2}, SETTINGS, false},
                      ButtonPlaceCase{"BesideSettings", {110, 40}, SETTINGS, false},
                      // A button right where ✓ would go, and one where ✗ would.
                      ButtonPlaceCase{"AButtonWhereTheCheckGoes", {400, 250}, {{430, 230, 100, 40}}, false},
                      ButtonPlaceCase{"AButtonWhereTheCrossGoes", {400, 250}, {{300, 210, 100, 40}}, false}),
    test_cases::ByName{});

// The run on a touch screen: the mode opened by taps alone, a tap on "设置" while it is
// on, then the tower built by taps.
TEST_F(BuildModeTest, ByTapsAloneTheModeStartsInReachAndATapOnSettingsBuildsNothing) {
    Main* m = start_real();
    // Enough for two towers, so a tower built by mistake would show in the wood and would not stop
    // the later, intended one.
    set_fields([&](PlayerStatus::Fields& f) { f.wood = 100; });
    tap(w().build);
    frames(1);
    ASSERT_EQ(panel_name(), BuildPanel::NAME);
    Button* start = button_in(panel(), "建造箭塔（50 木材）");
    ASSERT_NE(start, nullptr);
    // The centre is read before the tap because the panel, and the button with it, closes in
    // answer to that tap. The layout call makes the rect current first.
    start->layout();
    const Vec2 pressed = start->global_rect().center();
    tap(start);
    frames(1);
    ASSERT_TRUE(m->is_build_mode());
    // Touches never moved the mouse; the preview stands at the press that opened the mode.
    EXPECT_EQ(world.input().mouse_position(), Vec2{});
    EXPECT_EQ(preview_at(), Main::clamp_to_map_margin(to_world(pressed)));

    // A tap on the map by the corner pins the preview there; ✓ and ✗ keep off every HUD button.
    tap({30, 70});
    frames(1);
    ASSERT_TRUE(m->is_build_preview_pinned());
    const Vec2 pinned = preview_at();
    // This asks the real HUD for its rectangles, whereas the cases above use ones made up for the
    // double.
    for (Button* b : {m->build_confirm_button(), m->build_cancel_button()})
        for (const Rect& r : real->button_rects()) EXPECT_FALSE(b->global_rect().intersects(r)) << b->name();

    // The preview is pinned close to this button. The tap has to open the settings and must
    // neither reach the check nor pin the preview somewhere new, which is why the place is
    // compared again after the panel is closed.
    tap(w().settings);
    frames(1);
    EXPECT_EQ(panel_name(), "SettingsPanel");
    EXPECT_TRUE(towers().empty());
    EXPECT_EQ(status().wood(), 100);
    tap(button_in(panel(), "关闭"));
    frames(1);
    ASSERT_TRUE(m->is_build_mode());
    EXPECT_EQ(preview_at(), pinned);

    tap(m->build_confirm_button());
    frames(1);
    ASSERT_EQ(towers().size(), 1u);
    EXPECT_EQ(towers()[0]->position(), pinned);
    // One tower was paid for out of the 100: the taps before the check cost nothing.
    EXPECT_EQ(status().wood(), 50);
    EXPECT_FALSE(m->is_build_mode());
}

// ---------------------------------------------------------------- confirming

struct ConfirmCase {
    const char* name;
    Confirm how;
};

class BuildConfirmTest : public BuildModeTest, public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(BuildConfirmTest, ExactlyFiftyWoodBuildsALevelOneTowerAtThePreviewAndEndsTheMode) {
    Main* m = start_recording();
    // The smallest sum that is enough; the refusal cases below cover 49.
    set_fields([&](PlayerStatus::Fields& f) { f.wood = 50; });
    m->start_build_mode();
    move_mouse(A);
    frames(1);
    // Kept before the confirm, because the preview is removed when the mode ends.
    const Vec2 at = preview_at();
    ASSERT_EQ(at, to_world(A));

    confirm_by(GetParam().how);
    frames(1);
    std::vector<Tower*> built = towers();
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0]->position(), at);
    EXPECT_EQ(built[0]->level, 1);
    EXPECT_EQ(built[0]->damage, 6);
    EXPECT_EQ(status().wood(), 0);
    EXPECT_FALSE(m->is_build_mode());
    expect_no_widgets();
    EXPECT_FALSE(hud->build_hint);
    EXPECT_FALSE(world.paused());
}

INSTANTIATE_TEST_SUITE_P(Ways, BuildConfirmTest,
                         ::testing::Values(ConfirmCase{"CheckButton", Confirm::CheckButton},
                                           ConfirmCase{"Return", Confirm::ReturnKey},
                                           ConfirmCase{"KeypadEnter", Confirm::KeypadEnter}),
                         test_cases::ByName{});

// A confirm that must be turned down. Apart from the row with four towers and no wood, each row
// breaks a single condition, so that condition alone can be the cause of the refusal.
struct RefusalCase {
    const char* name;
    int standing;  // towers already built
    int64_t wood;
    bool over_player;
    bool without_player;
    Confirm how;
    // Null means the refusal is silent, and the test then expects no toast at all.
    const char* notice;  // told on each refused confirm, or none
};

class BuildRefuseTest : public BuildModeTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(BuildRefuseTest, KeepsTheModeOnAndChangesNothing) {
    const RefusalCase& c = GetParam();
    Main* m = start_recording();
    // The towers stand in a row at x = 400, 550, 700 and so on, all at y = 1100, away from the
    // player's starting place.
    for (int i = 0; i < c.standing; ++i) tower_at({400.0f + 150.0f * float(i), 1100});
    set_fields([&](PlayerStatus::Fields& f) { f.wood = c.wood; });
    m->start_build_mode();
    // A tower's footing is offset from its position, so subtracting the offset puts the footing's
    // centre right on the character.
    move_mouse(c.over_player ? to_screen(player()->position() - Tower::FOOT_OFFSET) : A);
    if (c.without_player) {
        // Its camera goes with it, and the view with the camera.
        player()->queue_free();
        frames(1);
    }
    frames(1);
    // Read after the last frame before the confirm: without a player the view can change, and the
    // preview's place in the world with it.
    const Vec2 at = preview_at();

    // The first of two tries. A refusal must leave the mode fit for another one, so the second
    // goes through the same widgets or key.
    confirm_by(c.how);
    frames(1);
    // A refusal the player can mend is told, in the colour of the merchant's refusals; each try
    // tells it again.
    confirm_by(c.how);
    frames(1);
    using Toast = std::pair<std::string, std::optional<Color>>;
    std::vector<Toast> told;
    // Two tries give two equal toasts. For a silent refusal the list stays empty, so the same
    // comparison also proves that nothing was told.
    if (c.notice) told.assign(2, Toast{c.notice, REFUSED_COLOR});
    EXPECT_EQ(hud->toasts, told);
    EXPECT_TRUE(m->is_build_mode());
    expect_widgets();
    EXPECT_EQ(preview_at(), at);
    EXPECT_TRUE(hud->build_hint);
    EXPECT_EQ(reasons(), only(PAUSE_BUILD_MODE));
    EXPECT_EQ(towers().size(), size_t(c.standing));
    // The wood is part of the player's status, so it can be read only in the cases that still have
    // a player.
    if (!c.without_player) {
        EXPECT_EQ(status().wood(), c.wood);
    }

    // The way out stays open, the wood untouched.
    key(Key::Escape);
    frames(1);
    EXPECT_FALSE(m->is_build_mode());
    EXPECT_FALSE(world.paused());
    EXPECT_EQ(towers().size(), size_t(c.standing));
    if (!c.without_player) {
        EXPECT_EQ(status().wood(), c.wood);
    }
}

// The rows with four towers have 500 wood, so money cannot be what stops them; the rows with 49
// are one short of the price. Both are tried by button and by key, since the two ways in must meet
// the same checks.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildRefuseTest,
    ::testing::Values(
        RefusalCase{"FourTowersCheckButton", 4, 500, false, false, Confirm::CheckButton, nullptr},
        RefusalCase{"FourTowersEnter", 4, 500, false, false, Confirm::ReturnKey, nullptr},
        RefusalCase{"FortyNineWoodCheckButton", 0, 49, false, false, Confirm::CheckButton,
                    "木材不足（需要 50）"},
        RefusalCase{"FortyNineWoodEnter", 0, 49, false, false, Confirm::ReturnKey, "木材不足（需要 50）"},
        RefusalCase{"OverThePlayer", 0, 50, true, false, Confirm::CheckButton, "不能建在角色身上"},
        // The limit is checked first: no wood tells nothing at four towers.
        RefusalCase{"FourTowersAndNoWood", 4, 0, false, false, Confirm::CheckButton, nullptr},
        RefusalCase{"WithoutAPlayer", 0, 50, false, true, Confirm::ReturnKey, nullptr}),
    test_cases::ByName{});

// ---------------------------------------------------------------- cancelling

enum class Cancel : uint8_t { CrossButton, RightButton, Escape };

struct CancelCase {
    const char* name;
    Cancel how;
};

class BuildCancelTest : public BuildModeTest, public ::testing::WithParamInterface<CancelCase> {};

// Each way of leaving must tidy up as fully as a successful build does: widgets, hint and pause
// all go.
TEST_P(BuildCancelTest, EndsTheModeWithTheWoodUntouched) {
    Main* m = start_recording();
    // Enough for a tower, so a cancel that built one by mistake would succeed and be noticed.
    set_fields([&](PlayerStatus::Fields& f) { f.wood = 50; });
    m->start_build_mode();
    move_mouse(A);
    frames(1);
    switch (GetParam().how) {
        case Cancel::CrossButton:
            ASSERT_TRUE(click_control(world, m->build_cancel_button()));
            break;
        case Cancel::RightButton:
            // The press is at B while the preview stands at A: a right press cancels wherever on
            // the map it lands.
            world.push_input(MouseButtonEvent{MouseButton::Right, true, B});
            world.push_input(MouseButtonEvent{MouseButton::Right, false, B});
            break;
        case Cancel::Escape:
            key(Key::Escape);
            break;
    }
    frames(1);
    EXPECT_FALSE(m->is_build_mode());
    expect_no_widgets();
    EXPECT_FALSE(hud->build_hint);
    EXPECT_FALSE(world.paused());
    EXPECT_EQ(status().wood(), 50);
    EXPECT_TRUE(towers().empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, BuildCancelTest,
                         ::testing::Values(CancelCase{"CrossButton", Cancel::CrossButton},
                                           CancelCase{"RightButton", Cancel::RightButton},
                                           CancelCase{"Escape", Cancel::Escape}),
                         test_cases::ByName{});

// ---------------------------------------------------------------- the pointer

TEST_F(BuildModeTest, ALeftClickOnTheMapPinsThePreviewAndTheCheckButtonBuildsThere) {
    Main* m = start_real();
    set_fields([&](PlayerStatus::Fields& f) { f.wood = 100; });
    m->start_build_mode();
    move_mouse(A);
    frames(1);
    ASSERT_EQ(preview_at(), to_world(A));

    // A press on the map chooses the place and does no more. The mode stays on and the wood stays
    // at 100 until the check is pressed.
    left_click(B);
    frames(1);
    EXPECT_TRUE(m->is_build_mode());
    EXPECT_TRUE(m->is_build_preview_pinned());
    EXPECT_TRUE(towers().empty());
    EXPECT_EQ(status().wood(), 100);
    const Vec2 pinned = to_world(B);
    EXPECT_EQ(preview_at(), pinned);

    // The pointer leaves for the button; the preview and its buttons stay.
    move_mouse(C);
    frames(1);
    EXPECT_EQ(preview_at(), pinned);
    Button* ok = m->build_confirm_button();
    // The buttons follow the pinned preview, not the pointer. If they moved with the pointer, it
    // could never reach them.
    EXPECT_EQ(ok->position(), to_screen(pinned + Vec2{25, -25}));
    // Hovering first brings the pointer onto the button, the very motion that would drag an
    // unpinned preview away from the chosen place.
    ASSERT_TRUE(hover_control(world, ok));
    ASSERT_TRUE(click_control(world, ok));
    frames(1);
    std::vector<Tower*> built = towers();
    ASSERT_EQ(built.size(), 1u);
    // The tower stands at the pinned place, not under the button where the last press happened.
    EXPECT_EQ(built[0]->position(), pinned);
    EXPECT_EQ(status().wood(), 50);
    EXPECT_FALSE(m->is_build_mode());
}

// One pointer event at a screen point. Motion and HeldMotion send the same event and differ only
// in whether the left button is held, which decides between passing by and dragging.
struct PointerStep {
    enum Kind : uint8_t { Motion, HeldMotion, Press, Release, TouchDown, TouchUp, Drag } kind;
    Vec2 at;
};

// A path of pointer events, the screen point the preview should end under, and whether it should
// end up pinned there.
struct PointerCase {
    const char* name;
    std::vector<PointerStep> steps;
    Vec2 lands;  // screen point the preview ends under
    bool pinned;
};

class BuildPointerTest : public BuildModeTest, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(BuildPointerTest, ThePreviewEndsWhereThePointerLeftItAndEnterBuildsThere) {
    const PointerCase& c = GetParam();
    Main* m = start_recording();
    set_fields([&](PlayerStatus::Fields& f) { f.wood = 50; });
    m->start_build_mode();
    // Remembers the previous point so that motions and drags carry a matching relative part. From
    // A to B that is (520, 200).
    Vec2 last = world.input().mouse_position();
    for (const PointerStep& s : c.steps) {
        switch (s.kind) {
            case PointerStep::Motion:
            case PointerStep::HeldMotion:
                world.push_input(MouseMotionEvent{s.at, s.at - last, s.kind == PointerStep::HeldMotion});
                break;
            case PointerStep::Press:
            case PointerStep::Release:
                world.push_input(MouseButtonEvent{MouseButton::Left, s.kind == PointerStep::Press, s.at});
                break;
            case PointerStep::TouchDown:
            case PointerStep::TouchUp:
                world.push_input(TouchEvent{0, s.kind == PointerStep::TouchDown, s.at});
                break;
            case PointerStep::Drag:
                world.push_input(DragEvent{0, s.at, s.at - last});
                break;
        }
        last = s.at;
        // A frame after every step lets the mode act on it before the next arrives, as it would
        // with real input.
        frames(1);
    }
    EXPECT_EQ(preview_at(), to_world(c.lands));
    EXPECT_EQ(m->is_build_preview_pinned(), c.pinned);
    EXPECT_TRUE(towers().empty());  // no pointer step builds

    // The key carries no position, so the tower's place can come only from the preview.
    key(Key::Enter);
    frames(1);
    std::vector<Tower*> built = towers();
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0]->position(), to_world(c.lands));
}

// Four of the rows end with a plain motion to C after the pin, and the preview must not follow it.
// In the last row a second press moves the pin itself, from A to C, with no drag between them.
INSTANTIATE_TEST_SUITE_P(
    Paths, BuildPointerTest,
    ::testing::Values(
        PointerCase{
            "MotionMovesTheUnpinnedPreview", {{PointerStep::Motion, A}, {PointerStep::Motion, B}}, B, false},
        PointerCase{"MotionLeavesAPinnedOne",
                    {{PointerStep::Motion, A},
                     {PointerStep::Press, B},
                     {PointerStep::Release, B},
                     {PointerStep::Motion, C}},
                    B,
                    true},
        PointerCase{"ATapPins",
                    {{PointerStep::TouchDown, A}, {PointerStep::TouchUp, A}, {PointerStep::Motion, C}},
                    A,
                    true},
        PointerCase{"ATouchDragCarriesIt",
                    {{PointerStep::TouchDown, A},
                     {PointerStep::Drag, B},
                     {PointerStep::TouchUp, B},
                     {PointerStep::Motion, C}},
                    B,
                    true},
        PointerCase{"AHeldMouseDragCarriesIt",
                    {{PointerStep::Press, A},
                     {PointerStep::HeldMotion, B},
                     {PointerStep::Release, B},
                     {PointerStep::Motion, C}},
                    B,
                    true},
        PointerCase{"ANewPressPinsAgain",
                    {{PointerStep::Press, A},
                     {PointerStep::Release, A},
                     {PointerStep::Press, C},
                     {PointerStep::Release, C}},
                    C,
                    true}),
    test_cases::ByName{});

// ---------------------------------------------------------------- where a tower may stand

struct MarginCase {
    // The player's place decides which part of the map is on screen, so the same screen pointer
    // means another world point in another case.
    const char* name;
    Vec2 player_at;  // sets the view
    Vec2 pointer;    // on screen
    Vec2 stands;     // in the world
};

class BuildMarginTest : public BuildModeTest, public ::testing::WithParamInterface<MarginCase> {};

TEST_P(BuildMarginTest, ThePlaceKeepsSixtyFromEveryMapEdge) {
    const MarginCase& c = GetParam();
    Main* m = start_recording();
    // The frame that follows is needed before any conversion, because the view moves with the
    // player.
    player()->set_position(c.player_at);
    // More than the one tower built here costs, so wood cannot be the reason if the direct build
    // fails.
    set_fields([&](PlayerStatus::Fields& f) { f.wood = 150; });
    frames(1);

    // Pointer motion and a press on the map both keep the margin, and so does a direct build.
    m->start_build_mode();
    move_mouse(c.pointer);
    frames(1);
    EXPECT_EQ(preview_at(), c.stands);
    left_click(c.pointer);
    frames(1);
    EXPECT_EQ(preview_at(), c.stands);
    m->cancel_build_mode();
    frames(1);
    // The point passed is the raw one under the pointer. The build has to apply the margin itself
    // and cannot count on the preview having done so.
    ASSERT_TRUE(m->_try_build_tower(to_world(c.pointer)));
    ASSERT_EQ(towers().size(), 1u);
    EXPECT_EQ(towers()[0]->position(), c.stands);
}

// With the player at (300, 300) the view starts at the map's corner, so screen and world points
// are the same and (10, 20) becomes (60, 60). With the player at (2250, 1250) the view starts at x
// = 1120: the pointer at 500 means 1620 and is kept, while 1270 means 2390 and is brought back to
// 2340.
INSTANTIATE_TEST_SUITE_P(Cases, BuildMarginTest,
                         ::testing::Values(MarginCase{"TopLeftCorner", {300, 300}, {10, 20}, {60, 60}},
                                           MarginCase{"LeftEdge", {300, 300}, {45, 400}, {60, 400}},
                                           MarginCase{"OnTheMarginItself", {300, 300}, {60, 500}, {60, 500}},
                                           MarginCase{"Inside", {300, 300}, {500, 500}, {500, 500}},
                                           MarginCase{
                                               "BottomRightCorner", {2250, 1250}, {1270, 715}, {2340, 1290}},
                                           MarginCase{"BottomEdge", {2250, 1250}, {500, 700}, {1620, 1290}}),
                         test_cases::ByName{});

struct OverPlayerCase {
    const char* name;
    // The two radii add up to 38. Distances of 0, 37 and 37.5 are refused, 38.5 and 39 are
    // allowed, so the cases close in on the limit from both sides.
    Vec2 foot_from_player;  // where the footing's centre would be
    bool builds;
};

class BuildOverPlayerTest : public BuildModeTest, public ::testing::WithParamInterface<OverPlayerCase> {};

TEST_P(BuildOverPlayerTest, RefusesAFootingOverTheCharacterSilently) {
    const OverPlayerCase& c = GetParam();
    Main* m = start_recording();
    set_fields([&](PlayerStatus::Fields& f) { f.wood = 50; });
    // Solved for the tower's position: adding the foot offset to it gives the player's position
    // plus the distance asked for by the case.
    const Vec2 pos = player()->position() + c.foot_from_player - Tower::FOOT_OFFSET;
    EXPECT_EQ(m->_try_build_tower(pos), c.builds);
    frames(1);
    EXPECT_EQ(towers().size(), c.builds ? 1u : 0u);
    // A refused build must leave the wood alone; the payment and the tower come together or not at
    // all.
    EXPECT_EQ(status().wood(), c.builds ? 0 : 50);
}

// The footing (22) and the character's body (16) may touch but not overlap.
INSTANTIATE_TEST_SUITE_P(Cases, BuildOverPlayerTest,
                         ::testing::Values(OverPlayerCase{"FootingOnTheCharacter", {0, 0}, false},
                                           OverPlayerCase{"Overlapping", {37, 0}, false},
                                           OverPlayerCase{"OverlappingFromAbove", {0, -37.5f}, false},
                                           OverPlayerCase{"Touching", {38.5f, 0}, true},
                                           // The picture stands over the character, its footing above.
                                           OverPlayerCase{"PictureOverTheCharacter", {0, -39}, true}),
                         test_cases::ByName{});

// ---------------------------------------------------------------- the mode and the panels

TEST_F(BuildModeTest, ClosingTheBagOpenedDuringTheModeLeavesTheWorldPaused) {
    // Two pauses are held at once here, the mode's and the bag's. Closing the bag may release its
    // own and no other.
    Main* m = start_real();
    m->start_build_mode();
    frames(1);
    ASSERT_TRUE(click(w().inventory));
    ASSERT_EQ(panel_name(), InventoryPanel::NAME);
    ASSERT_TRUE(click(button_in(panel(), "关闭")));
    frames(1);
    EXPECT_EQ(panel_name(), "");
    EXPECT_TRUE(m->is_build_mode());
    EXPECT_EQ(reasons(), only(PAUSE_BUILD_MODE));
    expect_widgets();
    key(Key::Escape);
    frames(1);
    EXPECT_FALSE(world.paused());
}

TEST_F(BuildModeTest, KeysUnderAnOpenPanelDoNotReachTheMode) {
    Main* m = start_real();
    // Enough to build, so an Enter that slipped through to the mode would leave a tower behind.
    set_fields([&](PlayerStatus::Fields& f) { f.wood = 50; });
    m->start_build_mode();
    move_mouse(A);
    frames(1);
    ASSERT_TRUE(click(w().inventory));
    ASSERT_EQ(panel_name(), InventoryPanel::NAME);
    // Each input sent here means something to the mode when no panel is open: both Enter keys
    // would build and the right press would cancel. With the bag open none of them may arrive.
    key(Key::Enter);
    push_sdl_key(world, SDL_SCANCODE_KP_ENTER);
    world.push_input(MouseButtonEvent{MouseButton::Right, true, B});
    world.push_input(MouseButtonEvent{MouseButton::Right, false, B});
    frames(1);
    EXPECT_TRUE(m->is_build_mode());
    EXPECT_TRUE(towers().empty());
    EXPECT_EQ(status().wood(), 50);
    EXPECT_EQ(preview_at(), to_world(A));

    // Escape is the bag's: it closes the bag, and the mode goes on under it.
    key(Key::Escape);
    frames(1);
    EXPECT_EQ(panel_name(), "");
    EXPECT_TRUE(m->is_build_mode());
    // Still paused although the bag's pause is gone, because the mode holds its own.
    EXPECT_TRUE(world.paused());
    // Once the bag is closed, Enter builds.
    key(Key::Enter);
    frames(1);
    EXPECT_EQ(towers().size(), 1u);
    EXPECT_FALSE(world.paused());
}

TEST_F(BuildModeTest, CancellingUnderAnOpenPanelLeavesThePanelsPause) {
    Main* m = start_real();
    // The enemy serves as a witness: it is compared before and after the cancel to show that the
    // world did not run in between.
    auto* walker = m->add(std::make_unique<Enemy>());
    walker->set_position({300, 300});
    m->start_build_mode();
    frames(1);
    ASSERT_TRUE(click(w().inventory));
    const Vec2 walker_at = walker->position();
    m->cancel_build_mode();
    // Checked before the frame as well as after it, so a pause dropped for a moment and taken up
    // again would not go unnoticed.
    EXPECT_EQ(reasons(), only(PAUSE_PANEL));
    frames(1);
    EXPECT_FALSE(m->is_build_mode());
    expect_no_widgets();
    EXPECT_EQ(reasons(), only(PAUSE_PANEL));
    // Not a step of running world between the cancel and the panel's close.
    EXPECT_EQ(walker->position(), walker_at);
    // The panel's pause is the last one left, so the world runs again only once the panel is
    // closed.
    ASSERT_TRUE(click(button_in(panel(), "关闭")));
    frames(1);
    EXPECT_FALSE(world.paused());
}

// Either mode's start ends the other, which lets go of its own pause and nothing else.
TEST_F(BuildModeTest, EachModeEndsTheOtherAndOnlyItsPause) {
    Main* m = start_recording();
    m->start_decorate_mode("trees");
    m->start_build_mode();
    // No frame is stepped in this test: the change from one mode to the other has to be complete
    // when the call returns, without a moment in which both are on or neither holds the world.
    EXPECT_FALSE(m->is_decorate_mode());
    EXPECT_EQ(reasons(), only(PAUSE_BUILD_MODE));
    EXPECT_TRUE(m->is_build_mode());
    // The same change in the other direction, which also brings back the target given to the call.
    m->start_decorate_mode("trees");
    EXPECT_FALSE(m->is_build_mode());
    EXPECT_EQ(reasons(), only(PAUSE_DECORATE_MODE));
    EXPECT_EQ(m->decorate_target(), "trees");
}

// ---------------------------------------------------------------- presses on towers

struct PressCase {
    // A press at an offset from the tower, the kind of press, the state the world is in, and
    // whether the tower's panel should be asked for.
    const char* name;
    Vec2 at;  // from the tower
    enum Kind : uint8_t { Left, Right, Tap } kind;
    enum State : uint8_t { Running, Paused, BuildMode, PanelOpen } state;
    bool opens;
};

class TowerPressTest : public BuildModeTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(TowerPressTest, OnlyALeftPressOnTheTowerWhileTheWorldRunsOpensItsPanel) {
    const PressCase& c = GetParam();
    Main* m = start_recording();
    Tower* t = tower_at({900, 500});
    frames(1);
    switch (c.state) {
        case PressCase::Running:
            break;
        case PressCase::Paused:
            world.hold_pause("test");
            break;
        case PressCase::BuildMode:
            m->start_build_mode();
            break;
        case PressCase::PanelOpen:
            // Sets just the double's flag and holds no pause, so the refusal under an open panel
            // is tested apart from the refusal under a pause.
            hud->modal_open = true;
            break;
    }
    // Converted after the state is set, so the point matches the view at the time of the press.
    const Vec2 at = to_screen(t->position() + c.at);
    switch (c.kind) {
        case PressCase::Left:
            left_click(at);
            break;
        case PressCase::Right:
            world.push_input(MouseButtonEvent{MouseButton::Right, true, at});
            world.push_input(MouseButtonEvent{MouseButton::Right, false, at});
            break;
        case PressCase::Tap:
            // A tap has to open the panel just as a left press does, and a single tap must ask for
            // it once.
            world.push_input(TouchEvent{0, true, at});
            world.push_input(TouchEvent{0, false, at});
            break;
    }
    frames(1);
    auto* h = static_cast<TowerPanelHud*>(hud);
    // The whole list is compared, so a second request for the same tower fails the case as surely
    // as a missing one.
    EXPECT_EQ(h->towers, c.opens ? std::vector<NodeId>{t->id()} : std::vector<NodeId>{});
}

// The offsets bracket the area that reacts. Upwards, 50 is on the picture and 60 is past it;
// downwards, 34 still hits the footing; sideways, 36 misses. The remaining rows press the tower's
// middle, so there the button or the state alone decides.
INSTANTIATE_TEST_SUITE_P(
    Cases, TowerPressTest,
    ::testing::Values(PressCase{"OnThePicturesTop", {0, -50}, PressCase::Left, PressCase::Running, true},
                      PressCase{"OnTheFooting", {0, 34}, PressCase::Left, PressCase::Running, true},
                      PressCase{"TapOnThePicture", {10, -10}, PressCase::Tap, PressCase::Running, true},
                      PressCase{"BesideIt", {36, 0}, PressCase::Left, PressCase::Running, false},
                      PressCase{"AboveIt", {0, -60}, PressCase::Left, PressCase::Running, false},
                      PressCase{"RightButton", {0, 0}, PressCase::Right, PressCase::Running, false},
                      PressCase{"WhilePaused", {0, 0}, PressCase::Left, PressCase::Paused, false},
                      PressCase{"InTheBuildMode", {0, 0}, PressCase::Left, PressCase::BuildMode, false},
                      PressCase{"UnderAPanel", {0, 0}, PressCase::Left, PressCase::PanelOpen, false}),
    test_cases::ByName{});

TEST_F(BuildModeTest, APressWhereTwoTowersOverlapOpensTheOneInFront) {
    start_recording();
    tower_at({900, 500});
    // This tower has the largest y and is therefore drawn in front. It is added between the other
    // two, so taking either the first or the last one in the group would give the wrong tower.
    Tower* front = tower_at({910, 540});
    tower_at({890, 470});
    frames(1);
    // Seen from the front tower the press is at (-10, -40), on its picture; it is also the exact
    // middle of the first tower, so picking the nearest one would fail.
    left_click(to_screen({900, 500}));
    frames(1);
    auto* h = static_cast<TowerPanelHud*>(hud);
    EXPECT_EQ(h->towers, std::vector<NodeId>{front->id()});
}

TEST_F(BuildModeTest, APressOnATowerOpensTheRealTowerPanelOnlyWhileTheWorldRuns) {
    start_real();
    Tower* t = tower_at({900, 500});
    frames(1);
    // The same press is made twice, first under a pause and then without it, so the pause is the
    // one thing that differs. The first press must be dropped, not kept and answered after the
    // release.
    world.hold_pause("test");
    left_click(to_screen(t->position()));
    frames(1);
    EXPECT_EQ(panel_name(), "");
    world.release_pause("test");
    left_click(to_screen(t->position()));
    frames(1);
    EXPECT_EQ(panel_name(), TowerPanel::NAME);
}

}  // namespace
}  // namespace eh::game::testing
