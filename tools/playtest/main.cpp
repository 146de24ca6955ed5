// emberhold-playtest: runs the real game offscreen under a script, for acceptance runs.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>

#include "bot.h"
#include "dump.h"
#include "engine/random.h"
#include "game/hud/hud.h"
#include "game/playfield/main.h"
#include "game/world/camp.h"
#include "game/world/enemy.h"
#include "game/world/loot.h"
#include "game/world/main_weapon_drop.h"
#include "game/world/player.h"
#include "game/world/resource_pickup.h"
#include "game_pad.h"
#include "output.h"
#include "platform/offscreen.h"
#include "platform/paths.h"
#include "platform/sdl_input.h"
#include "platform/text.h"
#include "script.h"
#include "touch_screen.h"

namespace {

using namespace eh;

constexpr double FRAME = 1.0 / 60.0;

struct Options {
    std::filesystem::path script;
    std::optional<uint64_t> seed;
    std::filesystem::path data_dir;
    std::filesystem::path out_dir = ".";
};

int usage(const char* msg) {
    std::fprintf(stderr, "emberhold-playtest: %s\n", msg);
    std::fprintf(stderr, "usage: emberhold-playtest --script FILE [--seed N] [--data-dir DIR] [--out DIR]\n");
    return 2;
}

class Runner {
public:
    Runner(Options opt) : _opt(std::move(opt)) {}

    int run(const playtest::Script& script) {
        _world.assets().set_root(find_asset_root());
        _world.set_text_measurer(std::make_shared<TtfTextMeasurer>());
        // "退出游戏" ends the script as `quit` does; there is no window to switch.
        _world.set_root(
            game::make_playfield({.data_dir = _opt.data_dir, .desktop = {.quit = [this] { _quit = true; }}}));
        _root = _world.root();
        for (const playtest::Command& c : script.commands) {
            std::optional<std::string> err = _execute(c);
            // A command acts between frames; the display shows what it changed at once, as it
            // would at the end of a frame.
            if (auto* hud = _world.first<game::Hud>("hud")) hud->_follow_status();
            if (_quit) break;
            if (err) {
                std::fprintf(stderr, "%s:%d: %s\n", _opt.script.c_str(), c.line, err->c_str());
                return 2;
            }
        }
        // The game's messages are part of what a run is checked by.
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::fprintf(stderr, "emberhold-playtest: cannot write standard output\n");
            return 2;
        }
        return 0;
    }

private:
    std::filesystem::path _out(const std::string& p) const {
        std::filesystem::path path(p);
        return path.is_absolute() ? path : _opt.out_dir / path;
    }

    void _frames(long long n) {
        for (long long i = 0; i < n; ++i) {
            if (_bot) _bot_player.steer(_world);
            if (!_world.paused()) ++_frames_unpaused;
            _world.step(FRAME);
            _notice_restart();
            _notice_victory();
            for (const std::string& g : _world.group_names())
                _peaks[g] = std::max(_peaks[g], _world.group_count(g));
            // The waves' cap holds at home; the other world's packs come all at once and above it.
            auto* main = _world.first<game::Main>("main");
            if (main && !main->is_in_other_world())
                _peak_home_enemies = std::max(_peak_home_enemies, _world.group_count("enemies"));
        }
    }

    // A restart swaps in a new playfield at the end of a frame. The new root is made while the
    // old one still lives, so its address tells them apart.
    void _notice_restart() {
        if (_world.root() == _root) return;
        _root = _world.root();
        if (!dynamic_cast<const game::Main*>(_root)) return;
        ++_restarts;
        _bot_player.reset();
        // God mode is the script's setting for the whole run, not one character's.
        if (auto* player = _world.first<game::Player>("player")) player->god_mode = _god;
    }

