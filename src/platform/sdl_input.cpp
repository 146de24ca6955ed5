/*
 * Maps SDL key, mouse, touch and controller input onto the engine's own enums and event types. The
 * translator takes one SDL event at a time and gives back one engine event, or nothing when the
 * engine has no counterpart or the event is a synthesised duplicate. It keeps state between calls:
 * the last mouse position, used for wheel events and relative motion, and a slot per held finger,
 * so a finger down has to be seen before its motion or release counts. The gamepad class
 * separately owns the open controller handles, and the instance id it returns on removal is the
 * same kind of id that button and axis events carry.
 */
#include "platform/sdl_input.h"

#include <algorithm>
#include <string>

namespace eh {

namespace {

// Read in both directions, and the first match wins, so order matters where a key appears twice:
// Enter is listed with the main Return key first and the keypad key last.
struct KeyPair {
    SDL_Scancode code;
    Key key;
};

// Letters and digits are contiguous in both enums; the rest is listed.
constexpr KeyPair OTHER_KEYS[] = {
    {SDL_SCANCODE_SPACE, Key::Space},
    {SDL_SCANCODE_RETURN, Key::Enter},
    {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_TAB, Key::Tab},
    {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_DELETE, Key::Delete},
    {SDL_SCANCODE_INSERT, Key::Insert},
    {SDL_SCANCODE_HOME, Key::Home},
    {SDL_SCANCODE_END, Key::End},
    {SDL_SCANCODE_PAGEUP, Key::PageUp},
    {SDL_SCANCODE_PAGEDOWN, Key::PageDown},
    {SDL_SCANCODE_LEFT, Key::Left},
    {SDL_SCANCODE_RIGHT, Key::Right},
    {SDL_SCANCODE_UP, Key::Up},
    {SDL_SCANCODE_DOWN, Key::Down},
    {SDL_SCANCODE_LSHIFT, Key::LeftShift},
    {SDL_SCANCODE_RSHIFT, Key::RightShift},
    {SDL_SCANCODE_LCTRL, Key::LeftCtrl},
    {SDL_SCANCODE_RCTRL, Key::RightCtrl},
    {SDL_SCANCODE_LALT, Key::LeftAlt},
    {SDL_SCANCODE_RALT, Key::RightAlt},
    {SDL_SCANCODE_MINUS, Key::Minus},
    {SDL_SCANCODE_EQUALS, Key::Equals},
    {SDL_SCANCODE_LEFTBRACKET, Key::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, Key::RightBracket},
    {SDL_SCANCODE_BACKSLASH, Key::Backslash},
    {SDL_SCANCODE_SEMICOLON, Key::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, Key::Apostrophe},
    {SDL_SCANCODE_GRAVE, Key::Grave},
    {SDL_SCANCODE_COMMA, Key::Comma},
    {SDL_SCANCODE_PERIOD, Key::Period},
    {SDL_SCANCODE_SLASH, Key::Slash},
    {SDL_SCANCODE_KP_ENTER, Key::Enter},
};

struct PadButtonPair {
    SDL_GameControllerButton sdl;
    GamepadButton button;
};

constexpr PadButtonPair PAD_BUTTONS[] = {
    {SDL_CONTROLLER_BUTTON_A, GamepadButton::A},
    {SDL_CONTROLLER_BUTTON_B, GamepadButton::B},
    {SDL_CONTROLLER_BUTTON_X, GamepadButton::X},
    {SDL_CONTROLLER_BUTTON_Y, GamepadButton::Y},
    {SDL_CONTROLLER_BUTTON_BACK, GamepadButton::Back},
    {SDL_CONTROLLER_BUTTON_START, GamepadButton::Start},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, GamepadButton::LeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, GamepadButton::RightStick},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, GamepadButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, GamepadButton::RightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, GamepadButton::DPadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, GamepadButton::DPadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, GamepadButton::DPadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GamepadButton::DPadRight},
};

