#include <string>

#include "case_names.h"
#include "fixtures/playfield_fixture.h"
#include "game/world/enemy.h"
#include "game/world/resource_pickup.h"

namespace eh::game::testing {
namespace {

class WaveHud : public RecordingHud {
public:
    void show_free_wave(int64_t n) override { free_waves.push_back(n); }
    void show_victory_message() override { ++victories; }
    std::vector<int64_t> free_waves;
    int victories = 0;
};

// Stands for an enemy playing its death animation: still a member of "enemies" until removed.
class Corpse : public Node2D {
public:
    void _ready() override { add_to_group("enemies"); }
};

using LevelWave = std::vector<int64_t>;  // level, wave, boss

class WaveTest : public PlayfieldTest {
protected:
    // The playfield with a HUD that records the wave texts and the victory.
    Main* start_waves() {
        whud = start_with<WaveHud>();
        m = main_node();
        return m;
    }
    void jump_to(int64_t level, int64_t wave) {
        m->wave_state().level = level;
        m->wave_state().wave = wave;
        m->waves()._start_wave();
    }
    size_t wave_starts() const { return whud->level_wave.size() + whud->free_waves.size(); }
    LevelWave last_level_wave() const { return whud->level_wave.back(); }
    std::vector<Enemy*> enemies() const {
        std::vector<Enemy*> out;
        for (Node* n : world.group("enemies"))
            if (auto* e = dynamic_cast<Enemy*>(n); e && !e->is_queued_for_deletion()) out.push_back(e);
        return out;
    }
    // Removes every enemy standing; a boss is reported dead to Main first, as its death would.
    int64_t clear_enemies() {
        auto standing = enemies();
        for (Enemy* e : standing) {
            if (e->is_boss) m->on_boss_died(e->position());
            e->queue_free();
        }
        return int64_t(standing.size());
    }
    // Runs the current wave out, removing each enemy as it appears, until another wave starts
    // or none runs; returns how many enemies it spawned.
    int64_t run_wave() {
        size_t starts = wave_starts();
        int64_t spawned = 0;
        for (int i = 0; i < 3000; ++i) {
            frames(1);
            spawned += clear_enemies();
            if (wave_starts() != starts || !m->wave_state().wave_active) return spawned;
        }
        ADD_FAILURE() << "the wave never ended";
        return spawned;
    }
    // Spawns the current wave's remaining enemies, removing all but the last one.
    void spawn_out_keeping_the_last() {
        for (int i = 0; i < 3000 && m->wave_state().pending_spawns > 0; ++i) {
            clear_enemies();
            frames(1);
        }
        ASSERT_EQ(m->wave_state().pending_spawns, 0);
    }
    std::vector<ResourcePickup*> chests() const {
        std::vector<ResourcePickup*> out;
        for (auto& c : m->children())
            if (auto* p = dynamic_cast<ResourcePickup*>(c.get()); p && p->pickup_type == "chest")
                out.push_back(p);
        return out;
    }
    void reach_victory() {
        jump_to(4, 6);
        run_wave();
        ASSERT_EQ(whud->victories, 1);
    }