    // The first frame after which the run's last level stood won, with what it took to get there.
    void _notice_victory() {
        if (!_victory.is_null()) return;
        auto* main = _world.first<game::Main>("main");
        if (!main || !main->wave_state().victory_shown) return;
        auto* camp = _world.first<game::Camp>("camp");
        const playtest::Bot::Chores& work = _bot_player.chores();
        _victory = {{"frame", _world.frame()},
                    {"restarts", _restarts},
                    {"camp_health", camp ? nlohmann::json(camp->health) : nlohmann::json(nullptr)},
                    {"camp_level", camp ? nlohmann::json(camp->level) : nlohmann::json(nullptr)},
                    {"towers", _world.group_count("towers")},
                    {"repairs", work.repairs}};
    }

    std::optional<std::string> _grant(const std::vector<std::string>& a) {
        auto* player = _world.first<game::Player>("player");
        if (!player) return "there is no player";
        game::PlayerStatus& status = player->status();
        long long n = 0;
        if (a[0] == "gem") {
            std::string why;
            std::optional<game::Gem> gem = _gem(a[1], a[2], why);
            if (!gem) return why;
            if (!status.add_gem(*gem)) return "the gem bag is full";
            return std::nullopt;
        }
        if (a[0] == "weapon" || a[0] == "spare") {
            if (a[1] == "none") {
                status.edit([](game::PlayerStatus::Fields& f) { f.equipped_main.reset(); });
            } else {
                std::string why;
                std::optional<game::MainWeapon> made = _weapon({a.begin() + 1, a.end()}, why);
                if (!made) return why;
                game::MainWeapon& w = *made;
                // A spare goes to the bag as a dropped weapon would.
                if (a[0] == "spare") {
                    if (!status.add_main_weapon(w)) return "the bag is full";
                    return std::nullopt;
                }
                status.edit([&w](game::PlayerStatus::Fields& f) { f.equipped_main = std::move(w); });
                // A dark weapon in hand has its sockets, as one taken from the bag does.
                status._ensure_sockets();
            }
            status._recalculate_stats();
            return std::nullopt;
        }
        if (a[0] == "item") {
            std::string why;
            std::optional<game::EquipmentItem> item = _item(a[1], a[2], {a.begin() + 3, a.end()}, false, why);
            if (!item) return why;
            // Auto-sell may take it, as it takes a pickup; else a full bag has no room for it.
            if (!status.add_to_inventory(*item)) return "the bag is full";
            return std::nullopt;
        }
        playtest::parse_int(a[1], n);
        int64_t held = a[0] == "gold" ? status.gold() : a[0] == "wood" ? status.wood() : status.xp();
        long long most = a[0] == "xp" ? playtest::MAX_XP_GRANT : playtest::MAX_AMOUNT;
        // The parser bounds n, so the test itself cannot overflow.
        if (held > most - n)
            return "grant " + a[0] + " " + std::to_string(n) + " with " + std::to_string(held) +
                   " already held goes over the limit of " + std::to_string(most);
        if (a[0] == "gold") status.add_gold(n);
        if (a[0] == "wood") status.add_wood(n);
        if (a[0] == "xp") status.gain_exp(n);
        return std::nullopt;
    }

    // The gem of a club or bow effect; none, and why, for an unknown effect or a dark weapon's own.
    static std::optional<game::Gem> _gem(const std::string& kind, const std::string& id, std::string& why) {
        if (!game::find_main_base(kind, id)) {
            why = playtest::echoed(id) + " is no " + kind + " effect";
            return std::nullopt;
        }
        game::Gem gem = game::make_gem(kind, id);
        // make_gem gives the empty record for an effect no gem may carry, and add_gem refuses it.
        if (gem.base_id.empty()) {
            why = playtest::echoed(id) + " is a dark weapon's own effect, no gem's";
            return std::nullopt;
        }
        return gem;
    }

