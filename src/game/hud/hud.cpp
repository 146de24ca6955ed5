// The frame of the display: its widgets, the status operations, the per-frame refresh, and the
// requests that lead to panels.

#include "game/hud/hud.h"

#include <algorithm>
#include <cstdio>

#include "game/hud/build_panel.h"
#include "game/hud/camp_panel.h"
#include "game/hud/damage_number_layer.h"
#include "game/hud/death_panel.h"
#include "game/hud/decorate_panel.h"
#include "game/hud/game_over_panel.h"
#include "game/hud/hud_widgets.h"
#include "game/hud/inventory_panel.h"
#include "game/hud/level_up_panel.h"
#include "game/hud/merchant_panel.h"
#include "game/hud/panel_kit.h"
#include "game/hud/pause_panel.h"
#include "game/hud/portal_panel.h"
#include "game/hud/return_confirm_panel.h"
#include "game/hud/settings_panel.h"
#include "game/hud/skill_link_panel.h"
#include "game/hud/talent_panel.h"
#include "game/hud/tower_panel.h"
#include "game/hud/victory_panel.h"
#include "game/playfield/main.h"
#include "game/records/settings.h"
#include "game/rules/text_format.h"
#include "game/world/enemy.h"
#include "game/world/player.h"
#include "game/world/tower.h"

