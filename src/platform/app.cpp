/*
 * Opens one SDL window with a renderer and drives a World inside it until a quit arrives. Each
 * pass of the loop empties the event queue into the world's input, steps the world by the measured
 * time, draws it through the canvas, presents, and only then carries out a restart asked for along
 * the way. SDL has to start before anything else here, and teardown runs backwards: nodes, canvas,
 * renderer, window, SDL. A small statistics helper sums frame times for an optional report on
 * stderr.
 */
#include "platform/app.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "platform/paths.h"
#include "platform/sdl_canvas.h"
#include "platform/sdl_input.h"
#include "platform/text.h"

namespace eh {

namespace {

// Points at the App whose run() is active. It is set once window and renderer exist and cleared
// when the loop has ended, so it is null before and after.
App* g_current = nullptr;

// Without vsync the loop would spin; this keeps it near 60 frames a second.
constexpr double FALLBACK_FRAME_TIME = 1.0 / 60.0;
// Some renderers claim vsync yet present at once (software, headless GL): this many frames in a row
// shorter than QUICK_FRAME_TIME mean nothing is pacing us.
constexpr double QUICK_FRAME_TIME = 0.002;
constexpr int QUICK_FRAMES_FOR_PACING = 30;

}  // namespace

// Sums frames until at least one second has gathered, then formats the sums and starts again from
// zero. Four frames of 0.3 s reach 1.2 s on the fourth call, which reports 3.3 fps and a mean of
// 300 ms; the first three calls return an empty string.
std::string FrameStats::add(double frame_seconds, double work_seconds) {
    _elapsed += frame_seconds;
    _longest = std::max(_longest, frame_seconds);
    _work += work_seconds;
    ++_frames;
    if (_elapsed < 1.0) return {};
    char line[160];
    std::snprintf(
        line, sizeof line, "emberhold: %.1f fps, frame mean %.2f ms, max %.2f ms, work mean %.2f ms",
        double(_frames) / _elapsed, 1000.0 * _elapsed / _frames, 1000.0 * _longest, 1000.0 * _work / _frames);
    *this = {};
    return line;
}

App::App(RootFactory make_root) : _make_root(std::move(make_root)) {}

App::~App() {
    // Another App may have become the current one since, so only its own entry is cleared.
    if (g_current == this) g_current = nullptr;
}

App* App::current() {
    return g_current;
}

bool App::is_fullscreen() const {
    // SDL's desktop-fullscreen flag is made of several bits and includes the plain fullscreen bit,
    // so the whole mask is compared; a non-zero test would also accept exclusive fullscreen.
    return _window &&
           (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void App::_set_window_icon() {
    const std::filesystem::path file = find_asset_root() / "icon" / "emberhold_64.png";
    SDL_Surface* icon = IMG_Load(file.string().c_str());
    if (!icon) {
        std::cerr << "emberhold: no window icon (" << file.string() << ": " << IMG_GetError() << ")\n";
        return;
    }
    SDL_SetWindowIcon(_window, icon);
    // SDL keeps its own copy of the icon, so the surface can go at once.
    SDL_FreeSurface(icon);
}

void App::toggle_fullscreen() {
    if (!_window) return;
    if (SDL_SetWindowFullscreen(_window, is_fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        std::cerr << "emberhold: cannot switch fullscreen: " << SDL_GetError() << "\n";
}

int App::run() {
    if (!_make_root) {
        std::cerr << "emberhold: nothing to run\n";
        return 1;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::cerr << "emberhold: cannot start SDL: " << SDL_GetError() << "\n";
        return 1;
    }
    // Pixel art: any texture SDL scales on its own stays sharp too.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // Keeps a fullscreen window on screen when another window takes the focus.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");

    _window = SDL_CreateWindow("Emberhold", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, WINDOW_WIDTH,
                               WINDOW_HEIGHT, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) {
        std::cerr << "emberhold: cannot open a window: " << SDL_GetError() << "\n";
        SDL_Quit();
        return 1;
    }
    _set_window_icon();
    SDL_Renderer* renderer =
        SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
        std::cerr << "emberhold: no accelerated renderer (" << SDL_GetError() << "), drawing in software\n";
        // The second attempt asks for no vsync, so the loop below will normally have to pace
        // itself.
        renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        std::cerr << "emberhold: cannot create a renderer: " << SDL_GetError() << "\n";
        SDL_DestroyWindow(_window);
        _window = nullptr;
        SDL_Quit();
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    // Read back from the renderer, because asking for vsync does not mean it was granted.
    const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    const char* stats_env = std::getenv("EMBERHOLD_FRAME_STATS");
    const bool print_stats = stats_env && *stats_env && std::strcmp(stats_env, "0") != 0;
    if (print_stats)
        std::cerr << "emberhold: renderer " << info.name << (vsync ? ", vsync" : ", no vsync") << "\n";
    // Drawing coordinates stay 1280 x 720 whatever the window's size; SDL scales and letterboxes
    // them.
    SDL_RenderSetLogicalSize(renderer, WINDOW_WIDTH, WINDOW_HEIGHT);

    g_current = this;
    _world.assets().set_root(find_asset_root());
    // The text measurer and the canvas share one font library, so text is laid out with the same
    // fonts it is drawn with.
    auto fonts = FontLibrary::shared();
    _world.set_text_measurer(std::make_shared<TtfTextMeasurer>(fonts));
    {
        // Canvas, input translator and pads live in this inner block so that they are destroyed
        // before the renderer and before SDL shuts down.
        SdlCanvas canvas(renderer, _world.assets(), fonts);
        SdlInputTranslator input(renderer, World::SCREEN_SIZE);
        SdlGamepads pads;
        _world.set_root(_make_root());
        if (_on_start) _on_start(_world);
        FrameStats stats;

        const double freq = double(SDL_GetPerformanceFrequency());
        Uint64 last = SDL_GetPerformanceCounter();
        _quit = false;
        bool pace = !vsync;
        int quick_frames = 0;
        while (!_quit) {
            SDL_Event ev;
            while (SDL_PollEvent(&ev)) {
                if (ev.type == SDL_QUIT) {
                    _quit = true;
                    // The rest of the queue is still read, but the check after this loop leaves
                    // before another step or draw.
                    continue;
                }
                if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // Keys released while another window has focus never reach us.
                    _world.input().release_all();
                    input.reset_touches();
                    if (_on_focus_lost) _on_focus_lost(_world);
                    continue;
                }
                if (ev.type == SDL_CONTROLLERDEVICEADDED || ev.type == SDL_CONTROLLERDEVICEREMOVED) {
                    // An unplugged pad may never send the releases of what it held.
                    if (auto gone = pads.handle_device_event(ev)) _world.input().release_device(*gone);
                    continue;
                }
                if ((ev.type == SDL_KEYDOWN || ev.type == SDL_KEYUP) &&
                    ev.key.keysym.scancode == SDL_SCANCODE_F11) {
                    // Holding F11 sends repeated key-downs; only the first one toggles. Press and
                    // release both stop here and never reach the world.
                    if (ev.type == SDL_KEYDOWN && !ev.key.repeat) toggle_fullscreen();
                    continue;
                }
                if (auto translated = input.translate(ev)) _world.push_input(*translated);
            }
            if (_quit) break;

            const Uint64 now = SDL_GetPerformanceCounter();
            const double since_last = double(now - last) / freq;
            // A stall of 2 s is stepped as 0.25 s, while the statistics still receive the full 2 s
            // from since_last.
            const double dt = std::clamp(since_last, 0.0, MAX_FRAME_TIME);
            last = now;
            _world.step(dt);

            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderSetClipRect(renderer, nullptr);
            SDL_RenderClear(renderer);
            canvas.begin_frame();
            _world.draw(canvas);
            // Taken before presenting, so that the reported work leaves out the wait for vsync.
            const Uint64 drawn = SDL_GetPerformanceCounter();
            SDL_RenderPresent(renderer);

            // Done after step and draw have returned, so a node that asks for a restart is not
            // destroyed while its own code is running. The start hook is not run again.
            if (_restart) {
                _restart = false;
                _world.clear();
                _world.set_root(_make_root());
            }
            const double spent = double(SDL_GetPerformanceCounter() - now) / freq;
            if (print_stats)
                if (std::string line = stats.add(since_last, double(drawn - now) / freq); !line.empty())
                    std::cerr << line << std::endl;
            // One slow frame sets the count back to zero, but once pacing is on it stays on for
            // the rest of the run.
            if (!pace) {
                quick_frames = spent < QUICK_FRAME_TIME ? quick_frames + 1 : 0;
                pace = quick_frames >= QUICK_FRAMES_FOR_PACING;
            }
            // A minimized window may not wait for vsync, so it is paced whatever the renderer
            // promised.
            const bool minimized = (SDL_GetWindowFlags(_window) & SDL_WINDOW_MINIMIZED) != 0;
            if ((pace || minimized) && spent < FALLBACK_FRAME_TIME)
                SDL_Delay(Uint32((FALLBACK_FRAME_TIME - spent) * 1000.0));
        }
        // Nodes go before the canvas and renderer they might still refer to.
        _world.clear();
    }
    g_current = nullptr;
    // The renderer belongs to the window and has to go first.
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(_window);
    _window = nullptr;
    SDL_Quit();
    return 0;
}

int run_app(std::function<std::unique_ptr<Node>()> make_root, App::StartHook on_start,
            App::FocusLostHook on_focus_lost) {
    App app(std::move(make_root));
    app.set_start_hook(std::move(on_start));
    app.set_focus_lost_hook(std::move(on_focus_lost));
    return app.run();
}

}  // namespace eh