    // "club"|"bow" [EFFECT ...] as the merchant names such a weapon, or "dark" ID from the table.
    static std::optional<game::MainWeapon> _weapon(const std::vector<std::string>& a, std::string& why) {
        if (a[0] == "dark") {
            std::optional<game::MainWeapon> dark = game::make_dark_weapon(a[1]);
            if (!dark) why = playtest::echoed(a[1]) + " is no dark weapon id";
            return dark;
        }
        game::MainWeapon w;
        w.kind = a[0];
        w.name = std::string(game::MAIN_WEAPON_KIND_NAMES[w.kind]);
        for (size_t i = 1; i < a.size(); ++i) {
            if (!game::find_main_base(w.kind, a[i])) {
                why = playtest::echoed(a[i]) + " is no " + w.kind + " effect";
                return std::nullopt;
            }
            w.bases.push_back(a[i]);
        }
        return w;
    }

    // A piece named and coloured as a drop would roll it, with the affixes given by id; with
    // `roll` and none given, with affixes rolled as a drop rolls them for that rarity and slot.
    static std::optional<game::EquipmentItem> _item(const std::string& rarity, const std::string& slot,
                                                    const std::vector<std::string>& affixes, bool roll,
                                                    std::string& why) {
        std::optional<game::Rarity> r = game::find_rarity(rarity);
        std::optional<game::EquipSlot> s = game::find_slot(slot);
        if (!r) why = playtest::echoed(rarity) + " is no rarity";
        if (!s) why = playtest::echoed(slot) + " is no slot";
        if (!r || !s) return std::nullopt;
        if (roll && affixes.empty()) return game::_roll_equipment_of(*r, *s);
        game::EquipmentItem item{s->id, r->id, r->name + s->name, r->color, {}};
        for (const std::string& a : affixes) {
            size_t eq = a.find('=');
            std::string id = a.substr(0, eq);
            std::optional<game::AffixDef> def = game::find_affix(id);
            if (!def) {
                why = playtest::echoed(id) + " is no affix";
                return std::nullopt;
            }
            // Read as a double, so "-0.08" is the value a roll would store.
            double v = std::strtod(a.c_str() + eq + 1, nullptr);
            item.affixes.push_back({def->stat, def->op, def->name, v});
        }
        return item;
    }

    // Puts an enemy of the current level's strength, or a pickup, at a world position.
    std::optional<std::string> _spawn(const std::string& kind, Vec2 pos, const std::vector<std::string>& a) {
        auto* main = _world.first<game::Main>("main");
        if (!main) return "there is no playfield";
        if (kind == "loot") {
            std::optional<game::EquipmentItem> item;
            if (a.size() >= 5) {
                std::string why;
                item = _item(a[3], a[4], {a.begin() + 5, a.end()}, true, why);
                if (!item) return why;
            }
            auto loot = std::make_unique<game::Loot>(std::move(item));
            loot->set_position(pos);
            main->add(std::move(loot));
            return std::nullopt;
        }
        if (kind == "weapon" || kind == "gem") {
            game::MainWeaponDrop::Item item;
            std::string why;
            if (kind == "weapon" && a.size() == 3) {
                // What a boss of the other world leaves.
                item = game::roll_boss_main_weapon();
            } else if (kind == "weapon") {
                std::optional<game::MainWeapon> w = _weapon({a.begin() + 3, a.end()}, why);
                if (!w) return why;
                item = std::move(*w);
            } else if (a.size() == 3) {
                // What a rare enemy leaves: a gem for the weapon in hand.
                auto* player = _world.first<game::Player>("player");
                const auto* held = player ? &player->status().equipped_main() : nullptr;
                item = game::roll_any_gem(held && *held ? (*held)->kind : "");
            } else {
                std::optional<game::Gem> g = _gem(a[3], a[4], why);
                if (!g) return why;
                item = std::move(*g);
            }
            auto drop = std::make_unique<game::MainWeaponDrop>();
            drop->setup(std::move(item));
            drop->set_position(pos);
            main->add(std::move(drop));
            return std::nullopt;
        }
        if (kind == "wood" || kind == "heal" || kind == "chest") {
            auto pickup = std::make_unique<game::ResourcePickup>();
            if (kind == "wood")
                pickup->setup("wood", game::WOOD_PER_TREE_MAX, game::ResourcePickup::WOOD_TINT);
            if (kind == "heal") pickup->setup("heal", 0, colors::WHITE);
            if (kind == "chest") pickup->setup("chest", game::BOSS_CHEST_WOOD, colors::WHITE);
            pickup->set_position(pos);
            main->add(std::move(pickup));
            return std::nullopt;
        }
        auto enemy = std::make_unique<game::Enemy>();
        enemy->setup(game::level_multiplier(main->wave_state().level), kind == "boss", kind == "ranged",
                     kind == "rare");
        enemy->set_position(pos);
        main->add(std::move(enemy));
        return std::nullopt;
    }

