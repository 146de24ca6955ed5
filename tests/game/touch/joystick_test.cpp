/*
 * Steers a movement stick with finger and mouse events and reads back the held move actions, the
 * direction, the centre and the holder. The centre is where the pointer went down, and the
 * direction is the offset from there divided by 80 and cut to length 1. A move is pressed when its
 * axis goes beyond 0.3. Later tests check the drawn shapes and how the hide setting passes from
 * the stick through a shared Settings object to settings.cfg and on to the next stick.
 */
#include "game/touch/joystick.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>

#include "case_names.h"
#include "fixtures/touch_fixture.h"

namespace eh::game::testing {
namespace {

using test_cases::PrintTo;

class JoystickTest : public TouchWorldTest {
protected:
    // The base SetUp comes first because Settings needs data_dir and the stick needs the root.
    void SetUp() override {
        TouchWorldTest::SetUp();
        settings = std::make_shared<Settings>(data_dir);
        stick = add(std::make_unique<Joystick>(settings));
    }
    // Shared with the stick and kept here as well, so that a second stick can be built on the same
    // settings after the first is destroyed.
    std::shared_ptr<Settings> settings;
    Joystick* stick = nullptr;
};

// ---------------------------------------------------------------- steering

struct DragCase {
    const char* name;
    Vec2 offset;  // from where the finger went down
    // Moves are joined in the fixed order left, right, up, down, so a diagonal reads "right+up"
    // and not "up+right".
    const char* moves;
    Vec2 dir;
};

class JoystickDrag : public JoystickTest, public ::testing::WithParamInterface<DragCase> {};

// Runs each drag once by mouse and once by finger, since both have to steer alike. The release at
// the end leaves the stick free for the second round.
TEST_P(JoystickDrag, PressesTheMovesPastTheDeadZoneAndKeepsTheKnobOnTheRing) {
    const DragCase& c = GetParam();
    const Vec2 start{300, 400};
    for (bool mouse : {false, true}) {
        SCOPED_TRACE(mouse ? "mouse" : "finger");
        if (mouse) {
            mouse_down(start);
            mouse_move(start + c.offset);
        } else {
            down(0, start);
            drag(0, start + c.offset);
        }
        EXPECT_EQ(moves(), c.moves);
        EXPECT_NEAR(stick->dir().x, c.dir.x, 1e-5f);
        EXPECT_NEAR(stick->dir().y, c.dir.y, 1e-5f);
        // The small margin allows for float rounding when a long drag is scaled down to length 1.
        EXPECT_LE(stick->dir().length(), 1.0f + 1e-6f);
        // Even a drag far beyond the ring leaves the base where the pointer went down.
        EXPECT_EQ(stick->center(), start);
        if (mouse)
            mouse_up(start + c.offset);
        else
            up(0, start + c.offset);
        EXPECT_EQ(moves(), "none");
    }
}

// About 56.57 on each axis, which makes the whole offset 80 long: exactly on the ring.
const float DIAGONAL = 80.0f / std::sqrt(2.0f);

// The dead zone is judged for each axis and its edge is exclusive: -24 / 80 = -0.3 presses
// nothing, while -30 / 80 = -0.375 presses left. The steep drag is about 101.12 long, so it is cut
// to (-15 / 101.12, -100 / 101.12), or about (-0.148, -0.989). Its length is full, yet its x part
// is too small to press left.
INSTANTIATE_TEST_SUITE_P(
    Joystick, JoystickDrag,
    ::testing::Values(
        DragCase{"twenty_left_is_inside_the_dead_zone", {-20, 0}, "none", {-0.25f, 0}},
        DragCase{"twenty_four_left_is_its_edge", {-24, 0}, "none", {-0.3f, 0}},
        DragCase{"thirty_left", {-30, 0}, "left", {-0.375f, 0}},
        DragCase{"thirty_down", {0, 30}, "down", {0, 0.375f}},
        DragCase{"up_right_at_45_degrees", {DIAGONAL, -DIAGONAL}, "right+up", {0.70710677f, -0.70710677f}},
        DragCase{"two_hundred_right_stays_on_the_ring", {200, 0}, "right", {1, 0}},
        DragCase{"two_hundred_down_left", {-200 * 0.6f, 200 * 0.8f}, "left+down", {-0.6f, 0.8f}},
        // Mostly up: the small sideways part stays in the dead zone.
        DragCase{"steep_up_and_a_little_left", {-15, -100}, "up", {-0.148340f, -0.988936f}},
        // The finger may wander into the right half.
        DragCase{"into_the_right_half", {500, 0}, "right", {1, 0}}),
    test_cases::ByName());

TEST_F(JoystickTest, APressAtHalfTheScreenOrRightOfItDoesNotGrab) {
    struct Case {
        float x;
        bool grabs;
    };
    // The middle of the screen, 640, already belongs to the right half; 639.5 is still on the
    // stick's side.
    for (Case c :
         {Case{0, true}, Case{639.5f, true}, Case{640, false}, Case{641, false}, Case{1200, false}}) {
        SCOPED_TRACE(c.x);
        down(0, {c.x, 300});
        EXPECT_EQ(stick->is_active(), c.grabs);
        EXPECT_EQ(stick->touch_index(), c.grabs ? 0 : -1);
        EXPECT_EQ(stick->center(), c.grabs ? Vec2(c.x, 300) : Joystick::BASE_CENTER);
        // A drag of a finger that never grabbed moves nothing.
        drag(0, {c.x - 100, 300});
        EXPECT_EQ(moves(), c.grabs ? "left" : "none");
        up(0, {c.x - 100, 300});
        mouse_down({c.x, 300});
        EXPECT_EQ(stick->is_active(), c.grabs);
        // A mouse hold has no finger index, so -1 here does not mean that the stick is free;
        // is_active tells that.
        EXPECT_EQ(stick->touch_index(), -1);
        mouse_up({c.x, 300});
        EXPECT_FALSE(stick->is_active());
    }
}

TEST_F(JoystickTest, ASecondFingerIsIgnoredAndItsLiftDoesNotLetGo) {
    down(0, {300, 400});
    drag(0, {250, 400});
    // This press is in the left half and would grab a free stick. It must neither move the centre
    // nor replace the holder.
    down(1, {100, 200});
    drag(1, {100, 400});
    EXPECT_EQ(stick->touch_index(), 0);
    EXPECT_EQ(stick->center(), Vec2(300, 400));
    EXPECT_EQ(moves(), "left");
    up(1, {100, 400});
    EXPECT_TRUE(stick->is_active());
    EXPECT_EQ(moves(), "left");
    // The mouse is another pointer too.
    mouse_move({300, 600});
    mouse_up({300, 600});
    EXPECT_EQ(moves(), "left");
    up(0, {250, 400});
    EXPECT_FALSE(stick->is_active());
    EXPECT_EQ(moves(), "none");
}

// A finger does not yield to a second finger, but a mouse hold does yield to a finger.
TEST_F(JoystickTest, AFingerTakesOverAStickTheMouseHolds) {
    mouse_down({200, 300});
    mouse_move({200, 200});
    EXPECT_EQ(moves(), "up");
    down(2, {400, 500});
    EXPECT_EQ(stick->touch_index(), 2);
    EXPECT_EQ(stick->center(), Vec2(400, 500));
    // The direction starts again from the new centre, so the "up" that the mouse had pressed has
    // to be released at the takeover.
    EXPECT_EQ(moves(), "none");
    // The mouse no longer steers it, nor lets it go.
    mouse_move({100, 500});
    mouse_up({100, 500});
    EXPECT_TRUE(stick->is_active());
    drag(2, {400, 560});
    EXPECT_EQ(moves(), "down");
}

TEST_F(JoystickTest, LettingGoReturnsToRestAndReleasesEveryMove) {
    for (bool by_release_touch : {false, true}) {
        SCOPED_TRACE(by_release_touch ? "release_touch" : "lifted finger");
        down(3, {300, 400});
        // The offset (-60, -60) is about 85 long and is cut to roughly -0.707 on each axis, which
        // is past 0.3 on both.
        drag(3, {240, 340});
        ASSERT_EQ(moves(), "left+up");
        if (by_release_touch)
            stick->release_touch();
        else
            up(3, {600, 600});  // wherever it is lifted
        EXPECT_FALSE(stick->is_active());
        EXPECT_EQ(stick->touch_index(), -1);
        EXPECT_EQ(stick->dir(), Vec2());
        EXPECT_EQ(stick->center(), Joystick::BASE_CENTER);
        EXPECT_EQ(moves(), "none");
        // After release_touch the same finger steers nothing until it is put down again.
        drag(3, {200, 400});
        EXPECT_EQ(moves(), "none");
        up(3, {200, 400});
    }
}

// The stick may release only the moves it pressed itself. The key holds left throughout, and
// neither a tap nor a stroke may end that.
TEST_F(JoystickTest, KeysHeldMeanwhileKeepTheirHold) {
    world.input().action_add_binding("move_left", Binding::of(Key::A));
    world.push_input(KeyEvent{Key::A, true, false});
    // A tap in the left half (a HUD button there) grabs for the tap, with no movement.
    mouse_down({48, 30});
    EXPECT_TRUE(stick->is_active());
    EXPECT_EQ(stick->dir(), Vec2());
    mouse_up({48, 30});
    EXPECT_EQ(moves(), "left");
    // A stroke to the right and back lets go of right only.
    down(0, {300, 400});
    drag(0, {380, 400});
    EXPECT_EQ(moves(), "left+right");
    // Back at the centre the offset is zero, so right is released although the finger is still
    // down.
    drag(0, {300, 400});
    EXPECT_EQ(moves(), "left");
    up(0, {300, 400});
    EXPECT_EQ(moves(), "left");
}

TEST_F(JoystickTest, GetsNoInputWhileTheWorldIsPaused) {
    world.hold_pause("test");
    down(0, {300, 400});
    EXPECT_FALSE(stick->is_active());
    world.release_pause("test");
    down(0, {300, 400});
    drag(0, {300, 300});
    world.hold_pause("test");
    drag(0, {300, 500});
    up(0, {300, 500});
    // Pausing by itself releases nothing: the stick keeps its finger and the move pressed before
    // the pause, and it hears neither the drag nor the lift.
    EXPECT_EQ(moves(), "up");
    EXPECT_TRUE(stick->is_active());
}

TEST_F(JoystickTest, OtherEventsAreIgnored) {
    down(0, {300, 400});
    // The release of another mouse button must not let go of the stick, and its press further down
    // must not move the centre.
    world.push_input(MouseButtonEvent{MouseButton::Right, false, {300, 400}});
    world.push_input(WheelEvent{{300, 300}, 1});
    world.push_input(KeyEvent{Key::Escape, true, false});
    EXPECT_TRUE(stick->is_active());
    world.push_input(MouseButtonEvent{MouseButton::Right, true, {100, 100}});
    EXPECT_EQ(stick->center(), Vec2(300, 400));
}

// ---------------------------------------------------------------- drawing

TEST_F(JoystickTest, IsDrawnAtRestThenWhereTheFingerWentDownAndNotAtAllWhenHidden) {
    auto rest = drawn();
    // The shapes are, in order, the ring, a faint disc filling it and the knob.
    ASSERT_EQ(rest.size(), 3u);
    EXPECT_TRUE(rest[0].ring);
    EXPECT_EQ(rest[0].center, Joystick::BASE_CENTER);
    EXPECT_EQ(rest[0].radius, 80.0f);
    EXPECT_EQ(rest[0].width, 3.0f);
    EXPECT_EQ(rest[0].points, 48);
    EXPECT_EQ(rest[0].color, Color(1, 1, 1, 0.5f));
    EXPECT_FALSE(rest[1].ring);
    EXPECT_EQ(rest[1].radius, 80.0f);
    EXPECT_EQ(rest[1].color, Color(1, 1, 1, 0.08f));
    EXPECT_EQ(rest[2].center, Joystick::BASE_CENTER);
    EXPECT_EQ(rest[2].radius, 32.0f);
    EXPECT_EQ(rest[2].color, Color(1, 1, 1, 0.6f));

    down(0, {300, 400});
    drag(0, {300, 600});
    auto held = drawn();
    ASSERT_EQ(held.size(), 3u);
    EXPECT_EQ(held[0].center, Vec2(300, 400));
    // The finger went 200 down, but the knob stops on the ring: 400 + 80 = 480.
    EXPECT_EQ(held[2].center, Vec2(300, 480));

    // Paused, the change of the setting still shows at once.
    world.hold_pause("test");
    stick->set_hide_visual(true);
    EXPECT_TRUE(drawn().empty());
    EXPECT_EQ(moves(), "down");
}

// ---------------------------------------------------------------- the setting
// What becomes of the file is the settings' own (tests/game/records/settings_test.cpp).

class JoystickSettings : public JoystickTest {
protected:
    std::filesystem::path file() const { return data_dir / "settings.cfg"; }
    // A new stick with `with`, as a restart of the playfield (the same settings) or the next
    // start (settings read afresh) makes one.
    Joystick* restart_stick(std::shared_ptr<Settings> with) {
        // Destroys the old stick at once, before the new one is added, so the joystick group does
        // not hold two. The old pointer dangles from here until the next line replaces it.
        world.root()->remove_child(stick).reset();
        stick = add(std::make_unique<Joystick>(std::move(with)));
        return stick;
    }
};

TEST_F(JoystickSettings, AMissingFileMeansShownAndTheFirstChangeCreatesIt) {
    EXPECT_FALSE(stick->is_hide_visual());
    EXPECT_EQ(world.group_count("joystick"), 1u);
    EXPECT_EQ(world.first_in_group("joystick"), stick);
    stick->set_hide_visual(true);
    EXPECT_TRUE(stick->is_hide_visual());
    EXPECT_EQ(read_file(file()), "[joystick]\nhide_visual=true\n");
    // First the same Settings object is reused, which shows that it holds the change; then a fresh
    // one reads the file, which shows that the change was saved.
    EXPECT_TRUE(restart_stick(settings)->is_hide_visual());
    EXPECT_TRUE(restart_stick(std::make_shared<Settings>(data_dir))->is_hide_visual());
    stick->set_hide_visual(false);
    EXPECT_EQ(read_file(file()), "[joystick]\nhide_visual=false\n");
    EXPECT_FALSE(restart_stick(std::make_shared<Settings>(data_dir))->is_hide_visual());
}

TEST_F(JoystickSettings, TheStickShowsWhatTheSettingsHold) {
    write_file(file(), "[joystick]\nhide_visual=true\n");
    // The fixture's own settings were created before the file was written, so only a new Settings
    // object can pick it up.
    EXPECT_TRUE(restart_stick(std::make_shared<Settings>(data_dir))->is_hide_visual());
    // A file that cannot be trusted: the switch still works for the run, and the file stays.
    const std::string bad = "[joystick]\nhide_visual=true\n[audio]\nvolume=loud\n";
    write_file(file(), bad);
    ::testing::internal::CaptureStderr();
    restart_stick(std::make_shared<Settings>(data_dir));
    ::testing::internal::GetCapturedStderr();
    // One unusable value makes the whole file count for nothing: the valid hide_visual=true is not
    // taken over either.
    EXPECT_FALSE(stick->is_hide_visual());
    stick->set_hide_visual(true);
    EXPECT_TRUE(stick->is_hide_visual());
    EXPECT_EQ(read_file(file()), bad);
}

TEST_F(JoystickSettings, TheHiddenStickStillSteers) {
    stick->set_hide_visual(true);
    down(0, {300, 400});
    drag(0, {300, 300});
    EXPECT_EQ(moves(), "up");
}

TEST_F(JoystickSettings, WithoutSettingsOfTheUsersTheSettingLastsForTheStick) {
    restart_stick(nullptr);
    // The working directory may already hold a settings.cfg, so the test compares before and after
    // instead of demanding that there is none.
    const bool here_before = std::filesystem::exists("settings.cfg");
    ::testing::internal::CaptureStderr();
    stick->set_hide_visual(true);
    // Having no settings is an accepted state, so changing the switch must not print a complaint.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(stick->is_hide_visual());
    EXPECT_EQ(std::filesystem::exists("settings.cfg"), here_before);
    EXPECT_FALSE(std::filesystem::exists(file()));
}

}  // namespace
}  // namespace eh::game::testing
