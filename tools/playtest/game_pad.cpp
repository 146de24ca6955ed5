#include "game_pad.h"

namespace eh::playtest {

GamePad::GamePad() {
    // The runner has no focused window; without this SDL holds a pad's events back.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    _pads.emplace();
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        _error = std::string("no controller support: ") + SDL_GetError();
        return;
    }
    // Pads plugged into the machine are not the script's.
    _pump();
}

GamePad::~GamePad() {
    if (_device_index >= 0) SDL_JoystickDetachVirtual(_device_index);
    _pads.reset();
}

GamePad::Events GamePad::connect() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
    desc.name = "emberhold-playtest pad";
    _device_index = SDL_JoystickAttachVirtualEx(&desc);
    if (_device_index < 0) {
        _error = std::string("cannot plug a virtual pad: ") + SDL_GetError();
        return {};
    }
    Events out = _pump();
    // The pads opened it on its arrival; its handle is theirs.
    _joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(_device_index));
    if (!_joystick) _error = "the virtual pad was not opened";
    return out;
}

GamePad::Events GamePad::disconnect() {
    if (_device_index >= 0) SDL_JoystickDetachVirtual(_device_index);
    _device_index = -1;
    _joystick = nullptr;
    return _pump();
}

GamePad::Events GamePad::button(SDL_GameControllerButton button, bool down) {
    if (_joystick) SDL_JoystickSetVirtualButton(_joystick, button, down ? SDL_PRESSED : SDL_RELEASED);
    return _pump();
}

GamePad::Events GamePad::axis(SDL_GameControllerAxis axis, int16_t value) {
    if (_joystick) SDL_JoystickSetVirtualAxis(_joystick, axis, value);
    return _pump();
}

GamePad::Events GamePad::_pump() {
    Events out;
    SDL_GameControllerUpdate();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        // As the game's loop does: the pads take plugging and unplugging, the translator the rest.
        if (ev.type == SDL_CONTROLLERDEVICEADDED || ev.type == SDL_CONTROLLERDEVICEREMOVED) {
            if (auto gone = _pads->handle_device_event(ev)) out.removed = gone;
        } else if (ev.type != SDL_WINDOWEVENT) {
            if (auto t = _translator.translate(ev)) out.inputs.push_back(*t);
        }
    }
    return out;
}

}  // namespace eh::playtest
