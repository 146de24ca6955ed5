#pragma once
// The root of the playfield: the run's world state, the objects made at run time, the per-frame
// steps and the routing of input to the build and decorate modes.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/node.h"
#include "game/playfield/wave_director.h"
#include "game/records/decorations.h"
#include "game/rules/game_data.h"

namespace eh {
class Button;
class Sprite;
class UILayer;
}  // namespace eh

namespace eh::game {

class BuildRing;
class Camp;
class Enemy;
class HudPort;
class Player;
class Settings;
class Tower;
class Tree;

// What the desktop around the game lets it do, filled by the app (F11 calls the same switch).
// Without a window (tests, the runner) the switch is empty; the runner's quit ends its script.
struct DesktopControl {
    std::function<bool()> is_fullscreen{};
    std::function<void()> toggle_fullscreen{};
    std::function<void()> quit{};
};

// How a playfield is composed. The game uses the defaults; tests and tools switch parts off or
// bring a HUD double.
struct PlayfieldOptions {
    std::filesystem::path data_dir;
    // The user's settings, read from `data_dir` by the first playfield when not given; restarts
    // carry the same object, so the file is read once per program.
    std::shared_ptr<Settings> settings{};
    // Set by the first start, which gave the world's input the saved keys; restarts keep that input.
    bool saved_keys_applied = false;
    // The wave step runs (off: the world stays as the test builds it).
    bool waves = true;
    // Trees are planted at start and regrow.
    bool trees = true;
    // Makes the HUD; the real one when empty, none when it returns null.
    std::function<std::unique_ptr<Node>()> make_hud{};
    DesktopControl desktop{};
};

// A tower standing when a trip began, built again on the return.
struct SavedTower {
    Vec2 pos;
    int64_t level = 1;
};

// What a run holds beyond its waves: the trip to the other world and the fixed decorations.
struct RunState {
    bool other_world = false;
    int64_t other_level = 1;
    bool other_level2_portal = false;
    bool other_level2_cleared = false;
    int64_t saved_camp_level = 1;
    std::vector<SavedTower> saved_towers;
    Vec2 portal_fixed_pos;                                 // (0, 0) = not set
    Vec2 merchant_fixed_pos;                               // (0, 0) = not set
    std::vector<std::pair<int64_t, Vec2>> tree_fixed_pos;  // in insertion order
    int64_t next_tree_id = 0;
};

class Main : public Node2D, private WaveField {
public:
    static constexpr int64_t TREE_COUNT = 15;
    static constexpr const char* DECOR_PATH = DecorationsFile::FILE_NAME;
    static constexpr int64_t MAX_ON_SCREEN_ENEMIES = WaveDirector::MAX_ON_SCREEN_ENEMIES;
    static constexpr int64_t FREE_WAVE_ENEMIES_CAP = WaveDirector::FREE_WAVE_ENEMIES_CAP;
    static constexpr float EDGE_MARGIN = MAP_EDGE_MARGIN;
    static constexpr float SPAWN_MIN_PLAYER_DISTANCE = 300.0f;
    static constexpr Vec2 CAMP_START{1200, 500};
    static constexpr Vec2 PLAYER_START{1200, 720};
    static constexpr Vec2 MERCHANT_OFFSET{-150, 0};

    explicit Main(PlayfieldOptions options = {});

    const PlayfieldOptions& options() const { return _options; }
    const std::filesystem::path& data_dir() const { return _options.data_dir; }
    Settings* settings() const { return _options.settings.get(); }
    WaveDirector& waves() { return _waves; }
    WaveState& wave_state() { return _waves.state(); }
    const WaveState& wave_state() const { return _waves.state(); }
    RunState& run() { return _run; }
    const RunState& run() const { return _run; }

    void _ready() override;
    void _process(double delta) override;
    void _unhandled_input(const InputEvent& ev) override;

    // ---- wave director
    bool is_free_mode() const { return _waves.is_free_mode(); }
    bool is_spawn_switch() const { return _waves.is_spawn_switch(); }
    void set_spawn_switch(bool on) { _waves.set_spawn_switch(on); }
    virtual void on_boss_died(Vec2 pos) { _waves.on_boss_died(pos); }
    void on_chest_picked() { _waves.on_chest_picked(); }

    // ---- other world
    static constexpr Vec2 OTHER_ENTRY{200, 675};
    static constexpr Vec2 OTHER_BOSS_POS = MAP_SIZE - Vec2{200, 200};
    static constexpr Vec2 HOME_PORTAL_OFFSET{400, 0};
    static constexpr Vec2 LEVEL2_PORTAL_OFFSET{0, -80};
    static constexpr Vec2 BOSS_WEAPON_OFFSET{0, 40};
    static constexpr Vec2 BOSS_GEM_OFFSET{0, -40};
    static constexpr const char* LEVEL1_DONE_TEXT = "第一关完成！去金色传送门进入第二关";
    static constexpr const char* LEVEL2_DONE_TEXT = "第二关完成！已解锁直接进入第二关";

