#include "game/touch/joystick.h"

#include <iostream>
#include <system_error>
#include <variant>

#include "engine/canvas.h"
#include "engine/config_file.h"

namespace eh::game {

namespace {

constexpr const char* MOVE_ACTIONS[] = {"move_left", "move_right", "move_up", "move_down"};

enum class Reading : uint8_t { None, Press, Release, Move };

struct PointerEvent {
    Reading reading = Reading::None;
    Vec2 point;
    int index = -1;  // the mouse's
};

PointerEvent read_pointer(const InputEvent& ev) {
    if (auto* t = std::get_if<TouchEvent>(&ev))
        return {t->pressed ? Reading::Press : Reading::Release, t->position, t->index};
    if (auto* d = std::get_if<DragEvent>(&ev)) return {Reading::Move, d->position, d->index};
    if (auto* b = std::get_if<MouseButtonEvent>(&ev); b && b->button == MouseButton::Left)
        return {b->pressed ? Reading::Press : Reading::Release, b->position, -1};
    if (auto* m = std::get_if<MouseMotionEvent>(&ev)) return {Reading::Move, m->position, -1};
    return {};
}

enum class FileState : uint8_t {
    Missing,
    Usable,
    // Present but not read whole: writing it back would lose what could not be read.
    Refused,
};

// The settings file as it stands now. A file is refused when it is not a regular file, cannot be
// opened or read, is over the store's size limit, or has any line the store could not parse (the
// store has said why on standard error).
FileState read_settings(const std::filesystem::path& path, ConfigFile& store) {
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(path, ec);
    if (st.type() == std::filesystem::file_type::not_found) return FileState::Missing;
    if (ec) {
        std::cerr << "settings: cannot look at " << path << ": " << ec.message() << "\n";
        return FileState::Refused;
    }
    if (!store.load(path) || store.skipped_lines() > 0) return FileState::Refused;
    return FileState::Usable;
}

const char* shown_or_hidden(bool hidden) {
    return hidden ? "hidden" : "shown";
}

}  // namespace

Joystick::Joystick(std::filesystem::path data_dir) : ScreenLayer("Joystick"), _data_dir(std::move(data_dir)) {
    set_layer_index(LAYER_INDEX);
    set_pause_mode(PauseMode::WhenRunning);
    set_wants_touch_input(true);
}

void Joystick::_ready() {
    add_to_group("joystick");
    _load_setting();
}

std::filesystem::path Joystick::settings_path() const {
    return _data_dir.empty() ? std::filesystem::path() : _data_dir / SETTINGS_PATH;
}

void Joystick::_load_setting() {
    _hide_visual = false;
    if (_data_dir.empty()) return;
    ConfigFile store;
    switch (read_settings(settings_path(), store)) {
        case FileState::Missing:
            break;
        case FileState::Usable:
            // Only the words true and false count; any other value reads as the default.
            _hide_visual = store.get_bool(SETTINGS_SECTION, HIDE_VISUAL_KEY, false);
            break;
        case FileState::Refused:
            _file_refused = true;
            break;
    }
}

void Joystick::set_hide_visual(bool value) {
    _hide_visual = value;
    if (_data_dir.empty()) return;
    const std::filesystem::path path = settings_path();
    if (!_file_refused) {
        // Read again: whatever else the file holds now is written back with it.
        ConfigFile store;
        const FileState state = read_settings(path, store);
        if (state == FileState::Refused) {
            _file_refused = true;
        } else {
            const bool kept =
                state == FileState::Usable && store.get_bool(SETTINGS_SECTION, HIDE_VISUAL_KEY, false);
            store.set(SETTINGS_SECTION, HIDE_VISUAL_KEY, value);
            if (store.save(path)) return;
            // Nothing was stored: show what the next start will read.
            _hide_visual = kept;
            std::cerr << "settings: the stick could not be kept " << shown_or_hidden(value) << "; it stays "
                      << shown_or_hidden(kept) << "\n";
            return;
        }
    }
    if (!_refusal_reported) {
        _refusal_reported = true;
        std::cerr << "settings: " << path
                  << " could not be read whole, so it is left as it is; the stick stays "
                  << shown_or_hidden(value) << " for this run only\n";
    }
}

void Joystick::_touch_input(const InputEvent& ev) {
    const PointerEvent p = read_pointer(ev);
    if (p.reading == Reading::Press && _touch_index == -1 && p.point.x < World::SCREEN_SIZE.x * 0.5f) {
        _press(p.point, p.index);
    } else if (p.reading == Reading::Move && _active && p.index == _touch_index) {
        _update(p.point);
    } else if (p.reading == Reading::Release && _active && p.index == _touch_index) {
        _reset();
    }
}

void Joystick::_press(Vec2 point, int index) {
    _touch_index = index;
    _active = true;
    _center = point;
    _update(point);
}

void Joystick::_update(Vec2 point) {
    Vec2 offset = point - _center;
    if (offset.length() > RADIUS) offset = offset.normalized() * RADIUS;
    _dir = offset / RADIUS;
    _hold(Move::Left, _dir.x < -DEAD_ZONE);
    _hold(Move::Right, _dir.x > DEAD_ZONE);
    _hold(Move::Up, _dir.y < -DEAD_ZONE);
    _hold(Move::Down, _dir.y > DEAD_ZONE);
}

void Joystick::_hold(Move m, bool on) {
    const auto i = static_cast<size_t>(m);
    Input& in = world()->input();
    if (on) {
        // Pressed again on every update: something else may have let go of it meanwhile.
        in.action_press(MOVE_ACTIONS[i]);
        _held[i] = true;
    } else if (_held[i]) {
        in.action_release(MOVE_ACTIONS[i]);
        _held[i] = false;
    }
}

void Joystick::_reset() {
    _active = false;
    _touch_index = -1;
    _dir = Vec2{};
    _center = BASE_CENTER;
    if (!world()) return;
    for (Move m : {Move::Left, Move::Right, Move::Up, Move::Down}) _hold(m, false);
}

void Joystick::release_touch() {
    _reset();
}

void Joystick::draw_layer(Canvas& canvas) {
    if (_hide_visual) return;
    canvas.draw_circle_outline(_center, RADIUS, RING_COLOR, RING_WIDTH, RING_POINTS);
    canvas.draw_circle(_center, RADIUS, BASE_COLOR, RING_POINTS);
    canvas.draw_circle(_center + _dir * RADIUS, KNOB_RADIUS, KNOB_COLOR, RING_POINTS);
}

}  // namespace eh::game
