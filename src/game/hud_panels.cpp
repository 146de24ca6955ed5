// The panels of progression and of the end of a run: level-up, talents, death and game over.

#include <cstdio>

#include "game/hud.h"
#include "game/main.h"
#include "game/player.h"
#include "game/text_format.h"

namespace eh::game {

namespace {

constexpr Vec2 BUFF_BUTTON_MIN{340, 64};
constexpr Vec2 END_BUTTON_MIN{220, 46};
constexpr Vec2 PLUS_BUTTON{40, 40};
constexpr Vec2 CLOSE_BUTTON_MIN{140, 42};
constexpr float TALENT_TEXT_MIN_WIDTH = 300;
constexpr float TALENT_LEVEL_WIDTH = 76;

// The column owns the button; the returned pointer serves for naming or further setup while the
// column keeps it.
Button* centred_button(VBox* column, std::string text, Vec2 min, std::function<void()> fn) {
    auto b = std::make_unique<Button>(std::move(text));
    b->set_custom_minimum_size(min);
    b->set_h_size_flag(SizeFlag::Center);
    b->on_pressed = std::move(fn);
    return column->add(std::move(b));
}

Label* line(VBox* column, std::string text, int size = 18, Color color = ui_theme::TEXT) {
    auto l = std::make_unique<Label>(std::move(text), size, color);
    l->set_horizontal_alignment(HAlign::Center);
    return column->add(std::move(l));
}

}  // namespace

// ---------------------------------------------------------------- level-up

void Hud::show_level_up_choice(int64_t) {
    // One choice per call however many levels came at once; none while a panel is open.
    _open_modal(_level_up_panel, [this] { return _build_level_up_panel(); });
}

// The buffs are rolled here, as the panel is built, so each build makes a new offer.
std::unique_ptr<Control> Hud::_build_level_up_panel() {
    VBox* column = nullptr;
    auto panel = _make_panel_box("升级！选择一个增益", column);
    for (const Buff& buff : roll_buffs(BUFF_CHOICES)) {
        // The callback takes its own copy of the buff, since the rolled list lasts only as long as
        // this loop.
        Button* b = centred_button(column, buff.name + "\n" + buff.desc, BUFF_BUTTON_MIN,
                                   [this, buff] { _on_buff_chosen(buff); });
        b->set_name("Buff_" + buff.id);
    }
    return _make_modal_container("LevelUpPanel", std::move(panel));
}

// buff refers to the copy held by the pressed button's callback, so it is applied before the
// close, which may take that button away. Without a player the panel still closes, and the choice
// has no effect.
void Hud::_on_buff_chosen(const Buff& buff) {
    if (Player* p = player()) p->apply_buff(buff);
    _close_modal(_level_up_panel);
}

// ---------------------------------------------------------------- talents

void Hud::_toggle_talent_panel() {
    // The outer function runs when the toggle has to open the panel; the inner one builds its
    // content.
    _toggle_modal(_talent_panel,
                  [this] { _open_modal(_talent_panel, [this] { return _build_talent_panel(); }); });
}

std::unique_ptr<Control> Hud::_build_talent_panel() {
    Player* p = player();
    // Without a player the points are zero, which disables every "+" below.
    int64_t points = p ? p->talent_points : 0;
    VBox* column = nullptr;
    auto panel = _make_panel_box("天赋", column);
    line(column, format_text("天赋点 %lld", points), 18, Color(1.0f, 0.85f, 0.4f));
    for (const Talent& t : TALENTS()) {
        int64_t lv = p ? p->talent_level(t.id) : 0;
        auto row = std::make_unique<HBox>();
        row->set_separation(10);
        row->set_name("Talent_" + t.id);
        auto text = std::make_unique<Label>(t.name + "  " + t.desc);
        text->set_expand_h(true);
        text->set_custom_minimum_size({TALENT_TEXT_MIN_WIDTH, 0});
        row->add(std::move(text));
        auto level = std::make_unique<Label>(format_text("Lv.%lld/%lld", lv, t.max_level));
        level->set_custom_minimum_size({TALENT_LEVEL_WIDTH, 0});
        level->set_horizontal_alignment(HAlign::Right);
        row->add(std::move(level));
        auto plus = std::make_unique<Button>("+");
        plus->set_custom_minimum_size(PLUS_BUTTON);
        plus->set_v_size_flag(SizeFlag::Center);
        // A talent at its top level stays disabled however many points are left, and with no
        // points all of them are.
        plus->set_disabled(points <= 0 || lv >= t.max_level);
        // Copies the id, as the button outlives this loop's reference to the talent.
        plus->on_pressed = [this, id = t.id] { _on_talent_plus(id); };
        row->add(std::move(plus));
        column->add(std::move(row));
    }
    centred_button(column, "关闭", CLOSE_BUTTON_MIN, [this] { _close_modal(_talent_panel); });
    return _make_modal_container("TalentPanel", std::move(panel));
}

// Rebuilds only after a point was really spent, so that the points line, the level and all the "+"
// buttons follow from the same new state. id is not used after the rebuild, which may replace the
// button whose callback holds it.
void Hud::_on_talent_plus(const std::string& id) {
    Player* p = player();
    if (!p || !p->spend_talent_point(id)) return;
    _rebuild_modal(_talent_panel, [this] { return _build_talent_panel(); });
}

// ---------------------------------------------------------------- death

bool Hud::show_death_options() {
    if (_level_up_panel) {
        // Death outranks the pending boost: the levels stay gained, the choice is dropped.
        _close_modal(_level_up_panel);
    }
    // Has to follow the close above: a modal is not opened while another panel is still up.
    _open_modal(_death_panel, [this] { return _build_death_panel(); });
    return true;
}

// Offers no close button: the choices on it are to revive in the same run or to start a new one.
std::unique_ptr<Control> Hud::_build_death_panel() {
    VBox* column = nullptr;
    auto panel = _make_panel_box("你死了", column);
    centred_button(column, "复活", END_BUTTON_MIN, [this] { _on_revive(); });
    centred_button(column, "重新开始", END_BUTTON_MIN, [this] { _restart(); });
    return _make_modal_container("DeathPanel", std::move(panel));
}

// The panel closes even when there is no player to bring back.
void Hud::_on_revive() {
    if (Player* p = player()) p->respawn();
    _close_modal(_death_panel);
}

// ---------------------------------------------------------------- game over

void Hud::show_game_over() {
    _open_modal(_game_over_panel, [this] { return _build_game_over_panel(); });
}

// Unlike the death panel this one has no revive, so its single button leads to a new run.
std::unique_ptr<Control> Hud::_build_game_over_panel() {
    VBox* column = nullptr;
    auto panel = _make_panel_box("营地被摧毁，游戏失败", column);
    centred_button(column, "重新开始", END_BUTTON_MIN, [this] { _restart(); });
    return _make_modal_container("GameOverPanel", std::move(panel));
}

// ---------------------------------------------------------------- restart

void Hud::_restart() {
    // Works on the world, which stays, while the root below it is swapped for a new playfield.
    // Without a Main there is no data directory to start from, and nothing happens.
    World* w = world();
    Main* main = w->first<Main>("main");
    if (!main) return;
    // The pause is a state of the world and not of the root being replaced, so it is lifted here
    // for the new run.
    w->set_paused(false);
    // Only the files in the data directory outlive the run.
    w->replace_root_deferred([dir = main->data_dir()] { return make_playfield(dir, true); });
}

}  // namespace eh::game