    // The home portal beside the camp, or where the player put it; only when none stands.
    void spawn_portal();
    // Each journey acts only from the state it leaves (a second entry, a return at home, a
    // request while one waits: nothing). The flags, the old world's removal and the new world's
    // building all happen together between frames, after every addition the frame queued.
    void enter_other_world(int64_t target_level = 1);
    void on_portal_used();
    void enter_other_world_level2();
    void return_to_camp();
    virtual void on_other_boss_died(Vec2 pos);
    Enemy* get_other_boss() const;
    bool is_in_other_world() const { return _run.other_world; }
    int64_t get_other_level() const { return _run.other_level; }
    bool is_other_level2_cleared() const { return _run.other_level2_cleared; }
    bool is_other_level2_portal_waiting() const {
        return _run.other_world && _run.other_level == 1 && _run.other_level2_portal;
    }
    // A journey asked for and not yet made.
    bool is_trip_pending() const { return _trip_pending; }
    // Weapon, gem and armour drops lying in the current world: leaving it loses them.
    int64_t drops_left_behind() const;
    // Whether a child outlives a change of world: the player's arrows and clubs in flight, and
    // the chest.
    static bool crosses_worlds(const Node* child);

    // ---- build mode
    static constexpr const char* BUILD_PREVIEW_IMAGE = "assets/tower_1.png";
    static constexpr float BUILD_PREVIEW_SCALE = 2.0f;
    static constexpr float BUILD_PREVIEW_ALPHA = 0.5f;
    // Above the world's objects; the buttons above the preview.
    static constexpr int BUILD_PREVIEW_Z = 10;
    static constexpr Vec2 BUILD_BUTTON_SIZE{50, 50};
    static constexpr int BUILD_BUTTON_FONT = 26;
    static constexpr Vec2 BUILD_CANCEL_OFFSET{-75, -25};
    static constexpr Vec2 BUILD_CONFIRM_OFFSET{25, -25};
    // Over the HUD's frame, under its panels.
    static constexpr int BUILD_BUTTON_LAYER = 6;

    // Why a place was refused; on ✓ or Enter the player is told when it is theirs to mend.
    enum class BuildRefusal : uint8_t { None, NoPlayer, TowerLimit, Wood, OverCharacter };

    bool is_build_mode() const { return _build_mode; }
    // The preview starts at the last pointer event (the press that opened the mode, a finger's
    // too), or mid-screen before any.
    void start_build_mode();
    void confirm_build();
    void cancel_build_mode();
    bool _try_build_tower(Vec2 pos);
    // Builds one tower at `pos` and returns None, or builds nothing and says why.
    BuildRefusal _build_tower(Vec2 pos);
    // The notice for a refusal; empty when none is told (no refusal, no player, the tower limit).
    static std::string build_refusal_text(BuildRefusal why);
    // Where a tower at `pos` would stand: kept off the map's edges like a decoration.
    static Vec2 clamp_to_map_margin(Vec2 pos) { return game::clamp_to_map_margin(pos); }
    // The screen's edges and the HUD's buttons keep this far from ✓ and ✗.
    static constexpr float BUILD_BUTTON_CLEARANCE = 4.0f;
    // The widgets while the mode is on, else null.
    Sprite* build_preview() const;
    BuildRing* build_ring() const;
    Button* build_confirm_button() const;
    Button* build_cancel_button() const;
    // A press or tap on the map holds the preview there, so the pointer can go to the buttons.
    bool is_build_preview_pinned() const { return _build_pinned.has_value(); }

    // ---- decorate mode
    static constexpr const char* DECORATE_TARGETS[] = {"trees", "portal", "merchant", "towers"};
    static constexpr float DECORATE_PICK_RADIUS = 40.0f;
    static constexpr int DECORATE_CARRY_Z = 10;
    static constexpr Color DECORATE_CARRY_TINT{1, 1, 1, 0.7f};
    static constexpr const char* DECORATE_OVER_CHARACTER_TEXT = "不能放在角色身上";

    bool is_decorate_mode() const { return _decorate_mode; }
    const std::string& decorate_target() const { return _decorate_target; }
    // "trees", "portal", "merchant", "towers", or "" for all four. Ends the build mode; a carried
    // object goes back first.
    void start_decorate_mode(const std::string& target = "");
    // A carried object goes back; the world runs again unless something else holds it.
    void exit_decorate_mode();
    void cancel_decorate_mode() { exit_decorate_mode(); }
    // The nearest member of the searched groups within the pick radius (the later one on a tie),
    // else the tower whose picture lies under the point; null when none.
    Node2D* _object_at(Vec2 pos) const;
    void _pick_up_obj(Node2D& obj);
    void _put_down_obj(bool cancel);
    // Puts the carried object down on the map's margin and keeps its place; a tree or tower over
    // the character is refused with a notice and stays carried.
    void _confirm_obj_move();
    void _save_decoration();
    Vec2 _screen_to_world(Vec2 pos) const;
    // The object being carried, or null; where it stood when picked up.
    Node2D* picked_obj() const;
    Vec2 picked_original_pos() const { return _picked_original_pos; }
    // Present exactly while an object is carried.
    Button* decorate_confirm_button() const;
    Button* decorate_cancel_button() const;

