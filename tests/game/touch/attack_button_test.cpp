/*
 * Feeds touch and mouse events to an attack button in a bare world and checks two things apart:
 * whether the attack action is held, and which pointer the button itself counts as its holder. The
 * two can differ, because the action can be released in the input while the button still counts
 * its finger. Events go in through push_input and their effect is checked at once; only the tests
 * about a pause or lost fingers step the world before checking.
 */
#include "game/touch/attack_button.h"

#include <gtest/gtest.h>

#include "case_names.h"
#include "fixtures/touch_fixture.h"

namespace eh::game::testing {
namespace {

using test_cases::PrintTo;

class AttackButtonTest : public TouchWorldTest {
protected:
    // The base SetUp has to run first, since it creates the root that add attaches the button to.
    // The root owns the button, and the fixture keeps a plain pointer.
    void SetUp() override {
        TouchWorldTest::SetUp();
        button = add(std::make_unique<AttackButton>());
    }
    // Offsets are in screen coordinates with y growing downwards, so a negative dy lies above the
    // centre.
    Vec2 at(float dx, float dy = 0) const { return button->center() + Vec2{dx, dy}; }
    AttackButton* button = nullptr;
};

TEST_F(AttackButtonTest, StandsInTheRightHalfClearOfTheHealthOrb) {
    const Vec2 c = button->center();
    // A press left of the middle grabs the movement stick, so the whole hit circle, not just its
    // centre, has to lie in the right half.
    EXPECT_GE(c.x - AttackButton::HIT_RADIUS, World::SCREEN_SIZE.x * 0.5f);
    // The orb's square is 64 wide, 16 in from the bottom right corner.
    const Rect orb{World::SCREEN_SIZE - Vec2{80, 80}, {64, 64}};
    // Ending left of the orb's left edge is enough: the circle then clears the square at whatever
    // height it stands.
    EXPECT_LT(c.x + AttackButton::HIT_RADIUS, orb.position.x);
    EXPECT_LE(c.y + AttackButton::HIT_RADIUS, World::SCREEN_SIZE.y);
}

TEST_F(AttackButtonTest, APressCountsUpToSixtyFromTheCentre) {
    struct Case {
        float distance;
        bool holds;
    };
    // The limit is exclusive: 59.9 still holds and 60 does not. The factors 0.6 and 0.8 keep the
    // distance on the diagonal, as 40 becomes (24, -32), which is again 40 long.
    for (Case c : {Case{0, true}, Case{40, true}, Case{59, true}, Case{59.9f, true}, Case{60, false},
                   Case{61, false}, Case{300, false}}) {
        for (bool mouse : {false, true}) {
            SCOPED_TRACE(std::to_string(c.distance) + (mouse ? " mouse" : " finger"));
            // Straight down from the centre, and along a diagonal.
            for (Vec2 p : {at(0, c.distance), at(c.distance * 0.6f, -c.distance * 0.8f)}) {
                if (mouse)
                    mouse_down(p);
                else
                    down(4, p);
                EXPECT_EQ(held("attack"), c.holds);
                EXPECT_EQ(button->is_held(), c.holds);
                // The index is -1 both for no holder and for the mouse, so only is_held tells a
                // mouse hold from an idle button.
                EXPECT_EQ(button->touch_index(), c.holds && !mouse ? 4 : -1);
                if (mouse)
                    mouse_up(p);
                else
                    up(4, p);
                EXPECT_FALSE(held("attack"));
                EXPECT_FALSE(button->is_held());
            }
        }
    }
}

TEST_F(AttackButtonTest, AFingerThatSlidesOffKeepsItHeldUntilLiftedAnywhere) {
    down(0, at(10));
    // This point is 500 from the centre. The radius matters when the finger goes down, not while
    // it slides.
    drag(0, at(400, -300));
    mouse_move(at(400, -300));
    EXPECT_TRUE(held("attack"));
    // The lift is matched by finger index, so its position far from the button makes no
    // difference.
    up(0, {100, 100});
    EXPECT_FALSE(held("attack"));
    EXPECT_EQ(button->touch_index(), -1);
}

TEST_F(AttackButtonTest, ASecondFingerIsIgnoredAndLiftingItChangesNothing) {
    down(0, at(0));
    // About 7 from the centre, this would count as a press if finger 0 were not holding already.
    down(1, at(5, 5));
    EXPECT_EQ(button->touch_index(), 0);
    up(1, at(5, 5));
    EXPECT_TRUE(held("attack"));
    EXPECT_TRUE(button->is_held());
    // The mouse's release is no lift of the holding finger either.
    mouse_up(at(0));
    EXPECT_TRUE(held("attack"));
    up(0, at(0));
    EXPECT_FALSE(held("attack"));
}

// The key and the button share one action. The mouse goes down in the left half, outside the
// button, so its release must not release an action that the key still holds.
TEST_F(AttackButtonTest, AMouseReleaseWhileNothingHoldsItLeavesSpaceHolding) {
    world.input().action_add_binding("attack", Binding::of(Key::Space));
    world.push_input(KeyEvent{Key::Space, true, false});
    mouse_down({300, 300});
    mouse_up({300, 300});
    EXPECT_TRUE(held("attack"));
    world.push_input(KeyEvent{Key::Space, false, false});
    EXPECT_FALSE(held("attack"));
}

// How the holding finger's lift can go unheard by the button.
enum class Unheard : uint8_t { UnderAPanel, FocusLost };

struct LiftCase {
    const char* name;
    Unheard how;
    int next;  // the index of the next finger down
};

class AttackButtonLift : public AttackButtonTest, public ::testing::WithParamInterface<LiftCase> {};

// A hold left over from an unheard lift would make the button ignore the next press as a second
// finger. The hold therefore has to end without a lift event.
TEST_P(AttackButtonLift, AFingerLiftedUnheardLetsGoWhateverTheNextFingersIndex) {
    const LiftCase& c = GetParam();
    // Finger 1 holds the button (finger 0 might be on the stick).
    down(1, at(0));
    ASSERT_TRUE(button->is_held());
    if (c.how == Unheard::UnderAPanel) {
        // A panel pauses the world and lets go of the action, not of the button; the lift comes
        // while the button hears nothing.
        world.hold_pause("panel");
        world.input().action_release("attack");
        up(1, at(0));
        // Shows that the lift really went unheard; otherwise the panel cases would prove nothing
        // about recovering from it.
        EXPECT_TRUE(button->is_held());
        world.release_pause("panel");
    } else {
        // The platform forgets its fingers and sends no lift.
        world.input().release_all();
    }
    // After one step of the world the stale hold has to be gone, before a new press arrives.
    world.step(1.0 / 60.0);
    EXPECT_FALSE(button->is_held());
    EXPECT_EQ(button->touch_index(), -1);
    EXPECT_FALSE(held("attack"));

    down(c.next, at(0));
    EXPECT_TRUE(held("attack"));
    EXPECT_EQ(button->touch_index(), c.next);
    up(c.next, at(0));
    EXPECT_FALSE(held("attack"));
    EXPECT_FALSE(button->is_held());
}

// Finger 1 was the holder, so 0, 1 and 2 cover a next finger with a lower, equal and higher index.
INSTANTIATE_TEST_SUITE_P(Cases, AttackButtonLift,
                         ::testing::Values(LiftCase{"PanelThenALowerIndex", Unheard::UnderAPanel, 0},
                                           LiftCase{"PanelThenTheSameIndex", Unheard::UnderAPanel, 1},
                                           LiftCase{"PanelThenAHigherIndex", Unheard::UnderAPanel, 2},
                                           LiftCase{"FocusLostThenAnotherIndex", Unheard::FocusLost, 0}),
                         test_cases::ByName{});

// The counterpart of the unheard lift: the finger is still down after the panel, so the same step
// must not clear the hold.
TEST_F(AttackButtonTest, AFingerKeptDownThroughAPanelStillHoldsItUntilLifted) {
    down(0, at(0));
    world.hold_pause("panel");
    world.input().action_release("attack");
    world.release_pause("panel");
    world.step(1.0 / 60.0);
    // The panel let go of the action; the button still counts the finger, so another is ignored.
    EXPECT_FALSE(held("attack"));
    EXPECT_TRUE(button->is_held());
    EXPECT_EQ(button->touch_index(), 0);
    down(1, at(0));
    EXPECT_FALSE(held("attack"));
    EXPECT_EQ(button->touch_index(), 0);
    up(1, at(0));
    // Only the lift of finger 0 frees the button, after which finger 1 can press it.
    up(0, at(0));
    EXPECT_FALSE(button->is_held());
    down(1, at(0));
    EXPECT_TRUE(held("attack"));
}

TEST_F(AttackButtonTest, GetsNoInputWhileTheWorldIsPaused) {
    world.hold_pause("test");
    down(0, at(0));
    EXPECT_FALSE(held("attack"));
    EXPECT_FALSE(button->is_held());
}

TEST_F(AttackButtonTest, LooksTheSameHeldOrNot) {
    auto idle = drawn();
    // The shapes come in drawing order: a filled disc, a ring around its edge and a smaller disc
    // on top. The drawn radius is 40 while presses count up to 60, so the target is larger than it
    // looks.
    ASSERT_EQ(idle.size(), 3u);
    EXPECT_FALSE(idle[0].ring);
    EXPECT_EQ(idle[0].radius, 40.0f);
    EXPECT_EQ(idle[0].color, Color(1.0f, 0.4f, 0.3f, 0.5f));
    EXPECT_TRUE(idle[1].ring);
    EXPECT_EQ(idle[1].radius, 40.0f);
    EXPECT_EQ(idle[1].width, 3.0f);
    EXPECT_EQ(idle[1].points, 48);
    EXPECT_EQ(idle[1].color, Color(1, 1, 1, 0.6f));
    EXPECT_FALSE(idle[2].ring);
    EXPECT_EQ(idle[2].radius, 16.0f);
    EXPECT_EQ(idle[2].color, Color(1, 1, 1, 0.7f));
    for (const auto& s : idle) EXPECT_EQ(s.center, button->center());
    down(0, at(0));
    auto held_look = drawn();
    ASSERT_EQ(held_look.size(), idle.size());
    for (size_t i = 0; i < idle.size(); ++i) {
        EXPECT_EQ(held_look[i].center, idle[i].center);
        EXPECT_EQ(held_look[i].radius, idle[i].radius);
        EXPECT_EQ(held_look[i].color, idle[i].color);
    }
}

}  // namespace
}  // namespace eh::game::testing
