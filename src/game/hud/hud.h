#pragma once
// The screen-space display over the playfield: the always-visible status widgets, the buttons
// that lead to panels, notices and damage numbers. The panels themselves are units of their own
// under the modal host. World objects reach the HUD through its port (game/hud_port.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui.h"
#include "engine/world.h"
#include "game/hud/modal_host.h"
#include "game/rules/game_data.h"
#include "game/world/hud_port.h"

namespace eh::game {

class HealthOrb;
class Main;
class NoticeList;
class Player;

// The frame's widgets, for the refresh, tests and the runner's dump.
struct HudWidgets {
    Button* settings = nullptr;
    Button* spawn_switch = nullptr;
    Label* attack = nullptr;
    Label* camp = nullptr;
    Label* resources = nullptr;
    Label* wave = nullptr;
    Label* boss_label = nullptr;
    ProgressBar* boss_bar = nullptr;
    NoticeList* notices = nullptr;
    Button* main_weapon = nullptr;
    Button* talent = nullptr;
    Button* inventory = nullptr;
    Button* build = nullptr;
    Button* return_camp = nullptr;
    Button* decorate = nullptr;
    Button* merchant = nullptr;
    Button* camp_button = nullptr;
    Button* portal = nullptr;
    ProgressBar* exp_bar = nullptr;
    Label* level = nullptr;
    HealthOrb* orb = nullptr;
    Label* health = nullptr;
};

class Hud : public UILayer, public HudPort {
public:
    static constexpr int LAYER_INDEX = 5;
    static constexpr int MODAL_LAYER_INDEX = ModalHost::LAYER_INDEX;
    static constexpr size_t MAX_PICKUP_TOASTS = 5;
    static constexpr float CAMP_BUTTON_RANGE = 150.0f;
    static constexpr float PORTAL_BUTTON_RANGE = 120.0f;
    static constexpr float MERCHANT_BUTTON_RANGE = 140.0f;
    static constexpr float OTHER_BOSS_BAR_RANGE = 600.0f;
    static constexpr Color ORB_FILL_COLOR{0.85f, 0.25f, 0.25f};
    static constexpr Color EXP_FILL_COLOR{0.3f, 0.8f, 0.4f};
    static constexpr Color BOSS_TEXT_COLOR{1.0f, 0.4f, 0.4f};
    static constexpr Color TOAST_DEFAULT_COLOR{1.0f, 0.85f, 0.4f};
    static constexpr Color NOTICE_BG{0.05f, 0.05f, 0.08f, 0.85f};
    static constexpr Color BUILD_HINT_COLOR{1.0f, 0.9f, 0.4f};
    static constexpr const char* BUILD_HINT_TEXT = "点击地图放置箭塔，右键取消";
    // While a pad was the last device used.
    static constexpr const char* BUILD_HINT_PAD_TEXT = "点击地图放置箭塔，手柄 B 键取消";
    static constexpr const char* DECORATE_HINT_TEXT = "点击要移动的装饰物，✓ 确认 ✗ 取消";
    static constexpr Color DECORATE_HINT_COLOR{1.0f, 0.9f, 0.4f};
    // The free waves' switch, after the last level.
    static constexpr const char* SPAWN_SWITCH_ON_TEXT = "出怪：开";
    static constexpr const char* SPAWN_SWITCH_OFF_TEXT = "出怪：关";
    static constexpr int TOAST_FONT_SIZE = 18;
    static constexpr double NOTICE_FADE_IN = 0.15;
    static constexpr double NOTICE_HOLD = 2.0;
    static constexpr double NOTICE_FADE_OUT = 0.4;

    Hud();
    void _ready() override;
    void _process(double delta) override;
    // Takes the pause action's press before anything else hears it (see _on_pause_pressed).
    bool dispatch_input(const InputEvent& ev) override;