namespace eh::game {

namespace {

// Layout for the 1280 x 720 logical screen.
constexpr float MARGIN = 12;
constexpr Vec2 COLUMN_BUTTON{100, 40};
constexpr float COLUMN_X = World::SCREEN_SIZE.x - MARGIN - COLUMN_BUTTON.x;
constexpr float COLUMN_STEP = 48;
constexpr Vec2 CENTRE_BUTTON{120, 40};
constexpr float CENTRE_STACK_TOP = 410;  // just under the character, who stands mid-screen
constexpr float STATUS_X = 96;
constexpr Vec2 ORB_SIZE{64, 64};
constexpr float ORB_MARGIN = 16;
constexpr Rect EXP_BAR_RECT{390, 696, 500, 12};
constexpr Color BOSS_BAR_FILL{0.82f, 0.18f, 0.16f};
constexpr Color STATUS_OUTLINE{0.0f, 0.0f, 0.0f, 0.85f};
constexpr int STATUS_FONT = 18;
// Under the wave line and a boss's bar.
constexpr Rect BUILD_HINT_RECT{340, 96, 600, 30};

template <class T>
T* add_at(Control* parent, std::unique_ptr<T> c, Rect r, const char* name) {
    c->set_name(name);
    c->set_rect(r);
    return parent->add(std::move(c));
}

Label* status_label(Control* parent, const char* name, Rect r, std::string text, int size = STATUS_FONT,
                    Color color = ui_theme::TEXT, HAlign align = HAlign::Left) {
    auto l = std::make_unique<Label>(std::move(text), size, color);
    l->set_outline(2, STATUS_OUTLINE);
    l->set_horizontal_alignment(align);
    return add_at(parent, std::move(l), r, name);
}

Button* frame_button(Control* parent, const char* name, Rect r, std::string text, std::function<void()> fn) {
    auto b = std::make_unique<Button>(std::move(text));
    b->on_pressed = std::move(fn);
    return add_at(parent, std::move(b), r, name);
}

}  // namespace

Hud::Hud() : UILayer("Hud") {
    set_layer_index(LAYER_INDEX);
    _build_frame();
    add(std::make_unique<DamageNumberLayer>());
    _modal = add(std::make_unique<ModalHost>());
}

void Hud::_ready() {
    set_pause_mode(PauseMode::Always);
    add_to_group("hud");
    // The player comes before the HUD in the composed playfield, so it is in its group by now.
    if (Player* p = world()->first<Player>("player")) _player = p->id();
    _modal->set_player(_player);
}

void Hud::_build_frame() {
    // A plain full-screen holder, so that the widgets are one subtree under the layer.
    auto root_holder = std::make_unique<Control>("Frame");
    root_holder->anchor_full_rect();
    root_holder->set_mouse_filter(MouseFilter::Ignore);
    Control* root = add(std::move(root_holder));

    _w.settings = frame_button(root, "SettingsButton", {MARGIN, MARGIN, 72, 36}, "设置",
                               [this] { _open_settings_panel(); });
    _w.spawn_switch = frame_button(root, "SpawnSwitch", {MARGIN, 96, 120, 36}, SPAWN_SWITCH_OFF_TEXT,
                                   [this] { _on_spawn_switch_pressed(); });
    _w.spawn_switch->set_visible(false);
    _w.attack = status_label(root, "AttackText", {STATUS_X, 10, 240, 24}, "");
    _w.camp = status_label(root, "CampText", {STATUS_X, 36, 240, 24},
                           format_text("营地 %lld/%lld", CAMP_MAX_HEALTH, CAMP_MAX_HEALTH));
    _w.resources = status_label(root, "ResourceText", {STATUS_X, 62, 240, 24}, "金币 0  木材 0");

    _w.wave = status_label(root, "WaveText", {390, 8, 500, 32}, "", 24, ui_theme::TEXT, HAlign::Center);
    _w.boss_label = status_label(root, "BossLabel", {440, 42, 400, 24}, "Boss", STATUS_FONT, BOSS_TEXT_COLOR,
                                 HAlign::Center);
    _w.boss_label->set_visible(false);
    auto boss_bar = std::make_unique<ProgressBar>();
    boss_bar->set_fill_color(BOSS_BAR_FILL);
    boss_bar->set_corner_radius(5);
    _w.boss_bar = add_at(root, std::move(boss_bar), {440, 68, 400, 14}, "BossBar");
    _w.boss_bar->set_range(0, 1);
    _w.boss_bar->set_value(1);
    _w.boss_bar->set_visible(false);

    auto column = [](int i) { return Rect({COLUMN_X, MARGIN + COLUMN_STEP * float(i)}, COLUMN_BUTTON); };
    _w.main_weapon =
        frame_button(root, "MainWeaponButton", column(0), "主武器", [this] { _open_skill_link_panel(); });
    _w.inventory = frame_button(root, "InventoryButton", column(1), "背包", [this] { _toggle_inventory(); });
    _w.build = frame_button(root, "BuildButton", column(2), "建造", [this] { _open_build_panel(); });
    _w.return_camp =
        frame_button(root, "ReturnButton", column(2), "回营地", [this] { _on_return_clicked(); });
    _w.return_camp->set_visible(false);
    _w.decorate = frame_button(root, "DecorateButton", column(3), "装饰", [this] { _on_decorate_pressed(); });
    // Below the column rather than on the main-weapon button, so both stay reachable.
    _w.talent = frame_button(root, "TalentButton", column(4), "天赋(0)", [this] { _toggle_talent_panel(); });

    auto centre = [](int i) {
        return Rect(
            {(World::SCREEN_SIZE.x - CENTRE_BUTTON.x) * 0.5f, CENTRE_STACK_TOP + COLUMN_STEP * float(i)},
            CENTRE_BUTTON);
    };
    _w.merchant = frame_button(root, "MerchantButton", centre(0), "商人", [this] { _open_merchant_panel(); });
    _w.camp_button = frame_button(root, "CampButton", centre(1), "营地", [this] { _open_camp_panel(); });
    _w.portal = frame_button(root, "PortalButton", centre(2), "传送", [this] { _on_portal_clicked(); });
    for (Button* b : {_w.merchant, _w.camp_button, _w.portal}) b->set_visible(false);

    auto exp_bar = std::make_unique<ProgressBar>();
    exp_bar->set_fill_color(EXP_FILL_COLOR);
    exp_bar->set_corner_radius(EXP_BAR_RECT.size.y * 0.5f);
    exp_bar->set_range(0, 1);
    exp_bar->set_value(0);
    _w.exp_bar = add_at(root, std::move(exp_bar), EXP_BAR_RECT, "ExpBar");
    _w.level =
        status_label(root, "LevelText", {EXP_BAR_RECT.position.x, EXP_BAR_RECT.position.y - 26, 500, 24}, "",
                     16, ui_theme::TEXT, HAlign::Center);

    auto orb = std::make_unique<HealthOrb>();
    orb->set_fill_color(ORB_FILL_COLOR);
    orb->set_fill_level(1.0f);
    _w.orb = add_at(root, std::move(orb),
                    {World::SCREEN_SIZE - ORB_SIZE - Vec2{ORB_MARGIN, ORB_MARGIN}, ORB_SIZE}, "HealthOrb");
    auto health = std::make_unique<Label>("", 15, colors::WHITE);
    health->set_outline(2, Color(0.1f, 0.02f, 0.02f, 0.95f));
    health->set_horizontal_alignment(HAlign::Center);
    health->set_name("HealthText");
    health->anchor_full_rect();
    _w.health = _w.orb->add(std::move(health));

    // Last, so notices draw over the other widgets (the panels' overlay still covers them).
    auto notices = std::make_unique<NoticeList>();
    notices->set_position({820, 96});
    _w.notices = root->add(std::move(notices));
}

// ---------------------------------------------------------------- status

void Hud::update_stats(int64_t hp, int64_t max_hp, int64_t attack) {
    float level = max_hp > 0 ? float(double(hp) / double(max_hp)) : 0.0f;
    _w.orb->set_fill_level(std::clamp(level, 0.0f, 1.0f));
    _w.health->set_text(format_text("%lld/%lld", hp, max_hp));
    _w.attack->set_text(format_text("攻击力 %lld", attack));
}

void Hud::update_progression(int64_t lv, int64_t exp_value, int64_t exp_to_next, int64_t tp) {
    _w.exp_bar->set_range(0, double(exp_to_next));
    _w.exp_bar->set_value(double(exp_value));
    _w.level->set_text(format_text("Lv.%lld  %lld/%lld", lv, exp_value, exp_to_next));
    _w.talent->set_text(format_text("天赋(%lld)", tp));
}

void Hud::update_resources(int64_t gold, int64_t wood) {
    _w.resources->set_text(format_text("金币 %lld  木材 %lld", gold, wood));
}

void Hud::update_level_wave(int64_t level, int64_t wave, bool is_boss) {
    _w.wave->set_text(is_boss ? format_text("第 %lld 关 - Boss", level)
                              : format_text("第 %lld 关 - 第 %lld 波", level, wave));
}

void Hud::show_free_wave(int64_t n) {
    _w.wave->set_text(format_text("自由刷怪 · 第 %lld 波", n));
}

void Hud::update_camp_health(int64_t health, int64_t max_health) {
    // The stored health may fall below 0 on the last blow; the display stops at 0.
    _w.camp->set_text(format_text("营地 %lld/%lld", std::max<int64_t>(health, 0), max_health));
}

void Hud::on_camp_upgraded(int64_t level) {
    if (level >= 2) _w.build->set_visible(true);
}

void Hud::_set_boss_bar_shown(bool shown) {
    _w.boss_bar->set_visible(shown);
    _w.boss_label->set_visible(shown);
}

// A boss of the home world's waves reports itself; the refresh follows only the other world's.
void Hud::show_boss_bar(int64_t cur, int64_t max) {
    _w.boss_bar->set_range(0, double(max));
    _w.boss_bar->set_value(double(cur));
    _w.boss_label->set_text("Boss");
    _set_boss_bar_shown(true);
    _boss_source = BossSource::Home;
}

void Hud::update_boss_bar(int64_t cur, int64_t max) {
    _w.boss_bar->set_range(0, double(max));
    _w.boss_bar->set_value(double(cur));
}

void Hud::hide_boss_bar() {
    _set_boss_bar_shown(false);
    _boss_source = BossSource::None;
}

bool Hud::_home_boss_alive() const {
    for (Node* n : world()->group("enemies")) {
        auto* e = dynamic_cast<Enemy*>(n);
        if (e && e->is_boss && !e->is_dying() && !e->is_queued_for_deletion()) return true;
    }
    return false;
}

// ---------------------------------------------------------------- refresh

Player* Hud::player() const {
    return world() ? world()->find<Player>(_player) : nullptr;
}

void Hud::_process(double delta) {
    UILayer::_process(delta);
    _read_panel_keys();
    _show_pending_victory();
    _refresh();
    _follow_device();
    // At the end of the frame, after every object's update and the hits that land then, so the
    // widgets show the frame's last values.
    call_deferred([w = world(), id = id()] {
        if (auto* hud = w->find<Hud>(id)) hud->_follow_status();
    });
}

void Hud::_read_panel_keys() {
    const Input& in = world()->input();
    // A world paused with no panel is in a mode, over which nothing opens.
    const bool may_act = _modal->is_open() || !world()->paused();
    if (may_act && in.is_action_just_pressed("toggle_talent")) _toggle_talent_panel();
    if (may_act && in.is_action_just_pressed("toggle_inventory")) _toggle_inventory();
}

bool Hud::dispatch_input(const InputEvent& ev) {
    if (world() && world()->input().is_action_press_event("pause", ev) && _on_pause_pressed()) return true;
    return UILayer::dispatch_input(ev);
}

bool Hud::_on_pause_pressed() {
    if (_modal->escape()) return true;
    return _open_pause_menu();
}

bool Hud::_open_pause_menu() {
    if (_modal->is_open()) return false;
    Main* m = world()->first<Main>("main");
    if (m && (m->is_build_mode() || m->is_decorate_mode())) return false;
    return _modal->open(std::make_unique<PausePanel>());
}

void pause_on_focus_loss(World& world) {
    if (auto* hud = world.first<Hud>("hud")) hud->_open_pause_menu();
}

void Hud::_follow_status() {
    Player* p = player();
    if (!p) return;
    const PlayerStatus& s = p->status();
    if (_shown_revision == s.revision()) return;
    _shown_revision = s.revision();
    update_stats(s.health(), s.max_health(), s.attack_damage());
    update_progression(s.level(), s.xp(), exp_to_next_level(s.level()), s.talent_points());
    update_resources(s.gold(), s.wood());
}

bool Hud::_near(const char* group, float range) const {
    if (_modal_open()) return false;
    // Over the decorate mode a panel would take the keys, and the mode's Enter with them.
    if (Main* m = world()->first<Main>("main"); m && m->is_decorate_mode()) return false;
    auto* target = dynamic_cast<Node2D*>(world()->first_in_group(group));
    Player* p = player();
    return target && p && p->global_position().distance_to(target->global_position()) < range;
}

void Hud::_refresh() {
    World* w = world();
    Main* main = w->first<Main>("main");
    if (main) _tell_settings_refusal(*main);
    if (!player()) return;

    if (main) {
        // Abroad the waves stand still, whatever the switch says.
        bool switch_shown = main->is_free_mode() && !main->is_in_other_world();
        _w.spawn_switch->set_visible(switch_shown);
        if (switch_shown)
            _w.spawn_switch->set_text(main->is_spawn_switch() ? SPAWN_SWITCH_ON_TEXT : SPAWN_SWITCH_OFF_TEXT);
    }

    _w.camp_button->set_visible(_near("camp", CAMP_BUTTON_RANGE));
    _w.portal->set_visible(_near("portal", PORTAL_BUTTON_RANGE));
    _w.merchant->set_visible(_near("merchant", MERCHANT_BUTTON_RANGE));

    if (main) _refresh_main(*main);
    // A home boss's bar lasts as long as a boss of the waves is alive, even one taken away unkilled.
    if (_boss_source == BossSource::Home && !_home_boss_alive()) hide_boss_bar();
}

void Hud::_refresh_main(Main& main) {
    Enemy* boss = main.get_other_boss();
    Player* p = player();
    if (boss && p && p->global_position().distance_to(boss->global_position()) < OTHER_BOSS_BAR_RANGE) {
        _w.boss_bar->set_range(0, boss->max_health);
        _w.boss_bar->set_value(boss->health);
        _w.boss_label->set_text("异界 Boss");
        _set_boss_bar_shown(true);
        _boss_source = BossSource::Other;
    } else if (boss || _boss_source == BossSource::Other) {
        // Far from the boss, or the boss is gone: its bar must not stay.
        hide_boss_bar();
    }

    bool other = main.is_in_other_world();
    _w.build->set_visible(!other);
    _w.decorate->set_visible(!other);
    _w.return_camp->set_visible(other);
    const char* deco_text = main.is_decorate_mode() ? "完成" : "装饰";
    if (_w.decorate->text() != deco_text) _w.decorate->set_text(deco_text);
}

void Hud::_tell_settings_refusal(Main& main) {
    // The settings may have been refused before there was a HUD to say so: they keep the notice.
    if (Settings* s = main.settings(); s && s->take_refusal_notice())
        show_pickup_toast(Settings::REFUSED_NOTICE, REFUSED_COLOR);
}

void Hud::_on_return_clicked() {
    // The overlay swallows presses while a panel stands; this holds for a call from elsewhere.
    if (_modal_open()) return;
    ReturnConfirmPanel::_request_return(_modal->context());
}

void Hud::_on_spawn_switch_pressed() {
    if (Main* m = world()->first<Main>("main")) m->set_spawn_switch(!m->is_spawn_switch());
}

// ---------------------------------------------------------------- panels

void Hud::show_level_up_choice(int64_t) {
    // One choice per call however many levels came at once; none while a panel is open.
    _modal->open(std::make_unique<LevelUpPanel>());
}

void Hud::_toggle_talent_panel() {
    _modal->toggle(std::make_unique<TalentPanel>());
}

bool Hud::show_death_options() {
    // A death is never lost: it outranks whatever panel is open (a pending boost choice is
    // dropped, the levels stay gained), except the end of the run itself.
    if (_modal->is_open(GameOverPanel::NAME) || _modal->is_open(DeathPanel::NAME)) return true;
    _modal->close();
    _modal->open(std::make_unique<DeathPanel>());
    return true;
}

void Hud::show_game_over() {
    // The end of the run is never lost either: it closes whatever panel is open, the death panel
    // included, and shows once however many blows the fallen camp still takes.
    if (_modal->is_open(GameOverPanel::NAME)) return;
    _modal->close();
    _modal->open(std::make_unique<GameOverPanel>());
}

void Hud::_toggle_inventory() {
    // Without a player there is no bag to show.
    if (!player() && !_modal->is_open()) return;
    _modal->toggle(std::make_unique<InventoryPanel>());
}

void Hud::_open_skill_link_panel() {
    if (!player()) return;
    _modal->open(std::make_unique<SkillLinkPanel>(_socket_selected));
}

void Hud::_open_camp_panel() {
    if (_modal->open(std::make_unique<CampPanel>())) _w.camp_button->set_visible(false);
}

void Hud::_open_merchant_panel() {
    if (_modal->open(std::make_unique<MerchantPanel>())) _w.merchant->set_visible(false);
}

void Hud::_on_portal_clicked() {
    // A journey already asked for is made between frames; the portal is not offered again before.
    Main* m = world()->first<Main>("main");
    if (m && m->is_trip_pending()) return;
    if (_modal->open(std::make_unique<PortalPanel>())) _w.portal->set_visible(false);
}

void Hud::_open_build_panel() {
    _modal->open(std::make_unique<BuildPanel>());
}

void Hud::_open_settings_panel() {
    _modal->open(std::make_unique<SettingsPanel>());
}

void Hud::show_tower_panel(Tower& tower) {
    _modal->open(std::make_unique<TowerPanel>(tower.id()));
}

void Hud::show_build_hint(bool active) {
    if (!active) {
        if (_build_hint) _build_hint->set_visible(false);
        return;
    }
    if (!_build_hint) {
        Control* frame = static_cast<Control*>(_w.wave->parent());
        _build_hint = status_label(frame, "BuildHint", BUILD_HINT_RECT, BUILD_HINT_TEXT, 20, BUILD_HINT_COLOR,
                                   HAlign::Center);
    }
    _build_hint->set_visible(true);
    _follow_device();
}

void Hud::show_decorate_hint(bool active) {
    // The mode's button tells at once what its next click does, not only at the frame's refresh.
    _w.decorate->set_text(active ? "完成" : "装饰");
    if (!active) {
        if (_decorate_hint) _decorate_hint->set_visible(false);
        return;
    }
    if (!_decorate_hint) {
        Control* frame = static_cast<Control*>(_w.wave->parent());
        auto line = std::make_unique<MarkedHintLine>(DECORATE_HINT_TEXT, 20, DECORATE_HINT_COLOR);
        line->set_outline(2, STATUS_OUTLINE);
        line->set_horizontal_alignment(HAlign::Center);
        _decorate_hint = add_at(frame, std::move(line), BUILD_HINT_RECT, "DecorateHint");
    }
    _decorate_hint->set_visible(true);
}

void Hud::_on_decorate_pressed() {
    Main* m = world()->first<Main>("main");
    if (!m) return;
    if (m->is_decorate_mode()) {
        m->exit_decorate_mode();
        return;
    }
    _modal->open(std::make_unique<DecoratePanel>());
}

void Hud::_follow_device() {
    if (!_build_hint) return;
    const char* text = world()->input().gamepad_last_used() ? BUILD_HINT_PAD_TEXT : BUILD_HINT_TEXT;
    if (_build_hint->text() != text) _build_hint->set_text(text);
}

std::vector<Rect> Hud::button_rects() {
    layout();
    std::vector<Rect> rects;
    // The frame's buttons only: a panel's overlay keeps the build mode from any press anyway.
    for (Button* b : {_w.settings, _w.spawn_switch, _w.main_weapon, _w.inventory, _w.build, _w.return_camp,
                      _w.decorate, _w.talent, _w.merchant, _w.camp_button, _w.portal})
        if (b->is_visible_in_tree()) rects.push_back(b->global_rect());
    return rects;
}

void Hud::_restart() {
    _modal->context().restart_run();
}

void Hud::show_victory_message() {
    // A victory is never lost: under another panel it waits until the screen is free.
    _victory_pending = true;
    _show_pending_victory();
}

void Hud::_show_pending_victory() {
    if (_victory_pending && _modal->open(std::make_unique<VictoryPanel>())) _victory_pending = false;
}

}  // namespace eh::game
