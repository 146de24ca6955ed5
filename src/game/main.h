#pragma once
// The root of the playfield: the run's world state, the objects made at run time,
// the per-frame steps and the routing of input to the build and decorate modes.

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/node.h"
#include "game/game_data.h"

namespace eh::game {

class Camp;
class Enemy;
class Hud;
class Player;
class Tree;

class Main : public Node2D {
public:
    static constexpr int64_t TREE_COUNT = 15;
    static constexpr const char* DECOR_PATH = "decorations.cfg";
    static constexpr int64_t MAX_ON_SCREEN_ENEMIES = 40;
    static constexpr int64_t FREE_WAVE_ENEMIES_CAP = 50;
    // Random places and confirmed decorations keep this far from every map edge.
    static constexpr float EDGE_MARGIN = 60.0f;
    static constexpr float SPAWN_MIN_PLAYER_DISTANCE = 300.0f;
    static constexpr Vec2 CAMP_START{1200, 500};
    static constexpr Vec2 PLAYER_START{1200, 720};
    static constexpr Vec2 MERCHANT_OFFSET{-150, 0};

    explicit Main(std::filesystem::path data_dir = {});

    // ---- state of the run
    int64_t _level = 1;
    int64_t _wave = 1;
    bool _wave_active = false;
    int64_t _pending_spawns = 0;
    double _spawn_timer = 0.0;
    bool _is_boss_wave = false;
    bool _chest_dropped = false;
    bool _chest_waiting = false;
    bool _victory_shown = false;
    bool _stop_spawning = false;
    bool _free_mode = false;
    int64_t _free_wave = 0;
    bool _spawn_switch = false;
    bool _other_world = false;
    int64_t _other_level = 1;
    bool _other_level2_portal = false;
    bool _other_level2_cleared = false;
    Enemy* _other_boss = nullptr;
    int64_t _saved_camp_level = 1;
    bool _build_mode = false;
    bool _decorate_mode = false;
    std::string _decorate_target;
    Vec2 _picked_original_pos;
    Vec2 _portal_fixed_pos;                                 // (0, 0) = not set
    Vec2 _merchant_fixed_pos;                               // (0, 0) = not set
    std::vector<std::pair<int64_t, Vec2>> _tree_fixed_pos;  // in insertion order
    int64_t _next_tree_id = 0;
    double _tree_respawn_timer = 0.0;

    const std::filesystem::path& data_dir() const { return _data_dir; }

    void _ready() override;
    void _process(double delta) override;
    void _unhandled_input(const InputEvent& ev) override;

    // ---- wave director
    bool is_free_mode() const { return _free_mode; }
    bool is_spawn_switch() const { return _spawn_switch; }
    void set_spawn_switch(bool on);
    virtual void on_boss_died(Vec2 pos);
    void on_chest_picked();
    void _start_level(int64_t level);
    void _start_wave();
    void _spawn_wave_enemy();
    void _next_wave();
    void _start_free_wave();
    void _drop_chest(Vec2 pos);
    // The wave step of each running frame.
    void _wave_step(double delta);

    // ---- other world (the trip itself comes later)
    bool is_in_other_world() const { return _other_world; }
    Enemy* get_other_boss() const { return _other_boss; }
    void return_to_camp();
    virtual void on_other_boss_died(Vec2 pos);

    // ---- decorate mode (comes later)
    bool is_decorate_mode() const { return _decorate_mode; }

    // ---- playfield
    Vec2 _random_spawn_pos();
    void _spawn_merchant();
    void _load_tree_fixed();
    void _spawn_trees();
    void _respawn_trees();
    Tree* _spawn_random_tree();
    Tree* _spawn_fixed_tree(int64_t id, Vec2 pos);
    Tree* _find_tree_by_id(int64_t id) const;

    Player* player() const;
    Camp* camp() const;
    Hud* hud() const;

protected:
    virtual void _build_input(const InputEvent& ev) { (void)ev; }
    virtual void _decorate_input(const InputEvent& ev) { (void)ev; }
    virtual void _update_build_preview() {}

private:
    std::filesystem::path _data_dir;
};

// The composed playfield: Main with its background, camp, player and (unless a test brings its
// own) the HUD.
std::unique_ptr<Main> make_playfield(const std::filesystem::path& data_dir, bool with_hud = true);

}  // namespace eh::game
