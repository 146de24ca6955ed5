// The composed playfield: what stands in it before Main starts.

#include <memory>

#include "engine/sprite.h"
#include "game/hud/hud.h"
#include "game/playfield/main.h"
#include "game/records/settings.h"
#include "game/touch/attack_button.h"
#include "game/touch/joystick.h"
#include "game/world/camp.h"
#include "game/world/player.h"

namespace eh::game {

std::unique_ptr<Node> make_real_hud() {
    return std::make_unique<Hud>();
}

// Builds the tree in the order its parts are added and hands it over unstarted. The defaults are
// filled in before Main is made, so Main and the joystick work from the same settings object.
std::unique_ptr<Main> make_playfield(PlayfieldOptions options) {
    // Only an unset factory gets the real HUD. A factory that returns null is respected below and
    // leaves the playfield without one.
    if (!options.make_hud) options.make_hud = make_real_hud;
    if (!options.settings) options.settings = std::make_shared<Settings>(options.data_dir);
    auto main = std::make_unique<Main>(options);
    auto background = std::make_unique<Sprite>("assets/background.png", "Background");
    background->set_centered(false);
    // Far below zero, so that it draws behind what stands on it.
    background->set_z_index(-100);
    main->_keep_across_worlds(main->add(std::move(background)));
    auto camp = std::make_unique<Camp>();
    camp->set_position(Main::CAMP_START);
    // Unlike the other parts, the camp is not handed to _keep_across_worlds.
    main->add(std::move(camp));
    auto player = std::make_unique<Player>();
    player->set_position(Main::PLAYER_START);
    main->_keep_across_worlds(main->add(std::move(player)));
    // After the player: the HUD finds it when it starts.
    if (std::unique_ptr<Node> hud = options.make_hud()) main->_keep_across_worlds(main->add(std::move(hud)));
    main->_keep_across_worlds(main->add(std::make_unique<Joystick>(options.settings)));
    main->_keep_across_worlds(main->add(std::make_unique<AttackButton>()));
    return main;
}

}  // namespace eh::game