    // Hurts or heals the player or the camp; the parser bounds the amount.
    std::optional<std::string> _hurt_or_heal(const std::string& how, const std::vector<std::string>& a) {
        long long n = 0;
        playtest::parse_int(a[1], n);
        bool hurt = how == "hurt";
        if (a[0] == "player") {
            auto* player = _world.first<game::Player>("player");
            if (!player) return "there is no player";
            if (hurt)
                player->take_damage(int64_t(n));
            else
                player->status().heal(int64_t(n));
        } else {
            auto* camp = _world.first<game::Camp>("camp");
            if (!camp) return "there is no camp";
            if (hurt)
                camp->take_damage(double(n));
            else
                camp->repair(int64_t(n));
        }
        return std::nullopt;
    }

    // Through the SDL events of a touch screen and the platform's translator, as the game gets them.
    std::optional<std::string> _touch(const std::vector<std::string>& a) {
        using Touch = playtest::TouchScreen::Touch;
        if (!_touch_screen) _touch_screen = std::make_unique<playtest::TouchScreen>();
        if (!_touch_screen->error().empty()) return "no touch screen: " + _touch_screen->error();
        long long finger = 0;
        playtest::parse_int(a[1], finger);
        float x = 0, y = 0;
        playtest::parse_float(a[2], x);
        playtest::parse_float(a[3], y);
        const Touch what = a[0] == "down" ? Touch::Down : a[0] == "up" ? Touch::Up : Touch::Drag;
        const bool down = _touch_screen->is_down(finger);
        if (what == Touch::Down && down) return "finger " + std::to_string(finger) + " is already down";
        if (what != Touch::Down && !down) return "finger " + std::to_string(finger) + " is not down";
        for (const InputEvent& ev : _touch_screen->touch(what, finger, {x, y})) _world.push_input(ev);
        return std::nullopt;
    }

    // A real mouse's press, drag or release, through the same window's SDL events and translator.
    std::optional<std::string> _mouse(const std::vector<std::string>& a) {
        using Mouse = playtest::TouchScreen::Mouse;
        if (!_touch_screen) _touch_screen = std::make_unique<playtest::TouchScreen>();
        if (!_touch_screen->error().empty()) return "no screen: " + _touch_screen->error();
        float x = 0, y = 0;
        playtest::parse_float(a[1], x);
        playtest::parse_float(a[2], y);
        if (a[0] == "wheel") {
            float notches = 0;
            playtest::parse_float(a[3], notches);
            for (const InputEvent& ev : _touch_screen->wheel({x, y}, notches)) _world.push_input(ev);
            return std::nullopt;
        }
        const Mouse what = a[0] == "down" ? Mouse::Down : a[0] == "up" ? Mouse::Up : Mouse::Drag;
        for (const InputEvent& ev : _touch_screen->mouse(what, {x, y}, a.size() == 4)) _world.push_input(ev);
        return std::nullopt;
    }

