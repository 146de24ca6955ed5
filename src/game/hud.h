#pragma once
// The screen-space display over the playfield: status widgets, the buttons that lead to panels,
// notices, damage numbers and the modal panels. World objects find it through the group "hud";
// tests subclass it and override the operations they want to watch.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/ui.h"
#include "engine/world.h"
#include "game/game_data.h"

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

class Hud : public UILayer {
public:
    static constexpr int LAYER_INDEX = 5;
    static constexpr int MODAL_LAYER_INDEX = 10;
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
    static constexpr Color OVERLAY_COLOR{0.0f, 0.0f, 0.0f, 0.5f};
    static constexpr int TOAST_FONT_SIZE = 18;
    static constexpr double NOTICE_FADE_IN = 0.15;
    static constexpr double NOTICE_HOLD = 2.0;
    static constexpr double NOTICE_FADE_OUT = 0.4;

    Hud();
    void _ready() override;
    void _process(double delta) override;

    // ---- status
    virtual void update_stats(int64_t hp, int64_t max_hp, int64_t attack);
    virtual void update_progression(int64_t lv, int64_t exp_value, int64_t exp_to_next, int64_t tp);
    virtual void update_resources(int64_t gold, int64_t wood);
    virtual void update_level_wave(int64_t level, int64_t wave, bool is_boss);
    virtual void show_free_wave(int64_t n);
    virtual void update_camp_health(int64_t health, int64_t max_health);
    virtual void on_camp_upgraded(int64_t level);
    // ---- boss bar
    virtual void show_boss_bar(int64_t cur, int64_t max);
    virtual void update_boss_bar(int64_t cur, int64_t max);
    virtual void hide_boss_bar();
    // ---- notices and damage numbers
    virtual void show_pickup_toast(const std::string& text, std::optional<Color> color = std::nullopt);
    virtual void show_item_pickup(const EquipmentItem& item, bool recycled = false);
    virtual void spawn_damage_number(Vec2 world_pos, int64_t amount);
    // ---- panels
    virtual void show_level_up_choice(int64_t levels_gained);
    // True when the HUD offers the death panel (this one always does, even when the modal rule
    // drops the request); the player revives at once otherwise.
    virtual bool show_death_options();
    virtual void show_game_over();
    virtual void show_victory_message();
    virtual void _toggle_inventory();
    virtual void _toggle_talent_panel();

    // ---- the modal rule, for every panel
    using PanelBuilder = std::function<std::unique_ptr<Control>()>;
    // Opens a panel into `slot`; false when a panel is already open and the request is dropped.
    bool _open_modal(Control*& slot, const PanelBuilder& build);
    // Removes the panel if any and always unpauses.
    void _close_modal(Control*& slot);
    // Builds the open panel again in place; the flag and the pause stay.
    void _rebuild_modal(Control*& slot, const PanelBuilder& build);
    // Closes `slot` when it is the open panel, does nothing while another is open, else `open`s.
    void _toggle_modal(Control*& slot, const std::function<void()>& open);
    // Straight from one panel to the next: no frame runs the world in between.
    void _switch_modal(Control*& from, Control*& to, const PanelBuilder& build);
    // Black at half alpha over the whole screen; swallows every press and motion.
    std::unique_ptr<ColorRect> _make_fullscreen_overlay() const;
    // A modal panel's full-screen container: the overlay, then `content` centred on top.
    std::unique_ptr<Control> _make_modal_container(std::string name, std::unique_ptr<Control> content) const;
    // A framed column headed by `title` (a label named "Title"); `column` receives the column.
    static std::unique_ptr<Panel> _make_panel_box(const std::string& title, VBox*& column);
    void _release_touch_controls();

    // ---- panels of this unit
    std::unique_ptr<Control> _build_level_up_panel();
    std::unique_ptr<Control> _build_talent_panel();
    std::unique_ptr<Control> _build_death_panel();
    std::unique_ptr<Control> _build_game_over_panel();
    void _on_buff_chosen(const Buff& buff);
    void _on_talent_plus(const std::string& id);
    void _on_revive();
    // Unpauses and rebuilds the whole playfield as at program start, at the end of the frame.
    void _restart();

    // ---- buttons whose panels arrive with their own units; wired now, doing nothing yet
    void _open_settings_panel() {}
    void _open_skill_link_panel() {}
    void _open_merchant_panel() {}
    void _open_camp_panel() {}
    void _open_portal_panel() {}
    void _open_build_panel() {}
    void _on_decorate_pressed() {}
    void _on_return_pressed();
    void _on_spawn_switch_pressed();

    // ---- state
    bool _modal_open = false;
    Control* _level_up_panel = nullptr;
    Control* _talent_panel = nullptr;
    Control* _death_panel = nullptr;
    Control* _game_over_panel = nullptr;
    // The item detail dialog lives outside the modal flag.
    Control* _detail_panel = nullptr;
    bool _detail_sets_pause = false;

    // ---- inspection
    const HudWidgets& widgets() const { return _w; }
    UILayer* modal_layer() const { return _modal_layer; }
    // The open modal panel (the detail dialog aside), or null.
    Control* open_panel() const;
    // The player found at start, while it is still in the world.
    Player* player() const;

private:
    enum class BossSource : uint8_t { None, Home, Other };

    void _build_frame();
    void _refresh();
    void _refresh_main(Main& main);
    bool _near(const char* group, float range) const;
    void _set_boss_bar_shown(bool shown);
    bool _home_boss_alive() const;
    void _push_notice(std::unique_ptr<Control> box);

    HudWidgets _w;
    UILayer* _modal_layer = nullptr;
    Player* _player = nullptr;
    BossSource _boss_source = BossSource::None;
};

}  // namespace eh::game
