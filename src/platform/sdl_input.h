#pragma once
// Translation of SDL's keys and events into the engine's input events.

#include <SDL.h>

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/input.h"

namespace eh {

// Physical key position; nullopt for keys the game has no name for.
std::optional<Key> key_from_scancode(SDL_Scancode code);
SDL_Scancode scancode_from_key(Key key);
// SDL key or scancode names ("Space", "A", "Tab", "Return", "Escape", "Left", "F11"), case-insensitive.
std::optional<Key> key_from_sdl_name(std::string_view name);

// Standard controller layout; nullopt for inputs the engine has no name for (guide, paddles, touchpad).
std::optional<GamepadButton> gamepad_button_from_sdl(SDL_GameControllerButton button);
std::optional<GamepadAxis> gamepad_axis_from_sdl(SDL_GameControllerAxis axis);

// Turns SDL events into engine events. Pointer positions come out in logical screen
// coordinates: SDL already maps mouse events through SDL_RenderSetLogicalSize, and fingers
// are mapped here so that letterbox bars are accounted for.
class SdlInputTranslator {
public:
    // `logical_size` is the renderer's logical size; normalised finger coordinates are spread
    // over it. `renderer` (may be null) is asked for its scale to convert finger motion.
    explicit SdlInputTranslator(SDL_Renderer* renderer = nullptr, Vec2 logical_size = {1280, 720});

    // Mouse events synthesised from touches are dropped, so a finger is not also a click.
    std::optional<InputEvent> translate(const SDL_Event& ev);

    // Forgets held fingers (focus loss); their indices become free again.
    void reset_touches();

private:
    struct Finger {
        SDL_FingerID id = 0;
        bool active = false;
    };
    static constexpr int MAX_FINGERS = 10;

    Vec2 _finger_position(float nx, float ny) const;
    int _finger_index(SDL_FingerID id, bool allocate);

    SDL_Renderer* _renderer;
    Vec2 _logical_size;
    Vec2 _mouse;
    bool _mouse_known = false;
    std::array<Finger, MAX_FINGERS> _fingers{};
};

// Opens game controllers as they are plugged in; SDL reports the ones present at start the same
// way. Without a controller subsystem or a device, it quietly does nothing.
class SdlGamepads {
public:
    SdlGamepads();
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // Device added or removed; for a pad of ours that went away, its id, so that what it held can
    // be let go.
    std::optional<int32_t> handle_device_event(const SDL_Event& ev);
    std::size_t open_count() const { return _open.size(); }

private:
    bool _ready = false;
    std::vector<SDL_GameController*> _open;
};

}  // namespace eh