struct PadAxisPair {
    SDL_GameControllerAxis sdl;
    GamepadAxis axis;
};

constexpr PadAxisPair PAD_AXES[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, GamepadAxis::LeftX},
    {SDL_CONTROLLER_AXIS_LEFTY, GamepadAxis::LeftY},
    {SDL_CONTROLLER_AXIS_RIGHTX, GamepadAxis::RightX},
    {SDL_CONTROLLER_AXIS_RIGHTY, GamepadAxis::RightY},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, GamepadAxis::TriggerLeft},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, GamepadAxis::TriggerRight},
};

// Sticks run -32768..32767 and triggers 0..32767; both come out with 1 at full deflection.
float axis_value(Sint16 raw) {
    // The negative side has one step more than the positive: -32768 / 32767 is just below -1, and
    // the clamp brings it back to exactly -1.
    return std::clamp(float(raw) / float(SDL_JOYSTICK_AXIS_MAX), -1.0f, 1.0f);
}

// Scoped enums don't convert to int by themselves; the range arithmetic below needs the number.
template <class E>
constexpr int ord(E e) {
    return static_cast<int>(e);
}

}  // namespace

std::optional<Key> key_from_scancode(SDL_Scancode code) {
    // Offset from the start of the run: SDL_SCANCODE_C is A + 2, so it gives Key::A + 2.
    // Reordering the letters, Num1 to Num9 or F1 to F12 in Key would break these casts without a
    // compile error.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<Key>(ord(Key::A) + (code - SDL_SCANCODE_A));
    // SDL orders the digit row 1..9, 0.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(ord(Key::Num1) + (code - SDL_SCANCODE_1));
    if (code == SDL_SCANCODE_0) return Key::Num0;
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<Key>(ord(Key::F1) + (code - SDL_SCANCODE_F1));
    for (const KeyPair& p : OTHER_KEYS)
        if (p.code == code) return p.key;
    return std::nullopt;
}

// Inverse of key_from_scancode except for keypad Enter, which comes back as the main Return key
// because that pair is found first.
SDL_Scancode scancode_from_key(Key key) {
    const int k = ord(key);
    if (k >= ord(Key::A) && k <= ord(Key::Z))
        return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (k - ord(Key::A)));
    // Zero is matched by itself because its scancode follows 9 instead of preceding 1, so the
    // offset from Num1 can't reach it.
    if (key == Key::Num0) return SDL_SCANCODE_0;
    if (k >= ord(Key::Num1) && k <= ord(Key::Num9))
        return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (k - ord(Key::Num1)));
    if (k >= ord(Key::F1) && k <= ord(Key::F12))
        return static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (k - ord(Key::F1)));
    for (const KeyPair& p : OTHER_KEYS)
        if (p.key == key) return p.code;
    return SDL_SCANCODE_UNKNOWN;
}

std::optional<Key> key_from_sdl_name(std::string_view name) {
    if (name.empty()) return std::nullopt;
    // A string_view need not end in a null character, which SDL's name lookups require.
    const std::string n(name);
    SDL_Scancode code = SDL_GetScancodeFromName(n.c_str());
    if (code == SDL_SCANCODE_UNKNOWN) {
        // Key names of the current layout ("Enter" is not a scancode name, "Return" is).
        const SDL_Keycode kc = SDL_GetKeyFromName(n.c_str());
        if (kc != SDLK_UNKNOWN) code = SDL_GetScancodeFromKey(kc);
    }
    // Reached with an unknown code only after both SDL lookups have failed; just these two
    // spellings are accepted here.
    if (code == SDL_SCANCODE_UNKNOWN && (n == "Enter" || n == "enter")) code = SDL_SCANCODE_RETURN;
    // A code that is still unknown lies in no range and no table entry, so it ends as nullopt.
    return key_from_scancode(code);
}

std::optional<GamepadButton> gamepad_button_from_sdl(SDL_GameControllerButton button) {
    for (const PadButtonPair& p : PAD_BUTTONS)
        if (p.sdl == button) return p.button;
    return std::nullopt;
}