    Main* m = nullptr;
    WaveHud* whud = nullptr;
};

TEST_F(WaveTest, FirstWaveSpawnsFiveHalfASecondApartFromTheFirstFrame) {
    start_waves();
    std::vector<int> spawn_frames;
    for (int f = 1; f <= 200; ++f) {
        int64_t pending = m->wave_state().pending_spawns;
        frames(1);
        if (m->wave_state().pending_spawns < pending) spawn_frames.push_back(f);
        if (f == 125) {
            EXPECT_EQ(enemies().size(), 5u);
        }
    }
    EXPECT_EQ(spawn_frames, (std::vector<int>{1, 31, 61, 91, 121}));
    EXPECT_EQ(m->wave_state().pending_spawns, 0);
    EXPECT_TRUE(m->wave_state().wave_active);  // cleared only when they are gone
    EXPECT_EQ(whud->level_wave, (std::vector<LevelWave>{{1, 1, 0}}));
}

using test_cases::PrintTo;

struct SpawnCase {
    const char* name;
    int64_t level;
    bool boss;
    double ranged_u;
    bool ranged;
    double max_health;
};

class WaveEnemySpawn : public WaveTest, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(WaveEnemySpawn, IsSetUpForTheLevelAndPlacedAwayFromThePlayer) {
    const SpawnCase& c = GetParam();
    start_waves();
    m->wave_state().level = c.level;
    m->wave_state().is_boss_wave = c.boss;
    m->wave_state().pending_spawns = 3;
    // The first place drawn, the map's top-left margin corner, is far from the player.
    rng().queue_values({0.0, 0.0, c.ranged_u});
    m->waves()._spawn_wave_enemy();
    // The boss wave draws no ranged chance, so its value is still queued.
    EXPECT_EQ(rng().queued(), c.boss ? 1u : 0u);
    EXPECT_EQ(m->wave_state().pending_spawns, 2);
    auto standing = enemies();
    ASSERT_EQ(standing.size(), 1u);
    Enemy* e = standing[0];
    EXPECT_EQ(e->parent(), m);
    EXPECT_EQ(e->position(), Vec2(60, 60));
    EXPECT_EQ(e->is_boss, c.boss);
    EXPECT_EQ(e->is_ranged, c.ranged);
    EXPECT_FALSE(e->is_rare);
    EXPECT_NEAR(e->max_health, c.max_health, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WaveEnemySpawn,
    ::testing::Values(SpawnCase{"draw_at_the_chance_is_melee", 1, false, 0.25, false, 6.0},
                      SpawnCase{"draw_below_the_chance_is_ranged", 1, false, 0.2499, true, 6.0},
                      SpawnCase{"level_two", 2, false, 0.9, false, 9.3},
                      SpawnCase{"level_three", 3, false, 0.9, false, 14.415},
                      SpawnCase{"level_four", 4, false, 0.1, true, 22.34325},
                      SpawnCase{"boss_never_ranged", 1, true, 0.0, false, 27.0},
                      SpawnCase{"level_four_boss", 4, true, 0.0, false, 100.544625}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

struct LevelCase {
    int64_t level;
    const char* after;  // what follows the boss wave
};

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << "level " << c.level << ", then " << c.after;
}

class WaveLevels : public WaveTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(WaveLevels, FiveGrowingWavesThenOneBoss) {
    const LevelCase& c = GetParam();
    ::testing::internal::CaptureStdout();
    start_waves();
    if (c.level > 1) m->waves()._start_level(c.level);
    std::vector<int64_t> sizes;
    for (int w = 1; w <= 6; ++w) {
        ASSERT_EQ(last_level_wave(), (LevelWave{c.level, w, w == 6}));
        sizes.push_back(run_wave());
    }
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(sizes, (std::vector<int64_t>{5, 8, 11, 14, 17, 1}));
    EXPECT_NE(out.find("第 " + std::to_string(c.level) + " 关开始\n"), std::string::npos);

    std::string after = c.after;
    if (after == "chest") {
        EXPECT_TRUE(m->wave_state().chest_waiting);
        EXPECT_FALSE(m->wave_state().wave_active);
        EXPECT_EQ(chests().size(), 1u);
        EXPECT_EQ(last_level_wave(), (LevelWave{1, 6, 1}));
    } else if (after == "next level") {
        EXPECT_EQ(m->wave_state().level, c.level + 1);
        EXPECT_EQ(last_level_wave(), (LevelWave{c.level + 1, 1, 0}));
        EXPECT_EQ(m->wave_state().pending_spawns, 5);
        EXPECT_NE(out.find("第 " + std::to_string(c.level + 1) + " 关开始\n"), std::string::npos);
        EXPECT_TRUE(chests().empty());
    } else {
        EXPECT_EQ(whud->victories, 1);
        EXPECT_TRUE(m->is_free_mode());
        EXPECT_FALSE(m->is_spawn_switch());
        EXPECT_FALSE(m->wave_state().wave_active);
        EXPECT_EQ(m->wave_state().level, 4);
        EXPECT_TRUE(whud->free_waves.empty());
        EXPECT_TRUE(chests().empty());
    }
    EXPECT_EQ(whud->victories, after == "victory" ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Run, WaveLevels,
                         ::testing::Values(LevelCase{1, "chest"}, LevelCase{2, "next level"},
                                           LevelCase{3, "next level"}, LevelCase{4, "victory"}),
                         [](const auto& case_info) {
                             return "level_" + std::to_string(case_info.param.level);
                         });

TEST_F(WaveTest, FortyEnemiesHoldTheSpawnsUntilOneIsGone) {
    start_waves();
    std::vector<Corpse*> corpses;
    for (int i = 0; i < 40; ++i) corpses.push_back(m->add(std::make_unique<Corpse>()));
    frames(120);
    EXPECT_EQ(world.group_count("enemies"), 40u);
    EXPECT_EQ(m->wave_state().pending_spawns, 5);

    corpses[0]->queue_free();  // gone at the end of the next frame
    int waited = 0;
    while (enemies().empty() && waited < 100) {
        frames(1);
        ++waited;
    }
    EXPECT_LE(waited, 31);
    EXPECT_EQ(m->wave_state().pending_spawns, 4);
    // Back at 40: the count is taken afresh at every attempt.
    frames(90);
    EXPECT_EQ(m->wave_state().pending_spawns, 4);
    EXPECT_EQ(world.group_count("enemies"), 40u);
}

TEST_F(WaveTest, EnemiesStillInTheGroupKeepTheWaveRunning) {
    start_waves();
    spawn_out_keeping_the_last();
    clear_enemies();
    Corpse* dying = m->add(std::make_unique<Corpse>());
    frames(60);
    EXPECT_EQ(last_level_wave(), (LevelWave{1, 1, 0}));
    EXPECT_TRUE(m->wave_state().wave_active);
    dying->queue_free();
    frames(1);  // removed at the end of this frame
    EXPECT_EQ(last_level_wave(), (LevelWave{1, 1, 0}));
    frames(1);  // noticed on the next
    EXPECT_EQ(last_level_wave(), (LevelWave{1, 2, 0}));
    EXPECT_EQ(m->wave_state().pending_spawns, 8);
}

TEST_F(WaveTest, LevelOneBossLeavesAChestAndTheLevelWaitsForIt) {
    ::testing::internal::CaptureStdout();
    start_waves();
    jump_to(1, 6);
    frames(1);
    ASSERT_EQ(enemies().size(), 1u);
    Enemy* boss = enemies()[0];
    Vec2 at = boss->position();
    m->on_boss_died(at);
    EXPECT_TRUE(chests().empty());  // added at the end of the frame
    m->on_boss_died(at);            // only one chest a run
    boss->queue_free();
    frames(1);
    ASSERT_EQ(chests().size(), 1u);
    ResourcePickup* chest = chests()[0];
    EXPECT_EQ(chest->value, BOSS_CHEST_WOOD);
    EXPECT_EQ(chest->color, colors::WHITE);
    EXPECT_EQ(chest->position(), at);

    frames(600);
    EXPECT_TRUE(enemies().empty());
    EXPECT_TRUE(m->wave_state().chest_waiting);
    EXPECT_FALSE(m->wave_state().wave_active);
    EXPECT_EQ(last_level_wave(), (LevelWave{1, 6, 1}));

    m->on_chest_picked();
    m->on_chest_picked();  // the second does nothing
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(m->wave_state().level, 2);
    EXPECT_EQ(last_level_wave(), (LevelWave{2, 1, 0}));
    EXPECT_EQ(m->wave_state().pending_spawns, 5);
    EXPECT_NE(out.find("第 2 关开始\n"), std::string::npos);
    EXPECT_EQ(out.find("第 3 关开始"), std::string::npos);
}

TEST_F(WaveTest, WalkingOverTheChestOpensLevelTwo) {
    start_waves();
    jump_to(1, 6);
    frames(1);
    clear_enemies();
    frames(2);
    ASSERT_EQ(chests().size(), 1u);
    player()->set_position(chests()[0]->position());
    frames(30);
    EXPECT_TRUE(chests().empty());
    EXPECT_EQ(m->wave_state().level, 2);
    EXPECT_EQ(last_level_wave(), (LevelWave{2, 1, 0}));
}

TEST_F(WaveTest, ChestPickedBeforeTheBossIsGoneStartsTheLevelAndTheRemovalEndsNothing) {
    start_waves();
    jump_to(1, 6);
    frames(1);
    Enemy* boss = enemies()[0];
    m->on_boss_died(boss->position());
    m->on_chest_picked();
    EXPECT_EQ(last_level_wave(), (LevelWave{2, 1, 0}));
    boss->queue_free();
    EXPECT_EQ(run_wave(), 5);
    EXPECT_EQ(last_level_wave(), (LevelWave{2, 2, 0}));
}

TEST_F(WaveTest, OnlyTheFirstLevelsBossDropsAChest) {
    start_waves();
    for (int64_t level : {2, 3, 4}) {
        m->wave_state().level = level;
        m->on_boss_died({500, 500});
        frames(1);
        EXPECT_TRUE(chests().empty()) << "level " << level;
        EXPECT_FALSE(m->wave_state().chest_dropped);
        EXPECT_FALSE(m->wave_state().chest_waiting);
    }
    m->on_chest_picked();  // no chest is waiting
    EXPECT_EQ(m->wave_state().level, 4);
}

TEST_F(WaveTest, VictoryOnceThenFreeWavesOnlyWithTheSwitchOn) {
    start_waves();
    reach_victory();
    EXPECT_FALSE(m->wave_state().stop_spawning);
    frames(300);
    EXPECT_TRUE(enemies().empty());
    EXPECT_TRUE(whud->free_waves.empty());

    m->set_spawn_switch(true);
    EXPECT_TRUE(m->is_spawn_switch());
    frames(1);
    EXPECT_EQ(whud->free_waves, (std::vector<int64_t>{1}));
    frames(1);
    ASSERT_EQ(enemies().size(), 1u);
    EXPECT_NEAR(enemies()[0]->max_health, 22.34325, 1e-9);  // the fourth level's strength
    EXPECT_EQ(run_wave(), 5);
    EXPECT_EQ(whud->free_waves, (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(run_wave(), 8);
    EXPECT_EQ(whud->free_waves, (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(whud->victories, 1);
    EXPECT_EQ(m->wave_state().level, 4);
}

TEST_F(WaveTest, FreeWaveSizesGrowToFifty) {
    start_waves();
    m->wave_state().free_mode = true;
    for (auto [n, size] :
         std::vector<std::pair<int64_t, int64_t>>{{1, 5}, {2, 8}, {15, 47}, {16, 50}, {17, 50}, {40, 50}}) {
        m->wave_state().free_wave = n - 1;
        m->waves()._start_free_wave();
        EXPECT_EQ(m->wave_state().free_wave, n);
        EXPECT_EQ(m->wave_state().pending_spawns, size) << "free wave " << n;
        EXPECT_FALSE(m->wave_state().is_boss_wave);
        EXPECT_EQ(whud->free_waves.back(), n);
    }
}

TEST_F(WaveTest, SwitchingOffHaltsSpawningAndTheEndOfTheWave) {
    start_waves();
    reach_victory();
    m->set_spawn_switch(true);
    frames(32);  // the free wave starts, then two enemies come
    ASSERT_EQ(enemies().size(), 2u);
    m->set_spawn_switch(false);
    clear_enemies();
    int64_t pending = m->wave_state().pending_spawns;
    double timer = m->wave_state().spawn_timer;
    frames(120);
    EXPECT_TRUE(enemies().empty());
    EXPECT_EQ(m->wave_state().pending_spawns, pending);
    EXPECT_EQ(m->wave_state().spawn_timer, timer);
    EXPECT_EQ(whud->free_waves, (std::vector<int64_t>{1}));

    m->set_spawn_switch(true);  // resumes where it stood
    frames(31);
    EXPECT_EQ(m->wave_state().pending_spawns, pending - 1);

    spawn_out_keeping_the_last();
    m->set_spawn_switch(false);
    clear_enemies();
    frames(120);
    EXPECT_TRUE(m->wave_state().wave_active);
    EXPECT_EQ(whud->free_waves, (std::vector<int64_t>{1}));
    m->set_spawn_switch(true);  // the wave was cleared meanwhile: the next one starts
    frames(1);
    EXPECT_EQ(whud->free_waves, (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(m->wave_state().pending_spawns, 8);
}

TEST_F(WaveTest, SpawnSwitchIsIgnoredBeforeTheVictory) {
    start_waves();
    m->set_spawn_switch(true);
    EXPECT_FALSE(m->is_spawn_switch());
    frames(1);
    EXPECT_TRUE(whud->free_waves.empty());
    m->wave_state().free_mode = true;
    m->set_spawn_switch(true);
    EXPECT_TRUE(m->is_spawn_switch());
    m->set_spawn_switch(false);
    EXPECT_FALSE(m->is_spawn_switch());
}

TEST_F(WaveTest, NothingSpawnsOrEndsWhileTheWorldIsPaused) {
    start_waves();
    world.hold_pause("test");
    frames(120);
    EXPECT_TRUE(enemies().empty());
    EXPECT_EQ(m->wave_state().pending_spawns, 5);
    world.release_pause("test");
    spawn_out_keeping_the_last();
    world.hold_pause("test");
    clear_enemies();
    frames(120);
    EXPECT_TRUE(m->wave_state().wave_active);
    EXPECT_EQ(last_level_wave(), (LevelWave{1, 1, 0}));
    world.release_pause("test");
    frames(1);
    EXPECT_EQ(last_level_wave(), (LevelWave{1, 2, 0}));
}

TEST_F(WaveTest, HaltedStepLeavesTheWaveAsItStood) {
    start_waves();
    frames(1);
    m->wave_state().stop_spawning = true;
    clear_enemies();
    frames(120);
    EXPECT_EQ(m->wave_state().pending_spawns, 4);
    EXPECT_TRUE(enemies().empty());
    m->wave_state().stop_spawning = false;
    EXPECT_EQ(run_wave(), 4);
    EXPECT_EQ(last_level_wave(), (LevelWave{1, 2, 0}));
}

TEST_F(WaveTest, WithoutAHudTheRunGoesOn) {
    m = start();
    whud = nullptr;
    jump_to(4, 6);
    for (int i = 0; i < 40 && !m->wave_state().free_mode; ++i) {
        frames(1);
        for (Node* n : std::vector<Node*>(world.group("enemies"))) n->queue_free();
    }
    EXPECT_TRUE(m->is_free_mode());
    m->set_spawn_switch(true);
    frames(1);
    EXPECT_EQ(m->wave_state().free_wave, 1);
}

}  // namespace
}  // namespace eh::game::testing
