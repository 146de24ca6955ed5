/*
 * Turns scripted touches, mouse actions and wheel turns into SDL events and returns what the
 * platform's translator makes of them. The constructor builds a hidden window, a software renderer
 * and finally the translator, which therefore exists only if every earlier step worked. Each
 * public input call maps its logical point onto the window, pushes its events onto SDL's queue and
 * drains that queue before returning, so the result holds that call's events in order. Fingers
 * down, the finger that doubles as a mouse and the held mouse buttons persist between calls.
 */
#include "touch_screen.h"

#include <algorithm>

#include "engine/world.h"

namespace eh::playtest {

TouchScreen::TouchScreen() {
    // Offscreen whatever the caller's display; a driver chosen in the environment is overridden.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        _error = std::string("no video: ") + SDL_GetError();
        return;
    }
    // Noted apart from the window, so that the destructor shuts video down even when a later step
    // here fails.
    _video = true;
    _window = SDL_CreateWindow("emberhold-playtest", 0, 0, WINDOW_WIDTH, WINDOW_HEIGHT, SDL_WINDOW_HIDDEN);
    if (!_window) {
        _error = std::string("no window: ") + SDL_GetError();
        return;
    }
    _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    if (!_renderer) {
        _error = std::string("no renderer: ") + SDL_GetError();
        return;
    }
    // As the game's window does: SDL letterboxes the logical screen and maps touches onto it.
    SDL_RenderSetLogicalSize(_renderer, int(World::SCREEN_SIZE.x), int(World::SCREEN_SIZE.y));
    _translator.emplace(_renderer, World::SCREEN_SIZE);
    // Events queued during setup would otherwise come out in the first call's drain.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// Undoes the constructor in reverse, skipping whatever a failed setup never made.
TouchScreen::~TouchScreen() {
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
    if (_video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The smaller ratio fits the whole picture in the window, and the space left over is split evenly
// into bars. For 1280 x 720 in 2400 x 1080 the scale is min(1.875, 1.5) = 1.5 and the side bars
// are 240 pixels, so logical (0, 0) gives (0.1, 0) and (640, 360) gives (0.5, 0.5).
Vec2 TouchScreen::normalised(Vec2 logical) const {
    const Vec2 window{float(WINDOW_WIDTH), float(WINDOW_HEIGHT)};
    const float scale = std::min(window.x / World::SCREEN_SIZE.x, window.y / World::SCREEN_SIZE.y);
    const Vec2 bars = (window - World::SCREEN_SIZE * scale) * 0.5f;
    const Vec2 pixel = bars + logical * scale;
    return {pixel.x / window.x, pixel.y / window.y};
}

void TouchScreen::_push(SDL_Event ev) {
    // Pushing runs the renderer's event watch, which rewrites the event as it would a real one.
    SDL_PushEvent(&ev);
}

// Marked as made from a touch with the left button; mouse() and wheel() overwrite those fields for
// a real mouse.
SDL_Event TouchScreen::_mouse_event(Uint32 type, Vec2 norm) const {
    // Whole window pixels, as SDL makes them from a finger.
    const int x = std::clamp(int(norm.x * float(WINDOW_WIDTH)), 0, WINDOW_WIDTH - 1);
    // A point on the bottom edge gives 1080, one past the last row, and is pulled back to 1079.
    const int y = std::clamp(int(norm.y * float(WINDOW_HEIGHT)), 0, WINDOW_HEIGHT - 1);
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = SDL_GetWindowID(_window);
        e.motion.which = SDL_TOUCH_MOUSEID;
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.windowID = SDL_GetWindowID(_window);
        e.button.which = SDL_TOUCH_MOUSEID;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

std::vector<InputEvent> TouchScreen::touch(Touch what, int64_t finger, Vec2 logical) {
    std::vector<InputEvent> out;
    if (!_translator) return out;
    const Vec2 norm = normalised(logical);
    // One comparison refuses both a press of a finger already down and a lift or drag of one that
    // is not, so the lookups in _down below find an entry.
    if ((what == Touch::Down) == is_down(finger)) return out;

    SDL_Event f{};
    f.tfinger.touchId = TOUCH_ID;
    f.tfinger.fingerId = finger;
    f.tfinger.x = norm.x;
    f.tfinger.y = norm.y;
    f.tfinger.pressure = what == Touch::Up ? 0.0f : 1.0f;
    f.tfinger.windowID = SDL_GetWindowID(_window);
    // SDL sends the mouse events it makes of the first finger before the finger's own event.
    switch (what) {
        case Touch::Down:
            // The role is free once its finger lifts, even with others still down: after 1 down, 2
            // down, 1 up, a press of 3 takes it and 2 never does.
            if (!_mouse_finger) {
                _mouse_finger = finger;
                _push(_mouse_event(SDL_MOUSEMOTION, norm));
                _push(_mouse_event(SDL_MOUSEBUTTONDOWN, norm));
            }
            f.type = SDL_FINGERDOWN;
            _down[finger] = norm;
            break;
        case Touch::Drag:
            if (_mouse_finger == finger) _push(_mouse_event(SDL_MOUSEMOTION, norm));
            f.type = SDL_FINGERMOTION;
            // Movement since the last position, so it must be worked out before _down is updated.
            // A drag from logical x 640 to 768 gives 0.58 - 0.5 = 0.08.
            f.tfinger.dx = norm.x - _down[finger].x;
            f.tfinger.dy = norm.y - _down[finger].y;
            _down[finger] = norm;
            break;
        case Touch::Up:
            if (_mouse_finger == finger) {
                _push(_mouse_event(SDL_MOUSEBUTTONUP, norm));
                _mouse_finger.reset();
            }
            f.type = SDL_FINGERUP;
            _down.erase(finger);
            break;
    }
    _push(f);
    return _drain();
}

std::vector<InputEvent> TouchScreen::_drain() {
    std::vector<InputEvent> out;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        // The dummy window's own events (shown, focus) are no input.
        if (ev.type == SDL_WINDOWEVENT) continue;
        // An event the translator has no input for adds nothing, so the result can be shorter than
        // what was pushed.
        if (auto t = _translator->translate(ev)) out.push_back(*t);
    }
    return out;
}

std::vector<InputEvent> TouchScreen::mouse(Mouse what, Vec2 logical, bool right) {
    if (!_translator) return {};
    const Vec2 norm = normalised(logical);
    const Uint8 button = right ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
    // The pointer goes there first, as a hand moves the mouse before it presses.
    SDL_Event motion = _mouse_event(SDL_MOUSEMOTION, norm);
    motion.motion.which = 0;
    // The buttons held before this call: a press joins the mask only after its leading motion is
    // pushed.
    motion.motion.state = _mouse_buttons;
    _push(motion);
    if (what != Mouse::Drag) {
        SDL_Event e = _mouse_event(what == Mouse::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, norm);
        e.button.which = 0;
        e.button.button = button;
        // One bit for each button: left is 1 and right is 4, so both held make 5, and releasing
        // the left leaves 4.
        if (what == Mouse::Down)
            _mouse_buttons |= SDL_BUTTON(button);
        else
            _mouse_buttons &= ~SDL_BUTTON(button);
        _push(e);
    }
    return _drain();
}

std::vector<InputEvent> TouchScreen::wheel(Vec2 logical, float notches) {
    if (!_translator) return {};
    SDL_Event motion = _mouse_event(SDL_MOUSEMOTION, normalised(logical));
    motion.motion.which = 0;
    motion.motion.state = _mouse_buttons;
    _push(motion);
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = SDL_GetWindowID(_window);
    e.wheel.which = 0;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    // The whole-number field drops the fraction, so 2.75 notches give 2 here while preciseY keeps
    // 2.75.
    e.wheel.y = int(notches);
    e.wheel.preciseY = notches;
    _push(e);
    return _drain();
}

}  // namespace eh::playtest
