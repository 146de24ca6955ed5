// Emberhold: the game executable. It takes no command line; for developers,
// $EMBERHOLD_STAGE_FIGHT=N starts in a staged fight of N enemies (no waves, god mode),
// $EMBERHOLD_FRAME_STATS=1 prints frame times once a second and $EMBERHOLD_PRINT_ASSET_ROOT=1
// prints the art folder the game would use and exits (see the README).

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "game/hud/hud.h"
#include "game/playfield/main.h"
#include "game/playfield/staged_fight.h"
#include "game/records/settings.h"
#include "platform/app.h"
#include "platform/paths.h"

namespace {

// The enemy count asked for by $EMBERHOLD_STAGE_FIGHT; 0 when unset or not a count.
int staged_enemies() {
    const char* env = std::getenv("EMBERHOLD_STAGE_FIGHT");
    if (!env || !*env) return 0;
    char* end = nullptr;
    const long n = std::strtol(env, &end, 10);
    if (*end != '\0' || n < 1 || n > 100000) {
        std::cerr << "emberhold: EMBERHOLD_STAGE_FIGHT wants a count from 1 to 100000, not \"" << env
                  << "\"\n";
        return 0;
    }
    return int(n);
}

// Lets an installed tree be checked without a display: exits 0 only when the folder is there.
int print_asset_root() {
    const std::filesystem::path root = eh::find_asset_root();
    std::cout << root.string() << "\n";
    std::error_code ec;
    return std::filesystem::is_directory(root, ec) ? 0 : 1;
}

}  // namespace

int main(int, char**) {
    if (const char* env = std::getenv("EMBERHOLD_PRINT_ASSET_ROOT");
        env && *env && std::strcmp(env, "0") != 0)
        return print_asset_root();
    const int enemies = staged_enemies();
    eh::game::PlayfieldOptions options{.data_dir = eh::user_data_dir()};
    // Read once for the whole program: every playfield built from these options shares it.
    options.settings = std::make_shared<eh::game::Settings>(options.data_dir);
    if (enemies > 0) options.waves = false;
    // The app runs while any playfield does; the switches find it when they are used.
    options.desktop = {
        .is_fullscreen = [] { return eh::App::current() && eh::App::current()->is_fullscreen(); },
        .toggle_fullscreen =
            [] {
                if (eh::App* app = eh::App::current()) app->toggle_fullscreen();
            },
        .quit =
            [] {
                if (eh::App* app = eh::App::current()) app->request_quit();
            },
    };
    eh::App::StartHook stage;
    if (enemies > 0)
        stage = [enemies](eh::World& world) {
            if (!eh::game::stage_fight(world, enemies))
                std::cerr << "emberhold: no playfield to stage a fight on\n";
        };
    return eh::run_app([options] { return eh::game::make_playfield(options); }, std::move(stage),
                       eh::game::pause_on_focus_loss);
}
