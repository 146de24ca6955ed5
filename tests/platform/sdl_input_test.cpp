/*
 * Checks how SDL input becomes the engine's own events: key and gamepad names, keyboard, mouse,
 * touch and controllers. Most tests build an SDL_Event by hand and pass it to
 * SdlInputTranslator::translate, which returns an event or nothing. The translator remembers the
 * pointer position and which finger has which index, so the order of calls within a test matters.
 * The two fixtures go through SDL's real event queue instead, one with a virtual gamepad and one
 * with a letterboxed window, and flush it so that tests do not see each other's events.
 */
#include "platform/sdl_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace eh {
namespace {

// Letter case does not matter, and several names may lead to one key, as Return, Enter and Keypad
// Enter do. A name without an engine key gives nullopt, whether it is empty, unknown or a real key
// such as VolumeUp.
TEST(KeyNames, SdlNamesMapToPhysicalKeys) {
    struct Case {
        const char* name;
        std::optional<Key> key;
    };
    const Case cases[] = {
        {"Space", Key::Space},
        {"A", Key::A},
        {"a", Key::A},
        {"Z", Key::Z},
        {"Tab", Key::Tab},
        {"Return", Key::Enter},
        {"Enter", Key::Enter},
        {"Escape", Key::Escape},
        {"Left", Key::Left},
        {"Down", Key::Down},
        {"F1", Key::F1},
        {"F11", Key::F11},
        {"0", Key::Num0},
        {"1", Key::Num1},
        {"9", Key::Num9},
        {"Left Shift", Key::LeftShift},
        {"Backspace", Key::Backspace},
        {"-", Key::Minus},
        {"Keypad Enter", Key::Enter},
        {"", std::nullopt},
        {"NoSuchKey", std::nullopt},
        {"VolumeUp", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(key_from_sdl_name(c.name), c.key) << '"' << c.name << '"';
}

TEST(KeyNames, EveryKeyRoundTripsThroughItsScancode) {
    // Walks the enum by number, leaving out the Unknown and Count markers, so a key added between
    // them without a scancode fails here.
    for (int k = int(Key::Unknown) + 1; k < int(Key::Count); ++k) {
        const Key key = static_cast<Key>(k);
        const SDL_Scancode code = scancode_from_key(key);
        ASSERT_NE(code, SDL_SCANCODE_UNKNOWN) << "key " << k;
        // The way back also shows that no two keys share a scancode, since a scancode can return
        // just one of them.
        EXPECT_EQ(key_from_scancode(code), key) << "key " << k << " scancode " << SDL_GetScancodeName(code);
    }
    EXPECT_EQ(key_from_scancode(SDL_SCANCODE_UNKNOWN), std::nullopt);
    EXPECT_EQ(key_from_scancode(SDL_SCANCODE_AUDIOPLAY), std::nullopt);
}

// Fills in the scancode alone and leaves the key symbol at zero, so the translation has to go by
// the physical key.
SDL_Event key_event(SDL_Scancode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

// A which of 0 stands for an ordinary mouse; tests pass SDL_TOUCH_MOUSEID for events that SDL
// makes out of touches.
SDL_Event button_event(Uint8 button, bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// state is the mask of buttons held during the move. SDL's own relative fields stay zero, so a
// relative motion in the result must come from remembered positions.
SDL_Event motion_event(int x, int y, Uint32 state = 0, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = state;
    e.motion.which = which;
    return e;
}

// SDL gives finger positions and movements as fractions of the window, 0 to 1, not in pixels.
// Touch device 1 is an ordinary one, unlike SDL_MOUSE_TOUCHID.
SDL_Event finger_event(Uint32 type, SDL_FingerID id, float x, float y, float dx = 0, float dy = 0) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.dx = dx;
    e.tfinger.dy = dy;
    return e;
}

TEST(SdlInputTranslator, KeysKeepPressAndEcho) {
    SdlInputTranslator t;
    auto down = t.translate(key_event(SDL_SCANCODE_W, true, true));
    ASSERT_TRUE(down);
    const auto& k = std::get<KeyEvent>(*down);
    EXPECT_EQ(k.key, Key::W);
    EXPECT_TRUE(k.pressed);
    EXPECT_TRUE(k.echo);
    auto up = t.translate(key_event(SDL_SCANCODE_W, false));
    ASSERT_TRUE(up);
    EXPECT_FALSE(std::get<KeyEvent>(*up).pressed);
    // A key the engine has no name for yields no event, rather than one with an unknown key.
    EXPECT_FALSE(t.translate(key_event(SDL_SCANCODE_AUDIOPLAY, true)));
}

// SDL can report one touch both as a finger and as a mouse. Letting both through would make a
// single tap act twice.
TEST(SdlInputTranslator, MouseEventsSynthesisedFromTouchAreDropped) {
    SdlInputTranslator t;
    EXPECT_FALSE(t.translate(button_event(SDL_BUTTON_LEFT, true, 10, 10, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(t.translate(motion_event(10, 10, SDL_BUTTON_LMASK, SDL_TOUCH_MOUSEID)));
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.which = SDL_TOUCH_MOUSEID;
    // The wheel does turn, so the event can only be dropped because of its source.
    wheel.wheel.preciseY = 1;
    EXPECT_FALSE(t.translate(wheel));
    // A touch faked from the mouse is not a second pointer either.
    SDL_Event fake = finger_event(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    fake.tfinger.touchId = SDL_MOUSE_TOUCHID;
    EXPECT_FALSE(t.translate(fake));
}

TEST(SdlInputTranslator, MouseButtonsMotionAndWheel) {
    SdlInputTranslator t;
    auto press = t.translate(button_event(SDL_BUTTON_RIGHT, true, 100, 50));
    ASSERT_TRUE(press);
    const auto& b = std::get<MouseButtonEvent>(*press);
    EXPECT_EQ(b.button, MouseButton::Right);
    EXPECT_TRUE(b.pressed);
    EXPECT_EQ(b.position, Vec2(100, 50));
    // The side button has no engine counterpart. Its position of (0, 0) must not be remembered
    // either, or the relative motion below would come out wrong.
    EXPECT_FALSE(t.translate(button_event(SDL_BUTTON_X1, true, 0, 0)));

    auto move = t.translate(motion_event(130, 40, SDL_BUTTON_LMASK));
    ASSERT_TRUE(move);
    const auto& m = std::get<MouseMotionEvent>(*move);
    EXPECT_EQ(m.position, Vec2(130, 40));
    // Measured from the press at (100, 50): 130 - 100 = 30 and 40 - 50 = -10.
    EXPECT_EQ(m.relative, Vec2(30, -10));
    EXPECT_TRUE(m.left_held);

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 2;
    // A flipped wheel reports the opposite sign, so 2 has to come out as -2.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    auto w = t.translate(wheel);
    ASSERT_TRUE(w);
    EXPECT_FLOAT_EQ(std::get<WheelEvent>(*w).delta, -2.0f);
    // The wheel event was given no position; this one is left over from the last motion.
    EXPECT_EQ(std::get<WheelEvent>(*w).position, Vec2(130, 40));
}

TEST(SdlInputTranslator, FingersGetSmallReusableIndices) {
    // Without a renderer the fractions are scaled by the given size: 0.25 * 1280 = 320 and 0.5 *
    // 720 = 360.
    SdlInputTranslator t(nullptr, {1280, 720});
    // SDL's finger ids can be any number; the engine sees small indices handed out in order of
    // touching.
    auto a = t.translate(finger_event(SDL_FINGERDOWN, 9001, 0.25f, 0.5f));
    auto b = t.translate(finger_event(SDL_FINGERDOWN, 42, 0.75f, 0.5f));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(std::get<TouchEvent>(*a).index, 0);
    EXPECT_EQ(std::get<TouchEvent>(*b).index, 1);
    EXPECT_EQ(std::get<TouchEvent>(*a).position, Vec2(320, 360));

    auto drag = t.translate(finger_event(SDL_FINGERMOTION, 42, 0.8f, 0.5f, 0.05f, 0));
    ASSERT_TRUE(drag);
    EXPECT_EQ(std::get<DragEvent>(*drag).index, 1);
    // 0.05 of 1280 is 64; the tolerance is there because 0.05 has no exact float.
    EXPECT_NEAR(std::get<DragEvent>(*drag).relative.x, 64.0f, 1e-3f);

    auto up = t.translate(finger_event(SDL_FINGERUP, 9001, 0.25f, 0.5f));
    ASSERT_TRUE(up);
    // The lift still carries the finger's index, which is given up only afterwards.
    EXPECT_EQ(std::get<TouchEvent>(*up).index, 0);
    EXPECT_FALSE(std::get<TouchEvent>(*up).pressed);
    // The freed index goes to the next finger; a finger never pressed does not drag or lift.
    auto c = t.translate(finger_event(SDL_FINGERDOWN, 7, 0.1f, 0.1f));
    ASSERT_TRUE(c);
    // Finger 42 is still down and keeps index 1, so the new finger gets the lowest free one.
    EXPECT_EQ(std::get<TouchEvent>(*c).index, 0);
    EXPECT_FALSE(t.translate(finger_event(SDL_FINGERMOTION, 12345, 0.5f, 0.5f)));
    EXPECT_FALSE(t.translate(finger_event(SDL_FINGERUP, 12345, 0.5f, 0.5f)));
}

TEST(GamepadNames, StandardLayoutMapsOneToOne) {
    std::vector<GamepadButton> buttons;
    // The range holds 15 SDL buttons, and 14 remain without the guide button.
    for (int b = SDL_CONTROLLER_BUTTON_A; b <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT; ++b) {
        if (b == SDL_CONTROLLER_BUTTON_GUIDE) continue;
        auto got = gamepad_button_from_sdl(static_cast<SDL_GameControllerButton>(b));
        ASSERT_TRUE(got) << SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b));
        buttons.push_back(*got);
    }
    std::sort(buttons.begin(), buttons.end());
    // unique finds equal neighbours only, hence the sort. With no duplicates and as many results
    // as the engine has buttons, the mapping is one to one and leaves no engine button out.
    EXPECT_EQ(std::unique(buttons.begin(), buttons.end()), buttons.end());
    EXPECT_EQ(buttons.size(), size_t(GamepadButton::Count));
    EXPECT_EQ(gamepad_button_from_sdl(SDL_CONTROLLER_BUTTON_A), GamepadButton::A);
    EXPECT_EQ(gamepad_button_from_sdl(SDL_CONTROLLER_BUTTON_BACK), GamepadButton::Back);
    EXPECT_EQ(gamepad_button_from_sdl(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), GamepadButton::LeftShoulder);
    EXPECT_EQ(gamepad_button_from_sdl(SDL_CONTROLLER_BUTTON_DPAD_DOWN), GamepadButton::DPadDown);
    // The guide button belongs to the system (it opens overlays), so the game has no name for it.
    EXPECT_EQ(gamepad_button_from_sdl(SDL_CONTROLLER_BUTTON_GUIDE), std::nullopt);
    EXPECT_EQ(gamepad_button_from_sdl(SDL_CONTROLLER_BUTTON_MISC1), std::nullopt);
    EXPECT_EQ(gamepad_button_from_sdl(SDL_CONTROLLER_BUTTON_PADDLE1), std::nullopt);
    EXPECT_EQ(gamepad_button_from_sdl(SDL_CONTROLLER_BUTTON_INVALID), std::nullopt);

    EXPECT_EQ(gamepad_axis_from_sdl(SDL_CONTROLLER_AXIS_LEFTX), GamepadAxis::LeftX);
    EXPECT_EQ(gamepad_axis_from_sdl(SDL_CONTROLLER_AXIS_LEFTY), GamepadAxis::LeftY);
    EXPECT_EQ(gamepad_axis_from_sdl(SDL_CONTROLLER_AXIS_RIGHTX), GamepadAxis::RightX);
    EXPECT_EQ(gamepad_axis_from_sdl(SDL_CONTROLLER_AXIS_RIGHTY), GamepadAxis::RightY);
    EXPECT_EQ(gamepad_axis_from_sdl(SDL_CONTROLLER_AXIS_TRIGGERLEFT), GamepadAxis::TriggerLeft);
    EXPECT_EQ(gamepad_axis_from_sdl(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), GamepadAxis::TriggerRight);
    EXPECT_EQ(gamepad_axis_from_sdl(SDL_CONTROLLER_AXIS_INVALID), std::nullopt);
    EXPECT_EQ(gamepad_axis_from_sdl(SDL_CONTROLLER_AXIS_MAX), std::nullopt);
}

// which is the joystick's instance id, and it comes out as the event's device.
SDL_Event pad_button_event(Uint8 button, bool down, SDL_JoystickID which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = which;
    e.cbutton.button = button;
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

SDL_Event pad_axis_event(Uint8 axis, Sint16 value, SDL_JoystickID which = 0) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = which;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

TEST(SdlInputTranslator, ControllerButtonsKeepPadAndPress) {
    SdlInputTranslator t;
    auto down = t.translate(pad_button_event(SDL_CONTROLLER_BUTTON_Y, true, 3));
    ASSERT_TRUE(down);
    const auto& b = std::get<GamepadButtonEvent>(*down);
    EXPECT_EQ(b.device, 3);
    EXPECT_EQ(b.button, GamepadButton::Y);
    EXPECT_TRUE(b.pressed);
    auto up = t.translate(pad_button_event(SDL_CONTROLLER_BUTTON_Y, false, 3));
    ASSERT_TRUE(up);
    EXPECT_FALSE(std::get<GamepadButtonEvent>(*up).pressed);
    // Some controllers have this button, but the engine has no name for it, so the press is
    // dropped.
    EXPECT_FALSE(t.translate(pad_button_event(SDL_CONTROLLER_BUTTON_TOUCHPAD, true)));
}

TEST(SdlInputTranslator, ControllerAxesComeOutFromMinusOneToOne) {
    struct Case {
        Uint8 axis;
        Sint16 raw;
        GamepadAxis expect_axis;
        float value;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 0, GamepadAxis::LeftX, 0.0f},
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, GamepadAxis::LeftX, 1.0f},
        {SDL_CONTROLLER_AXIS_LEFTY, -32768, GamepadAxis::LeftY, -1.0f},  // one step more than +1
        {SDL_CONTROLLER_AXIS_RIGHTY, -16384, GamepadAxis::RightY, -0.5f},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, GamepadAxis::TriggerRight, 1.0f},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 8192, GamepadAxis::TriggerLeft, 0.25f},
    };
    SdlInputTranslator t;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.axis) + " " + std::to_string(c.raw));
        auto ev = t.translate(pad_axis_event(c.axis, c.raw, 7));
        ASSERT_TRUE(ev);
        const auto& a = std::get<GamepadAxisEvent>(*ev);
        EXPECT_EQ(a.device, 7);
        EXPECT_EQ(a.axis, c.expect_axis);
        // The raw range is uneven, -32768 to 32767, so a quarter is not exact: 8192 / 32767 is
        // 0.250008.
        EXPECT_NEAR(a.value, c.value, 1e-4f);
    }
    // AXIS_MAX is the number of axes and not an axis itself.
    EXPECT_FALSE(t.translate(pad_axis_event(SDL_CONTROLLER_AXIS_MAX, 100)));
}

