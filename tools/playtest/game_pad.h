#pragma once
// The runner's gamepad: a virtual pad that SDL plugs, presses and unplugs as it would a real one,
// so that the game gets the same events through the platform's pads and translator.

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/input.h"
#include "platform/sdl_input.h"

namespace eh::playtest {

class GamePad {
public:
    // What SDL sent for one change, as the game's loop hands it on.
    struct Events {
        std::vector<InputEvent> inputs;
        // A pad of ours went away: its id, so that what it held can be let go.
        std::optional<int32_t> removed;
    };

    GamePad();
    ~GamePad();
    GamePad(const GamePad&) = delete;
    GamePad& operator=(const GamePad&) = delete;

    // Empty when there is no controller support (the reason).
    const std::string& error() const { return _error; }
    bool connected() const { return _joystick != nullptr; }

    Events connect();
    Events disconnect();
    Events button(SDL_GameControllerButton button, bool down);
    Events axis(SDL_GameControllerAxis axis, int16_t value);

private:
    Events _pump();

    std::string _error;
    std::optional<SdlGamepads> _pads;
    SdlInputTranslator _translator;
    int _device_index = -1;
    SDL_Joystick* _joystick = nullptr;
};

}  // namespace eh::playtest