    // ---- status. The character's three follow its record at the end of every frame in which it
    // changed.
    void update_stats(int64_t hp, int64_t max_hp, int64_t attack);
    void update_progression(int64_t lv, int64_t exp_value, int64_t exp_to_next, int64_t tp);
    void update_resources(int64_t gold, int64_t wood);
    // Shows the player's record when it changed since it was last shown. Also for the runner,
    // whose commands change the record between frames.
    void _follow_status();
    void update_level_wave(int64_t level, int64_t wave, bool is_boss) override;
    void show_free_wave(int64_t n) override;
    void update_camp_health(int64_t health, int64_t max_health) override;
    void on_camp_upgraded(int64_t level) override;
    // ---- boss bar
    void show_boss_bar(int64_t cur, int64_t max) override;
    void update_boss_bar(int64_t cur, int64_t max) override;
    void hide_boss_bar() override;
    // ---- notices and damage numbers
    void show_pickup_toast(const std::string& text, std::optional<Color> color = std::nullopt) override;
    void show_item_pickup(const EquipmentItem& item, bool recycled = false) override;
    void spawn_damage_number(Vec2 world_pos, int64_t amount) override;
    // ---- panels the world asks for
    void show_level_up_choice(int64_t levels_gained) override;
    bool show_death_options() override;
    void show_game_over() override;
    void show_victory_message() override;
    void _toggle_inventory();
    void _toggle_talent_panel();
    void show_tower_panel(Tower& tower) override;
    void show_build_hint(bool active) override;
    void show_decorate_hint(bool active) override;
    std::vector<Rect> button_rects() override;

    // ---- the modal rule, kept by the host
    bool _modal_open() const override { return _modal->is_open(); }
    ModalHost* modal_layer() const { return _modal; }
    // The open modal panel (the dialog aside), or null; and its name, empty when none.
    Control* open_panel() const { return _modal->panel_view(); }
    std::string_view open_panel_name() const { return _modal->open_name(); }
    void _release_touch_controls() { _modal->_release_touch_controls(); }
    // Closes any panel and rebuilds the whole playfield as at program start, at the end of the frame.
    void _restart();

    // ---- the pause menu
    // Opens it when nothing else holds the screen: no panel, and neither build nor decorate mode.
    bool _open_pause_menu();
    // Escape (the pause action): closes the dialog or panel as its "关闭" or "取消" would, else
    // opens the pause menu. False when it was left to a mode, which has its own Escape.
    bool _on_pause_pressed();

    // ---- the frame's buttons
    void _open_settings_panel();
    void _open_merchant_panel();
    void _open_camp_panel();
    void _open_build_panel();
    // Home from the other world; asks first while drops still lie on its ground.
    void _on_return_clicked();
    void _on_portal_clicked();
    void _on_spawn_switch_pressed();
    // The main weapon panel; nothing without a player or while a panel is open.
    void _open_skill_link_panel();
    // Ends the decorate mode while it is on, else opens the decorate panel.
    void _on_decorate_pressed();
    // The main weapon panel's socket choice, kept while the panel is closed.
    int64_t socket_selected() const { return _socket_selected; }

    // ---- inspection
    const HudWidgets& widgets() const { return _w; }
    // The build mode's hint line, once made.
    const Label* build_hint() const { return _build_hint; }
    // The decorate mode's hint line, once made.
    const Label* decorate_hint() const { return _decorate_hint; }
    // The player found at start, while it is still in the world.
    Player* player() const;

private:
    enum class BossSource : uint8_t { None, Home, Other };

    void _build_frame();
    void _refresh();
    void _refresh_main(Main& main);
    bool _near(const char* group, float range) const;
    void _set_boss_bar_shown(bool shown);
    // Once per program, whenever the HUD first sees that the settings file was refused.
    void _tell_settings_refusal(Main& main);
    bool _home_boss_alive() const;
    // A victory reported under an open panel waits for the screen to be free.
    void _show_pending_victory();
    void _push_notice(std::unique_ptr<Control> box);
    // B and Tab, heard while the world is paused too: each closes its own panel.
    void _read_panel_keys();
    // The hints name the buttons of the device last used.
    void _follow_device();

    HudWidgets _w;
    Label* _build_hint = nullptr;
    Label* _decorate_hint = nullptr;
    ModalHost* _modal = nullptr;
    NodeId _player;
    // The record's change count last shown; none before the first showing.
    std::optional<uint64_t> _shown_revision;
    BossSource _boss_source = BossSource::None;
    bool _victory_pending = false;
    int64_t _socket_selected = 0;
};

// The window lost focus: the game pauses under its menu when nothing else holds the screen.
void pause_on_focus_loss(World& world);

}  // namespace eh::game
