#pragma once
// The on-screen movement stick. A finger (or the left mouse button) put down in the left half of
// the screen becomes its centre; dragging away presses the move actions the arrow keys press, so
// the player needs no touch logic of its own. Whether it is drawn is a user setting, kept by the
// settings unit.

#include <memory>

#include "engine/world.h"
#include "game/records/settings.h"

namespace eh::game {

class Joystick : public ScreenLayer {
public:
    static constexpr float RADIUS = 80.0f;
    static constexpr float KNOB_RADIUS = 32.0f;
    static constexpr Vec2 BASE_CENTER{210, 360};
    // Fraction of the travel below which an axis presses nothing.
    static constexpr float DEAD_ZONE = 0.3f;
    static constexpr int RING_POINTS = 48;
    static constexpr float RING_WIDTH = 3.0f;
    static constexpr Color RING_COLOR{1, 1, 1, 0.5f};
    static constexpr Color BASE_COLOR{1, 1, 1, 0.08f};
    static constexpr Color KNOB_COLOR{1, 1, 1, 0.6f};
    static constexpr const char* SETTINGS_SECTION = "joystick";
    static constexpr const char* HIDE_VISUAL_KEY = "hide_visual";
    static constexpr SettingKey<bool> HIDE_VISUAL{SETTINGS_SECTION, HIDE_VISUAL_KEY, false};
    // Over the world, under the HUD's widgets.
    static constexpr int LAYER_INDEX = 4;

    // Without settings of the user's, the stick keeps its own for as long as it lives.
    explicit Joystick(std::shared_ptr<Settings> settings = nullptr);

    void _ready() override;
    void _touch_input(const InputEvent& ev) override;
    void draw_layer(Canvas& canvas) override;

    // Lets go as a lifted finger would: the panels call it, since a finger lifted under a panel
    // is never seen here.
    void release_touch();
    // Saved at once by the settings, which keep what they could (see Settings::set); drawn at
    // once, even while the world is paused.
    void set_hide_visual(bool value) { _settings->set(HIDE_VISUAL, value); }
    bool is_hide_visual() const { return _settings->get(HIDE_VISUAL); }

    bool is_active() const { return _active; }
    // The holding finger; -1 when nothing holds the stick and while the mouse does.
    int touch_index() const { return _touch_index; }
    // Knob offset over the radius: length at most 1.
    Vec2 dir() const { return _dir; }
    Vec2 center() const { return _center; }

private:
    enum class Move : uint8_t { Left, Right, Up, Down };
    void _press(Vec2 point, int index);
    void _update(Vec2 point);
    void _reset();
    void _hold(Move m, bool on);

    std::shared_ptr<Settings> _settings;
    bool _active = false;
    int _touch_index = -1;
    Vec2 _dir;
    Vec2 _center = BASE_CENTER;
    // What the stick itself holds: it lets go only of those, so a key held meanwhile keeps its hold.
    bool _held[4] = {};
};

}  // namespace eh::game