    // Through a virtual pad that SDL plugs and presses, and the platform's pads and translator.
    std::optional<std::string> _pad(const std::vector<std::string>& a) {
        if (!_game_pad) _game_pad = std::make_unique<playtest::GamePad>();
        if (!_game_pad->error().empty()) return "no pad: " + _game_pad->error();
        const std::string& what = a[0];
        if (what == "connect" && _game_pad->connected()) return "the pad is already connected";
        if (what != "connect" && !_game_pad->connected()) return "no pad is connected";
        playtest::GamePad::Events out;
        if (what == "connect") {
            out = _game_pad->connect();
            if (!_game_pad->error().empty()) return "no pad: " + _game_pad->error();
        } else if (what == "disconnect") {
            out = _game_pad->disconnect();
        } else if (what == "button") {
            out = _game_pad->button(SDL_GameControllerGetButtonFromString(a[1].c_str()), a[2] == "down");
        } else {
            long long v = 0;
            playtest::parse_int(a[2], v);
            out = _game_pad->axis(SDL_GameControllerGetAxisFromString(a[1].c_str()), int16_t(v));
        }
        for (const InputEvent& ev : out.inputs) _world.push_input(ev);
        // As the game does for a pad unplugged mid-press.
        if (out.removed) _world.input().release_device(*out.removed);
        return std::nullopt;
    }

    std::optional<std::string> _execute(const playtest::Command& c) {
        const auto& a = c.args;
        auto num = [&](size_t i) {
            float f = 0;
            playtest::parse_float(a[i], f);
            return f;
        };
        if (c.name == "wait") {
            long long n = 0;
            playtest::parse_int(a[0], n);
            _frames(n);
        } else if (c.name == "press" || c.name == "release") {
            if (!_world.input().has_action(a[0])) return "unknown action " + playtest::echoed(a[0]);
            if (c.name == "press")
                _world.input().action_press(a[0]);
            else
                _world.input().action_release(a[0]);
        } else if (c.name == "key" || c.name == "keydown" || c.name == "keyup") {
            auto key = key_from_sdl_name(a[0]);
            if (!key) return "unknown key name " + playtest::echoed(a[0]);
            // A held key stays down over the waits that follow, as a finger on it would.
            if (c.name != "keyup") _world.push_input(KeyEvent{*key, true, false});
            if (c.name != "keydown") _world.push_input(KeyEvent{*key, false, false});
        } else if (c.name == "click") {
            Vec2 p{num(0), num(1)};
            MouseButton b = a.size() == 3 ? MouseButton::Right : MouseButton::Left;
            _world.push_input(MouseMotionEvent{p, p - _world.input().mouse_position(), false});
            _world.push_input(MouseButtonEvent{b, true, p});
            _world.push_input(MouseButtonEvent{b, false, p});
        } else if (c.name == "move") {
            Vec2 p{num(0), num(1)};
            _world.push_input(MouseMotionEvent{p, p - _world.input().mouse_position(), false});
        } else if (c.name == "touch") {
            return _touch(a);
        } else if (c.name == "mouse") {
            return _mouse(a);
        } else if (c.name == "pad") {
            return _pad(a);
        } else if (c.name == "screenshot") {
            if (!_offscreen) _offscreen = std::make_unique<OffscreenRenderer>(_world.assets());
            _offscreen->render(_world);
            std::string why;
            std::optional<std::string> png = playtest::png_bytes(_offscreen->surface(), why);
            if (!png) return "could not make screenshot " + _out(a[0]).string() + ": " + why;
            if (auto e = playtest::write_file(_out(a[0]), *png)) return "could not write screenshot: " + *e;
        } else if (c.name == "dump") {
            nlohmann::json d = playtest::dump_world(_world);
            d["peak_groups"] = _peaks;
            d["peak_home_enemies"] = _peak_home_enemies;
            d["restarts"] = _restarts;
            d["frames_unpaused"] = _frames_unpaused;
            d["victory"] = _victory;
            const playtest::Bot::Chores& work = _bot_player.chores();
            d["bot"] = {{"repairs", work.repairs},
                        {"towers_built", work.towers_built},
                        {"tower_upgrades", work.tower_upgrades},
                        {"camp_upgrades", work.camp_upgrades},
                        {"bows_bought", work.bows_bought},
                        {"trips", work.trips},
                        {"level2_entries", work.level2_entries},
                        {"level2_from_home", work.level2_from_home},
                        {"other_bosses_killed", work.other_bosses_killed},
                        {"weapons_collected", work.weapons_collected},
                        {"gems_collected", work.gems_collected},
                        {"returns", work.returns},
                        {"trees_moved", work.trees_moved}};
            if (auto e = playtest::write_file(_out(a[0]), d.dump(2) + "\n"))
                return "could not write dump: " + *e;
        } else if (c.name == "quit") {
            _quit = true;
        } else if (c.name == "grant") {
            return _grant(a);
        } else if (c.name == "hurt" || c.name == "heal") {
            return _hurt_or_heal(c.name, a);
        } else if (c.name == "spawn") {
            return _spawn(a[0], {num(1), num(2)}, a);
        } else if (c.name == "god") {
            auto* player = _world.first<game::Player>("player");
            if (!player) return "there is no player";
            _god = a[0] == "on";
            player->god_mode = _god;
        } else if (c.name == "bot") {
            _bot = a[0] == "on";
            if (!_bot) _bot_player.release(_world);
        } else if (c.name == "travel") {
            return _travel(a[0]);
        }
        return std::nullopt;
    }