// A virtual pad stands in for a real one: plugging, pressing and unplugging go through SDL.
class VirtualPadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Lets joystick events arrive although the test has no focused window. The hint is set
        // before the pads object is created.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        pads.emplace();
        // Where SDL cannot start its controller support the tests are skipped instead of failed.
        // TearDown still runs then, so it has to cope with no pad attached.
        if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER))
            GTEST_SKIP() << "no controller subsystem: " << SDL_GetError();
        handle_device_events();  // pads already plugged in are not ours to count
        baseline = pads->open_count();
    }
    void TearDown() override {
        // Unplugs a pad that a test left attached, for instance after a failed assertion, while
        // the pads object still exists.
        if (device_index >= 0) SDL_JoystickDetachVirtual(device_index);
        pads.reset();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // Feeds device events to the pads; returns what the translator made of the other events.
    std::vector<InputEvent> handle_device_events() {
        std::vector<InputEvent> out;
        // Makes SDL look at the devices now and queue what changed; a virtual pad's new state
        // becomes events this way.
        SDL_GameControllerUpdate();
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            if (ev.type == SDL_CONTROLLERDEVICEADDED || ev.type == SDL_CONTROLLERDEVICEREMOVED) {
                // An id comes back when an opened pad has gone; the test later uses it to release
                // what that pad held.
                if (auto id = pads->handle_device_event(ev)) removed.push_back(*id);
            } else if (auto t = translator.translate(ev)) {
                out.push_back(*t);
            }
        }
        return out;
    }
    // Plugs in a virtual pad and returns its device index, or a negative number on failure. It has
    // as many axes and buttons as the standard layout up to the D-pad, so the tests can set them
    // by controller number.
    int attach() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
        desc.name = "test pad";
        return SDL_JoystickAttachVirtualEx(&desc);
    }
    std::optional<SdlGamepads> pads;
    SdlInputTranslator translator;
    std::vector<int32_t> removed;
    // Pads open before the test's own; counts are compared with this, so a real controller on the
    // machine does no harm.
    size_t baseline = 0;
    // -1 means that no virtual pad is attached and TearDown has nothing to detach.
    int device_index = -1;
};

