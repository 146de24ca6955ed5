// A touch screen's events through the platform's translator into the real playfield: SDL also
// makes mouse events of the first finger, and sends them before the finger's own; the game must
// see each touch once.

#include <gtest/gtest.h>

#include <vector>

#include "fixtures/hud_fixture.h"
#include "game/touch/attack_button.h"
#include "game/touch/joystick.h"
#include "platform/sdl_input.h"

namespace eh::game::testing {
namespace {

class TouchEventsTest : public HudTest {
protected:
    // What SDL sends for one finger going down, moving or going up at a logical point, the
    // mouse events it makes of the finger included (the window here is the logical screen).
    std::vector<SDL_Event> finger(Uint32 type, Vec2 at) {
        const Vec2 norm{at.x / World::SCREEN_SIZE.x, at.y / World::SCREEN_SIZE.y};
        std::vector<SDL_Event> out;
        SDL_Event m{};
        if (type != SDL_FINGERUP) {
            m.type = SDL_MOUSEMOTION;
            m.motion.which = SDL_TOUCH_MOUSEID;
            m.motion.x = int(at.x);
            m.motion.y = int(at.y);
            m.motion.state = SDL_BUTTON_LMASK;
            out.push_back(m);
        }
        if (type != SDL_FINGERMOTION) {
            m = SDL_Event{};
            m.type = type == SDL_FINGERDOWN ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            m.button.which = SDL_TOUCH_MOUSEID;
            m.button.button = SDL_BUTTON_LEFT;
            m.button.x = int(at.x);
            m.button.y = int(at.y);
            out.push_back(m);
        }
        SDL_Event f{};
        f.type = type;
        f.tfinger.touchId = 1;
        f.tfinger.fingerId = 77;
        f.tfinger.x = norm.x;
        f.tfinger.y = norm.y;
        f.tfinger.dx = norm.x - _last.x;
        f.tfinger.dy = norm.y - _last.y;
        _last = norm;
        out.push_back(f);
        return out;
    }
    // Feeds SDL's events through the translator; returns how many reached the game.
    int send(const std::vector<SDL_Event>& events) {
        int delivered = 0;
        for (const SDL_Event& e : events) {
            if (auto ev = translator.translate(e)) {
                world.push_input(*ev);
                ++delivered;
            }
        }
        return delivered;
    }
    Vec2 centre_of(Control* c) {
        c->layout();
        return c->global_rect().center();
    }

    SdlInputTranslator translator{nullptr, World::SCREEN_SIZE};

private:
    Vec2 _last;
};

TEST_F(TouchEventsTest, ATapOnAHudToggleButtonPressesItOnce) {
    start_hud();
    const Vec2 at = centre_of(w().inventory);
    EXPECT_EQ(send(finger(SDL_FINGERDOWN, at)), 1);
    EXPECT_EQ(send(finger(SDL_FINGERUP, at)), 1);
    // Pressed twice, the toggle would have shut the bag it opened.
    EXPECT_EQ(panel_name(), "InventoryPanel");
}

TEST_F(TouchEventsTest, AFingerOnTheStickIsNoMouseClick) {
    start_hud({.waves = false, .trees = false, .frames = 1});
    auto* stick = world.first<Joystick>("joystick");
    send(finger(SDL_FINGERDOWN, {300, 400}));
    send(finger(SDL_FINGERMOTION, {300, 320}));
    EXPECT_EQ(stick->touch_index(), 0);
    EXPECT_LT(stick->center().distance_to({300, 400}), 1e-3f);
    EXPECT_TRUE(world.input().is_action_pressed("move_up"));
    // The left button holds "attack": a finger that counted as it would attack as well.
    EXPECT_FALSE(world.input().is_action_pressed("attack"));
    send(finger(SDL_FINGERUP, {300, 320}));
    EXPECT_FALSE(stick->is_active());
    EXPECT_FALSE(world.input().is_action_pressed("move_up"));
}

TEST_F(TouchEventsTest, TheAttackButtonIsTakenByTheFingerAlone) {
    start_hud({.waves = false, .trees = false, .frames = 1});
    auto* button = main_node()->find_child_of_type<AttackButton>();
    send(finger(SDL_FINGERDOWN, button->center()));
    EXPECT_EQ(button->touch_index(), 0);
    EXPECT_TRUE(world.input().is_action_pressed("attack"));
    send(finger(SDL_FINGERUP, button->center()));
    EXPECT_FALSE(button->is_held());
    EXPECT_FALSE(world.input().is_action_pressed("attack"));
}

}  // namespace
}  // namespace eh::game::testing