std::optional<GamepadAxis> gamepad_axis_from_sdl(SDL_GameControllerAxis axis) {
    for (const PadAxisPair& p : PAD_AXES)
        if (p.sdl == axis) return p.axis;
    return std::nullopt;
}

// The renderer is only borrowed and has to stay valid while events are translated.
SdlInputTranslator::SdlInputTranslator(SDL_Renderer* renderer, Vec2 logical_size)
    : _renderer(renderer), _logical_size(logical_size) {}

// A finger still on the screen afterwards has no slot, so its motion and release are dropped until
// it touches down again.
void SdlInputTranslator::reset_touches() {
    _fingers = {};
}

Vec2 SdlInputTranslator::_finger_position(float nx, float ny) const {
    // With a logical size set, SDL's renderer rescales finger coordinates to the letterboxed
    // viewport (clamping touches on the bars to its edges), so they map straight onto it.
    return {nx * _logical_size.x, ny * _logical_size.y};
}

// Gives a finger a small stable index for as long as it is held. With allocate set, an unknown
// finger takes the lowest free slot; the result is -1 when all ten are taken or when an unknown
// finger may not be added.
int SdlInputTranslator::_finger_index(SDL_FingerID id, bool allocate) {
    // The active test is needed because a released slot keeps its old id. Searching before
    // allocating also means a repeated down for a held finger reuses its slot.
    for (int i = 0; i < MAX_FINGERS; ++i)
        if (_fingers[i].active && _fingers[i].id == id) return i;
    if (!allocate) return -1;
    for (int i = 0; i < MAX_FINGERS; ++i)
        if (!_fingers[i].active) {
            _fingers[i] = {id, true};
            return i;
        }
    return -1;
}