TEST_F(VirtualPadTest, PluggedPadIsOpenedAndItsButtonsArrive) {
    device_index = attach();
    ASSERT_GE(device_index, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(device_index));
    // A device index is just a place in the current list, while the instance id stays with the
    // pad. Later events and the removal use the id, so it is fetched while the pad is attached.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
    // This round opens the pad. It must come before the lookup below, because SDL finds a joystick
    // by instance id only once it is open.
    handle_device_events();
    ASSERT_EQ(pads->open_count(), baseline + 1);
    SDL_Joystick* joy = SDL_JoystickFromInstanceID(id);
    ASSERT_TRUE(joy);

    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    Input in;
    in.add_action("attack");
    in.action_add_binding("attack", Binding::of(GamepadButton::A));
    in.add_action("move_left");
    // The -1 binds the left half of the axis, so the raw -32768 above counts as full strength.
    in.action_add_binding("move_left", Binding::of(GamepadAxis::LeftX, -1));
    for (const InputEvent& ev : handle_device_events()) in.handle_event(ev);
    EXPECT_TRUE(in.is_action_pressed("attack"));
    EXPECT_FLOAT_EQ(in.get_action_strength("move_left"), 1.0f);

    // Unplugged mid-press: the pad is closed and named, so what it held can be let go.
    ASSERT_EQ(SDL_JoystickDetachVirtual(device_index), 0) << SDL_GetError();
    // Already detached, so TearDown must not do it again.
    device_index = -1;
    for (const InputEvent& ev : handle_device_events()) in.handle_event(ev);
    EXPECT_EQ(pads->open_count(), baseline);
    ASSERT_EQ(removed, std::vector<int32_t>{id});
    // Lets go of whatever this device still held, both the button and the stick.
    in.release_device(removed.front());
    EXPECT_FALSE(in.is_action_pressed("attack"));
    EXPECT_FALSE(in.is_action_pressed("move_left"));
}

