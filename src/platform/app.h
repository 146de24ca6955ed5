#pragma once
// The desktop application: window, renderer, event loop and the world it runs.

#include <functional>
#include <memory>
#include <string>

#include "engine/world.h"

struct SDL_Window;

namespace eh {

class App {
public:
    using RootFactory = std::function<std::unique_ptr<Node>()>;
    // Runs once the first root is in the world (developer set-ups such as a staged fight).
    using StartHook = std::function<void(World&)>;
    // Runs when the window loses focus, after the held inputs are let go.
    using FocusLostHook = std::function<void(World&)>;
    static constexpr int WINDOW_WIDTH = 1280;
    static constexpr int WINDOW_HEIGHT = 720;
    // Frames longer than this (a stall, a debugger stop) are stepped as this long.
    static constexpr double MAX_FRAME_TIME = 0.25;

    explicit App(RootFactory make_root = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The running app, if any (set while run() is active).
    static App* current();

    void set_root_factory(RootFactory make_root) { _make_root = std::move(make_root); }
    void set_start_hook(StartHook hook) { _on_start = std::move(hook); }
    void set_focus_lost_hook(FocusLostHook hook) { _on_focus_lost = std::move(hook); }
    // Opens the window and runs until it is closed; 0 on a normal exit.
    int run();

    // Takes effect between frames: the whole tree is destroyed and a fresh root is built.
    void request_restart() { _restart = true; }
    // A callable for game code that must not know about the app.
    std::function<void()> restart_hook() {
        return [this] { request_restart(); };
    }
    void request_quit() { _quit = true; }
    // F11 and the game's own switch; false and nothing without a window.
    bool is_fullscreen() const;
    void toggle_fullscreen();

    World& world() { return _world; }

private:
    // The generated icon, for the window's title bar and the task bar; without it the window
    // keeps the system's, and standard error says so once.
    void _set_window_icon();

    RootFactory _make_root;
    StartHook _on_start;
    FocusLostHook _on_focus_lost;
    World _world;
    SDL_Window* _window = nullptr;
    bool _restart = false;
    bool _quit = false;
};

// Runs the game with a root built by `make_root` (also used for restarts); `on_start` runs once
// the first root is in the world, `on_focus_lost` whenever the window loses focus.
int run_app(std::function<std::unique_ptr<Node>()> make_root, App::StartHook on_start = {},
            App::FocusLostHook on_focus_lost = {});

// Frame-time statistics for developers: with $EMBERHOLD_FRAME_STATS set (not "0"), the app prints
// one line a second to stderr: frames in that second, mean and longest frame (start to start)
// and the mean work of a frame (its step and draw, before presenting, which may wait for vsync).
class FrameStats {
public:
    // Called at the start of every frame with the time since the last, and the work it took.
    // Returns a line to print once a second has been gathered, else an empty string.
    std::string add(double frame_seconds, double work_seconds);

private:
    double _elapsed = 0, _longest = 0, _work = 0;
    int _frames = 0;
};

}  // namespace eh
