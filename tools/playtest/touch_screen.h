#pragma once
// The runner's touch screen: script touches (and mouse presses and drags) become the SDL events a
// real screen would send, through a window of a phone's shape, and come out of the platform's translator as
// the game sees them.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/input.h"
#include "platform/sdl_input.h"

namespace eh::playtest {

class TouchScreen {
public:
    // A landscape phone (20:9): the 16:9 picture stands in the middle with bars left and right.
    static constexpr int WINDOW_WIDTH = 2400;
    static constexpr int WINDOW_HEIGHT = 1080;
    // The touch device SDL would name.
    static constexpr SDL_TouchID TOUCH_ID = 1;

    enum class Touch : uint8_t { Down, Up, Drag };

    TouchScreen();
    ~TouchScreen();
    TouchScreen(const TouchScreen&) = delete;
    TouchScreen& operator=(const TouchScreen&) = delete;

    // Empty when the window could not be made (the reason).
    const std::string& error() const { return _error; }
    bool is_down(int64_t finger) const { return _down.count(finger) > 0; }
    // The events the game gets for one touch at a logical point (1280 x 720), in order. A screen
    // sends no lift or drag of a finger that is not down, nor a second press of one that is: none
    // come out for those.
    std::vector<InputEvent> touch(Touch what, int64_t finger, Vec2 logical);
    // The events the game gets for a real mouse (not one SDL makes of a finger) at a logical
    // point: a press or release of the left or right button, or a motion with the buttons held.
    enum class Mouse : uint8_t { Down, Up, Drag };
    std::vector<InputEvent> mouse(Mouse what, Vec2 logical, bool right);
    // The pointer moved to a logical point and the wheel turned there (up is positive).
    std::vector<InputEvent> wheel(Vec2 logical, float notches);
    bool mouse_held() const { return _mouse_buttons != 0; }
    // Where a logical point lies on the window, in SDL's normalised window coordinates.
    Vec2 normalised(Vec2 logical) const;

private:
    void _push(SDL_Event ev);
    std::vector<InputEvent> _drain();
    SDL_Event _mouse_event(Uint32 type, Vec2 norm) const;

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    bool _video = false;
    std::string _error;
    std::optional<SdlInputTranslator> _translator;
    std::map<int64_t, Vec2> _down;  // normalised positions of the fingers down
    // The finger SDL turns into mouse events too: the first one down while no other is.
    std::optional<int64_t> _mouse_finger;
    // The real mouse's buttons held, as SDL's button mask.
    Uint32 _mouse_buttons = 0;
};

}  // namespace eh::playtest