TEST_F(VirtualPadTest, DeviceEventsForNoPadChangeNothing) {
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    // For an added pad this number is a device index, while for a removed one, below, it is an
    // instance id.
    added.cdevice.which = 999;  // no such device index
    EXPECT_EQ(pads->handle_device_event(added), std::nullopt);
    SDL_Event gone{};
    gone.type = SDL_CONTROLLERDEVICEREMOVED;
    gone.cdevice.which = 12345;  // never opened
    EXPECT_EQ(pads->handle_device_event(gone), std::nullopt);
    EXPECT_EQ(pads->open_count(), baseline);
}

// A window wider than 16:9 gets bars left and right; pointers must land in logical space.
class LetterboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The dummy driver lets the window exist without a screen.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // A 1280 x 720 picture fits this window at scale 1, which leaves (1600 - 1280) / 2 = 160
        // pixels of bar on either side.
        window = SDL_CreateWindow("letterbox", 0, 0, 1600, 720, 0);
        ASSERT_TRUE(window) << SDL_GetError();
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_TRUE(renderer) << SDL_GetError();
        SDL_RenderSetLogicalSize(renderer, 1280, 720);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        // TearDown also runs when SetUp stopped halfway, so either pointer may be null. The
        // renderer goes before the window it draws to.
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Through SDL's queue, so its renderer's event watch rewrites the event as it would a real one.
    std::optional<InputEvent> roundtrip(SDL_Event e, SdlInputTranslator& t) {
        SDL_PushEvent(&e);
        SDL_Event out;
        std::optional<InputEvent> result;
        // Empties the queue but translates events of the pushed type alone, as the window may have
        // queued others. If none comes back, the result stays empty.
        while (SDL_PollEvent(&out))
            if (out.type == e.type) result = t.translate(out);
        return result;
    }
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
};

