#pragma once
// The real playfield in a window-less world, stepped frame by frame.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/random.h"
#include "engine/world.h"
#include "game/camp.h"
#include "game/hud.h"
#include "game/main.h"
#include "game/player.h"

namespace eh::game::testing {

constexpr double FRAME = 1.0 / 60.0;

// Records what the playfield tells the status display.
class RecordingHud : public Hud {
public:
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
    void _toggle_inventory() override { ++inventory_toggles; }
    // Panel requests are only counted, so that the world keeps running as the test drives it.
    void show_level_up_choice(int64_t) override { ++level_up_requests; }
    bool show_death_options() override {
        ++death_requests;
        return false;
    }
    void show_game_over() override { ++game_over_requests; }

    std::vector<std::vector<int64_t>> stats, progression, resources, level_wave;
    int inventory_toggles = 0;
    int level_up_requests = 0, death_requests = 0, game_over_requests = 0;
};

// A camp that only records the hits it takes.
class HitRecordingCamp : public Camp {
public:
    using Camp::take_damage;
    void take_damage(double amount, Vec2) override { hits.push_back(amount); }
    std::vector<double> hits;
};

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

    // Builds the composed playfield, optionally with a recording HUD in it.
    Main* start(bool with_hud = false) {
        // Without the real HUD: a recording one, when asked for, must be the first member of "hud".
        auto main = make_playfield(data_dir, false);
        if (with_hud) hud = main->add(std::make_unique<RecordingHud>());
        return static_cast<Main*>(world.set_root(std::move(main)));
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