    // ---- worlds
    // Whether a child belongs to the current world (taken apart on a world change) rather than
    // to the run (background, player, HUD, touch controls).
    bool is_world_object(const Node* child) const;
    // Between frames, after every call and addition the frame has queued: runs `leaving` while
    // the old world still stands, removes its objects (all but those that cross worlds), then runs
    // `build_next`.
    void _switch_world(std::function<void()> build_next, std::function<void()> leaving = {});
    // Trees and merchant around the camp (which comes with the composed playfield, or with the
    // return from a trip).
    void _build_home_world();
    // Discards the whole playfield and builds a fresh one with the same options at the end of
    // the frame; only the files in the data directory outlive the run.
    void restart();

    // ---- playfield
    Vec2 _random_spawn_pos() override;
    void _spawn_merchant();
    void _load_tree_fixed();
    void _spawn_trees();
    void _respawn_trees();
    Tree* _spawn_random_tree();
    Tree* _spawn_fixed_tree(int64_t id, Vec2 pos);
    Tree* _find_tree_by_id(int64_t id) const;
    double tree_respawn_timer() const { return _tree_respawn_timer; }

    Player* player() const;
    Camp* camp() const;
    HudPort* hud() const;

protected:
    void _build_input(const InputEvent& ev);
    void _decorate_input(const InputEvent& ev);
    void _move_decorate_buttons();
    void _update_build_preview();
    // A left press or a tap on a tower while the world runs opens its panel.
    void _world_input(const InputEvent& ev);

private:
    friend std::unique_ptr<Main> make_playfield(PlayfieldOptions options);

    // ---- what the waves ask of the playfield
    int64_t enemy_count() const override;
    void spawn_enemy(Vec2 pos, double mult, bool boss, bool ranged) override;
    void _drop_chest(Vec2 pos) override;
    HudPort* wave_hud() const override { return hud(); }

    // ---- the journeys' steps, run between frames
    void _depart(int64_t target_level);
    void _arrive_home();
    void _save_towers();
    void _restore_towers();
    void _restore_camp();
    void _spawn_other_world_enemies();
    void _spawn_other_world_level2_enemies();
    void _spawn_population(int64_t packs, double mult, double pack_speed, const std::vector<float>& rare_x,
                           float rare_y_min, float rare_y_max);
    void _spawn_other_world_boss(double mult);
    void _spawn_other_level2_portal(Vec2 pos);
    void _drop_other_boss_weapon(Vec2 pos);
    void _drop_gem_guaranteed(Vec2 pos);
    void _set_background(const char* image);
    void _place_player(Vec2 spot);
    // The spot itself when the character fits there, else the nearest free place around it.
    Vec2 _free_spot_near(Vec2 spot) const;

    // Marks a child of the composition; its handle is taken when Main starts, since nodes get
    // theirs only on entering the world.
    void _keep_across_worlds(const Node* child) { _composed_run_objects.push_back(child); }

    PlayfieldOptions _options;
    WaveDirector _waves{*this};
    RunState _run;
    NodeId _other_boss;
    bool _trip_pending = false;
    bool _build_mode = false;
    NodeId _build_preview;
    NodeId _build_ring;
    NodeId _build_buttons;  // the layer holding the two buttons
    Button* _build_confirm_btn = nullptr;
    Button* _build_cancel_btn = nullptr;
    // The pointer on screen as mouse motion and touch drags last left it.
    Vec2 _build_pointer;
    std::optional<Vec2> _build_pinned;  // world position
    bool _decorate_mode = false;
    std::string _decorate_target;
    Vec2 _picked_original_pos;
    NodeId _picked_obj;
    // What the carried object had, given back when it is put down.
    int _picked_z = 0;
    Color _picked_tint = colors::WHITE;
    uint32_t _picked_layer = 0;
    NodeId _decorate_buttons;  // the layer holding ✓ and ✗
    Button* _decorate_confirm_btn = nullptr;
    Button* _decorate_cancel_btn = nullptr;
    // A failed or held-back save is told once per run.
    bool _decoration_unsaved_told = false;
    double _tree_respawn_timer = 0.0;
    // Children that belong to the run, not to a world; by handle, so a run object that is gone
    // can never be mistaken for a new child at its address.
    std::vector<const Node*> _composed_run_objects;
    std::vector<NodeId> _run_objects;
};

// The composed playfield: Main with its background, camp, player and HUD.
std::unique_ptr<Main> make_playfield(PlayfieldOptions options);
// The real HUD, for the options' default.
std::unique_ptr<Node> make_real_hud();

}  // namespace eh::game