std::optional<InputEvent> SdlInputTranslator::translate(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            auto key = key_from_scancode(ev.key.keysym.scancode);
            if (!key) return std::nullopt;
            return KeyEvent{*key, ev.type == SDL_KEYDOWN, ev.key.repeat != 0};
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Leaving before _mouse is written also keeps touches from moving the remembered mouse
            // position.
            if (ev.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            MouseButton b;
            switch (ev.button.button) {
                case SDL_BUTTON_LEFT:
                    b = MouseButton::Left;
                    break;
                case SDL_BUTTON_MIDDLE:
                    b = MouseButton::Middle;
                    break;
                case SDL_BUTTON_RIGHT:
                    b = MouseButton::Right;
                    break;
                default:
                    return std::nullopt;
            }
            _mouse = Vec2(float(ev.button.x), float(ev.button.y));
            _mouse_known = true;
            return MouseButtonEvent{b, ev.type == SDL_MOUSEBUTTONDOWN, _mouse};
        }
        case SDL_MOUSEMOTION: {
            if (ev.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            const Vec2 pos(float(ev.motion.x), float(ev.motion.y));
            // SDL truncates the relative motion when it scales it; the position difference is exact.
            const Vec2 rel = _mouse_known ? pos - _mouse : Vec2(float(ev.motion.xrel), float(ev.motion.yrel));
            // Stored only after the difference was taken; earlier, the relative motion would
            // always be zero.
            _mouse = pos;
            _mouse_known = true;
            return MouseMotionEvent{pos, rel, (ev.motion.state & SDL_BUTTON_LMASK) != 0};
        }
        case SDL_MOUSEWHEEL: {
            if (ev.wheel.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            float dy = ev.wheel.preciseY;
            // Flipped devices report the opposite sign, so this gives one direction convention for
            // both.
            if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
            // Purely horizontal scrolling ends here.
            if (dy == 0.0f) return std::nullopt;
            // The wheel event is placed at the last position seen in a button or motion event.
            return WheelEvent{_mouse, dy};
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            // The reverse case of the mouse check: touches synthesised from the mouse are dropped,
            // so a click is not also a finger.
            if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
            const bool down = ev.type == SDL_FINGERDOWN;
            // Only a down may claim a slot; the release of an unknown finger gives -1 and is
            // ignored.
            const int index = _finger_index(ev.tfinger.fingerId, down);
            if (index < 0) return std::nullopt;
            // The slot is free for the next finger from here on, while this event still reports
            // the index it had.
            if (!down) _fingers[index].active = false;
            return TouchEvent{index, down, _finger_position(ev.tfinger.x, ev.tfinger.y)};
        }
        case SDL_FINGERMOTION: {
            if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
            const int index = _finger_index(ev.tfinger.fingerId, false);
            if (index < 0) return std::nullopt;
            // dx/dy are not rescaled by SDL; derive them from the letterboxed viewport's size.
            Vec2 rel(ev.tfinger.dx * _logical_size.x, ev.tfinger.dy * _logical_size.y);
            // With a 1280x720 logical size in a 1600x720 output the scale is 1, so dx = 0.1 gives
            // 160 logical units, where the fallback above would give 128. The fallback stays in
            // use without a renderer, when the size query fails, or when a scale is not positive,
            // which also avoids dividing by zero.
            if (_renderer) {
                float sx = 1, sy = 1;
                int ow = 0, oh = 0;
                SDL_RenderGetScale(_renderer, &sx, &sy);
                // Normalised window units -> output pixels -> logical units.
                if (SDL_GetRendererOutputSize(_renderer, &ow, &oh) == 0 && sx > 0 && sy > 0)
                    rel = Vec2(ev.tfinger.dx * float(ow) / sx, ev.tfinger.dy * float(oh) / sy);
            }
            return DragEvent{index, _finger_position(ev.tfinger.x, ev.tfinger.y), rel};
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto button = gamepad_button_from_sdl(static_cast<SDL_GameControllerButton>(ev.cbutton.button));
            if (!button) return std::nullopt;
            return GamepadButtonEvent{ev.cbutton.which, *button, ev.type == SDL_CONTROLLERBUTTONDOWN};
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto axis = gamepad_axis_from_sdl(static_cast<SDL_GameControllerAxis>(ev.caxis.axis));
            if (!axis) return std::nullopt;
            return GamepadAxisEvent{ev.caxis.which, *axis, axis_value(ev.caxis.value)};
        }
        default:
            return std::nullopt;
    }
}

SdlGamepads::SdlGamepads() {
    // No controller support is no reason to stop the game: keyboard and mouse still work.
    _ready = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

// Controllers are closed while their subsystem is still up. SDL counts subsystem initialisations,
// so quitting is done only if ours succeeded.
SdlGamepads::~SdlGamepads() {
    for (SDL_GameController* c : _open) SDL_GameControllerClose(c);
    if (_ready) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Returns an id only when a pad opened here is removed; additions and unrelated events give
// nullopt.
std::optional<int32_t> SdlGamepads::handle_device_event(const SDL_Event& ev) {
    if (!_ready) return std::nullopt;
    if (ev.type == SDL_CONTROLLERDEVICEADDED) {
        // `which` is a device index here; a pad already open (reported twice) is opened once.
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(ev.cdevice.which);
        for (SDL_GameController* c : _open)
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) return std::nullopt;
        // A pad that fails to open is not stored, so _open holds no null handles.
        if (SDL_GameController* c = SDL_GameControllerOpen(ev.cdevice.which)) _open.push_back(c);
    } else if (ev.type == SDL_CONTROLLERDEVICEREMOVED) {
        // `which` is the instance id of the pad that went.
        for (auto it = _open.begin(); it != _open.end(); ++it) {
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) != ev.cdevice.which) continue;
            SDL_GameControllerClose(*it);
            // Erasing invalidates the iterator, so the loop must be left right after it.
            _open.erase(it);
            return ev.cdevice.which;
        }
    }
    return std::nullopt;
}

}  // namespace eh