    // The journeys the portal panel and the return button make, for setting scenes up; the
    // playfield's own guards decide as for a press, and the journey is made at the frame's end.
    std::optional<std::string> _travel(const std::string& where) {
        auto* main = _world.first<game::Main>("main");
        if (!main) return "there is no playfield";
        if (where == "home")
            main->return_to_camp();
        else if (where == "other1")
            main->enter_other_world(1);
        else if (main->is_in_other_world())
            // Abroad only the golden portal leads to level 2; the portal's own fallback goes home.
            main->enter_other_world_level2();
        else
            main->enter_other_world(2);
        if (!main->is_trip_pending())
            std::fprintf(stderr, "emberhold-playtest: travel %s: nothing to do from here\n", where.c_str());
        return std::nullopt;
    }

    Options _opt;
    World _world;
    std::unique_ptr<playtest::TouchScreen> _touch_screen;
    std::unique_ptr<playtest::GamePad> _game_pad;
    std::unique_ptr<OffscreenRenderer> _offscreen;
    bool _quit = false;
    bool _bot = false;
    playtest::Bot _bot_player;
    bool _god = false;
    // The playfield last seen, to count restarts.
    const Node* _root = nullptr;
    long long _restarts = 0;
    long long _frames_unpaused = 0;
    nlohmann::json _victory;  // null until the first victory of the script
    // Largest member count of each group seen after any frame so far.
    std::map<std::string, size_t> _peaks;
    size_t _peak_home_enemies = 0;
};

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--script") {
            const char* v = value();
            if (!v) return usage("--script needs a file");
            opt.script = v;
        } else if (a == "--seed") {
            const char* v = value();
            long long s = 0;
            if (!v || !playtest::parse_int(v, s)) return usage("--seed needs a whole number");
            opt.seed = uint64_t(s);
        } else if (a == "--data-dir") {
            const char* v = value();
            if (!v) return usage("--data-dir needs a folder");
            opt.data_dir = v;
        } else if (a == "--out") {
            const char* v = value();
            if (!v) return usage("--out needs a folder");
            opt.out_dir = v;
        } else {
            return usage(("unknown argument " + a).c_str());
        }
    }
    if (opt.script.empty()) return usage("--script is required");
    std::string why;
    std::optional<std::string> text = playtest::read_file(opt.script, why, playtest::MAX_SCRIPT_BYTES);
    if (!text) return usage(("cannot read script: " + why).c_str());
    playtest::Script script = playtest::parse_script(*text);
    if (script.error) {
        std::fprintf(stderr, "%s:%d: %s\n", opt.script.c_str(), script.error->line,
                     script.error->message.c_str());
        return 2;
    }
    if (opt.seed) rng().seed(*opt.seed);
    if (opt.data_dir.empty()) opt.data_dir = user_data_dir();
    std::error_code ec;
    std::filesystem::create_directories(opt.data_dir, ec);
    return Runner(opt).run(script);
}
