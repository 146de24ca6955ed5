#pragma once
// The real playfield in a window-less world, stepped frame by frame, with one way to start it.

#include <gtest/gtest.h>

#include <filesystem>
#include <type_traits>

#include "engine/random.h"
#include "engine/world.h"
#include "game/camp.h"
#include "game/hud_port.h"
#include "game/main.h"
#include "game/player.h"

namespace eh::game::testing {

constexpr double FRAME = 1.0 / 60.0;

// Stands in for the HUD: records what the playfield tells the status display and counts the
// panels it asks for, so that the world keeps running as the test drives it.
class RecordingHud : public Node, public HudPort {
public:
    RecordingHud() : Node("RecordingHud") {}
    void _ready() override { add_to_group("hud"); }

    void update_stats(int64_t hp, int64_t max_hp, int64_t attack) override {
        stats.push_back({hp, max_hp, attack});
    }
    void update_progression(int64_t lv, int64_t xp, int64_t next, int64_t tp) override {
        progression.push_back({lv, xp, next, tp});
    }
    void update_resources(int64_t gold, int64_t wood) override { resources.push_back({gold, wood}); }
    void update_level_wave(int64_t level, int64_t wave, bool boss) override {
        level_wave.push_back({level, wave, boss ? 1 : 0});
    }
    void show_free_wave(int64_t) override {}
    void update_camp_health(int64_t, int64_t) override {}
    void on_camp_upgraded(int64_t) override {}
    void show_boss_bar(int64_t, int64_t) override {}
    void update_boss_bar(int64_t, int64_t) override {}
    void hide_boss_bar() override {}
    void show_pickup_toast(const std::string&, std::optional<Color>) override {}
    void show_item_pickup(const EquipmentItem&, bool) override {}
    void spawn_damage_number(Vec2, int64_t) override {}
    void show_level_up_choice(int64_t) override { ++level_up_requests; }
    bool show_death_options() override {
        ++death_requests;
        return false;
    }
    void show_game_over() override { ++game_over_requests; }
    void show_victory_message() override {}
    void _toggle_inventory() override { ++inventory_toggles; }
    void show_tower_panel(Tower&) override { ++tower_panel_requests; }
    void show_build_hint(bool active) override { build_hint = active; }
    bool _modal_open() const override { return modal_open; }

    std::vector<std::vector<int64_t>> stats, progression, resources, level_wave;
    int inventory_toggles = 0;
    int level_up_requests = 0, death_requests = 0, game_over_requests = 0;
    int tower_panel_requests = 0;
    bool build_hint = false;
    // Set by a test to stand for an open panel.
    bool modal_open = false;
};

// A camp that only records the hits it takes.
class HitRecordingCamp : public Camp {
public:
    using Camp::take_damage;
    void take_damage(double amount, Vec2) override { hits.push_back(amount); }
    std::vector<double> hits;
};

// How a test wants its playfield: the whole run by default.
struct FieldSetup {
    bool waves = true;
    bool trees = true;
    // Frames run after the start; one lets the player link to the HUD at the end of its first.
    int frames = 0;
};
// No waves (and so no enemies) and no trees: a quiet field for the test to fill.
inline constexpr FieldSetup QUIET{.waves = false, .trees = false, .frames = 1};

class PlayfieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        data_dir = std::filesystem::temp_directory_path() /
                   ("emberhold-test-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(data_dir);
        std::filesystem::create_directories(data_dir);
        rng().seed(1234);
    }
    void TearDown() override {
        world.clear();
        rng().clear_queue();
        std::filesystem::remove_all(data_dir);
    }

    PlayfieldOptions options(const FieldSetup& s) const {
        PlayfieldOptions o;
        o.data_dir = data_dir;
        o.waves = s.waves;
        o.trees = s.trees;
        o.make_hud = [] { return std::unique_ptr<Node>(); };
        return o;
    }
    // Builds the playfield from the options, lets `prepare` set up Main before it starts, then
    // runs the setup's frames.
    Main* start_playfield(PlayfieldOptions o, int frames_after = 0,
                          const std::function<void(Main&)>& prepare = {}) {
        auto main = make_playfield(std::move(o));
        if (prepare) prepare(*main);
        auto* m = static_cast<Main*>(world.set_root(std::move(main)));
        frames(frames_after);
        return m;
    }
    // With a HUD double of type H (kept in `hud` when it records); a restart makes a new one.
    template <class H>
    H* start_with(FieldSetup s = {}, const std::function<void(Main&)>& prepare = {}) {
        PlayfieldOptions o = options(s);
        o.make_hud = [this] {
            auto h = std::make_unique<H>();
            if constexpr (std::is_base_of_v<RecordingHud, H>) hud = h.get();
            return std::unique_ptr<Node>(std::move(h));
        };
        start_playfield(std::move(o), s.frames, prepare);
        return dynamic_cast<H*>(world.first_in_group("hud"));
    }
    // The whole run, optionally with a recording HUD.
    Main* start(bool with_hud = false) {
        if (with_hud)
            start_with<RecordingHud>();
        else
            start_playfield(options({}));
        return main_node();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(FRAME);
    }
    Player* player() const { return world.first<Player>("player"); }
    Camp* camp() const { return world.first<Camp>("camp"); }
    Main* main_node() const { return world.first<Main>("main"); }

    World world;
    RecordingHud* hud = nullptr;
    std::filesystem::path data_dir;
};

}  // namespace eh::game::testing
