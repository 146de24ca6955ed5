#pragma once
// The desktop application: window, renderer, event loop and the world it runs.

#include <functional>
#include <memory>

#include "engine/world.h"

struct SDL_Window;

namespace eh {

class App {
public:
    using RootFactory = std::function<std::unique_ptr<Node>()>;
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
    // Opens the window and runs until it is closed; 0 on a normal exit.
    int run();

    // Takes effect between frames: the whole tree is destroyed and a fresh root is built.
    void request_restart() { _restart = true; }
    // A callable for game code that must not know about the app.
    std::function<void()> restart_hook() {
        return [this] { request_restart(); };
    }
    void request_quit() { _quit = true; }

    World& world() { return _world; }

private:
    void _toggle_fullscreen();

    RootFactory _make_root;
    World _world;
    SDL_Window* _window = nullptr;
    bool _restart = false;
    bool _quit = false;
};

// Runs the game with a root built by `make_root` (also used for restarts).
int run_app(std::function<std::unique_ptr<Node>()> make_root);

}  // namespace eh