TEST_F(LetterboxTest, FingerAndMouseLandInLogicalCoordinates) {
    SdlInputTranslator t(renderer, {1280, 720});
    // Window x 960 of 1600 is 800 pixels into the 1280-wide viewport that starts at 160.
    auto finger = roundtrip(finger_event(SDL_FINGERDOWN, 5, 960.0f / 1600.0f, 0.25f), t);
    ASSERT_TRUE(finger);
    EXPECT_NEAR(std::get<TouchEvent>(*finger).position.x, 800.0f, 0.5f);
    EXPECT_NEAR(std::get<TouchEvent>(*finger).position.y, 180.0f, 0.5f);
    // On the bar: clamped to the edge.
    auto bar = roundtrip(finger_event(SDL_FINGERDOWN, 6, 0.02f, 0.5f), t);
    ASSERT_TRUE(bar);
    EXPECT_NEAR(std::get<TouchEvent>(*bar).position.x, 0.0f, 0.5f);

    SDL_Event m = motion_event(960, 360);
    // SDL's renderer adjusts mouse events for its own window only, so the event has to name that
    // window.
    m.motion.windowID = SDL_GetWindowID(window);
    auto motion = roundtrip(m, t);
    ASSERT_TRUE(motion);
    // 960 - 160 = 800, the same place as the finger above.
    EXPECT_NEAR(std::get<MouseMotionEvent>(*motion).position.x, 800.0f, 0.5f);
}

}  // namespace
}  // namespace eh
