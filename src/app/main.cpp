// Emberhold: the game executable. It takes no command line.

#include "game/main.h"
#include "platform/app.h"
#include "platform/paths.h"

int main(int, char**) {
    return eh::run_app([] { return eh::game::make_playfield({.data_dir = eh::user_data_dir()}); });
}
