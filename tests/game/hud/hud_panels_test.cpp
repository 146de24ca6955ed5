/*
 * Checks the panels that pause the game: the level-up choice, the talents, death, game over, and
 * the restart offered by the last two. Tests cause an event through the player, the camp, a button
 * or a key, then look at the modal layer's open panel, its buttons and the world's pause. Panels
 * have a rank: game over replaces whatever is open in these tests and gives way to nothing, while
 * death replaces the talents and the level-up choice. Clicks can close or rebuild a panel, so
 * panel() is asked again afterwards and old pointers are dropped.
 */
#include <fstream>
#include <set>

#include "case_names.h"
#include "fixtures/file_bytes.h"
#include "fixtures/hud_fixture.h"
#include "game/hud/item_detail_dialog.h"
#include "game/world/enemy.h"
#include "game/world/projectile.h"

namespace eh::game::testing {
namespace {

using test_cases::PrintTo;

// Returns the text of the first label named "Title" met in the walk, or an empty string if there
// is none. The panel must not be null, so callers first assert which panel is open.
std::string title_of(Control* panel) {
    std::vector<Node*> stack{panel};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (auto* l = dynamic_cast<Label*>(n); l && l->name() == "Title") return l->text();
        for (auto& c : n->children()) stack.push_back(c.get());
    }
    return {};
}

using test_files::read_file;

// ---------------------------------------------------------------- level-up

TEST_F(HudTest, ALevelUpOffersThreeDifferentBoostsAndNoWayOut) {
    start_hud();
    // The first level takes 5 experience, so this is exactly one level-up.
    status().gain_exp(5);
    ASSERT_EQ(panel_name(), "LevelUpPanel");
    EXPECT_EQ(title_of(panel()), "升级！选择一个增益");
    EXPECT_TRUE(world.paused());
    real->layout();
    // The panel sits on the modal layer, which has its own layout pass; the button sizes below are
    // read after it.
    real->modal_layer()->layout();
    std::vector<Button*> buttons = panel_buttons();
    ASSERT_EQ(buttons.size(), 3u);
    std::set<std::string> texts;
    for (Button* b : buttons) {
        texts.insert(b->text());
        EXPECT_GE(b->size().x, 320);
        EXPECT_GE(b->size().y, 60);
        bool known = false;
        // A button shows the boost's name and description on two lines. Matching against the whole
        // table proves that the offer is a real boost without fixing which one was drawn.
        for (const Buff& buff : BUFFS()) known = known || b->text() == buff.name + "\n" + buff.desc;
        EXPECT_TRUE(known) << b->text();
    }
    // The set drops equal texts, so three entries for three buttons mean that no boost was offered
    // twice.
    EXPECT_EQ(texts.size(), 3u);
    EXPECT_EQ(button_in(panel(), "关闭"), nullptr);
    // Time passes; the choice is still waiting.
    frames(300);
    EXPECT_EQ(panel_name(), "LevelUpPanel");
}

TEST_F(HudTest, OffersAreAlwaysThreeDifferentBoosts) {
    start_hud();
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        // A fixed seed makes each draw repeatable, and the failure message names the seed to try
        // again.
        rng().seed(seed);
        real->show_level_up_choice(1);
        std::set<std::string> texts;
        for (Button* b : panel_buttons()) texts.insert(b->text());
        ASSERT_EQ(texts.size(), 3u) << "seed " << seed;
        // Closes the offer, so that the next seed's buttons are counted on an empty layer.
        real->modal_layer()->close();
    }
}

TEST_F(HudTest, SeveralLevelsAtOnceBringOneChoice) {
    start_hud();
    // The first level takes 5 of the 100 and 10 are left over at level 3, so the second level took
    // 85.
    status().gain_exp(100);
    ASSERT_EQ(status().level(), 3);
    EXPECT_EQ(panel_name(), "LevelUpPanel");
    // Two levels were gained in one call, yet only one panel may be on the layer.
    EXPECT_EQ(real->modal_layer()->children().size(), 1u);
    frames(1);  // the status widgets follow the record at the end of the frame
    EXPECT_EQ(w().level->text(), "Lv.3  10/115");
}

TEST_F(HudTest, PickingABoostAppliesItAndLetsTheWorldRun) {
    start_hud();
    status().gain_exp(5);
    Button* pick = panel_buttons().at(1);
    // The name is copied before the click, because the click closes the panel and the button may
    // go with it.
    std::string picked = pick->name();
    EXPECT_TRUE(click(pick));
    ASSERT_EQ(status().owned_buffs().size(), 1u);
    // The button's name carries the boost's id behind "Buff_", which ties the button that was
    // pressed to the boost that was gained.
    EXPECT_EQ("Buff_" + status().owned_buffs()[0].id, picked);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_FALSE(real->_modal_open());
    EXPECT_FALSE(world.paused());
    // The boost reaches the statistics and the display at once.
    const Buff& b = status().owned_buffs()[0];
    // Which boost was on the second button depends on the draw, so only the two with a figure
    // checked here have a branch. The health boost lifts the maximum from 10 to 20 and fills the
    // new part as well.
    if (b.id == "atk") {
        EXPECT_EQ(w().attack->text(), "攻击力 4");
    } else if (b.id == "hp") {
        EXPECT_EQ(w().health->text(), "20/20");
    }
}

// ---------------------------------------------------------------- talents

TEST_F(HudTest, TalentPanelListsEveryTalentAndDisablesPlusWithoutPoints) {
    start_hud();
    EXPECT_TRUE(click(w().talent));
    ASSERT_EQ(panel_name(), "TalentPanel");
    EXPECT_EQ(title_of(panel()), "天赋");
    EXPECT_NE(find_control_by_text(panel(), "天赋点 0"), nullptr);
    for (const Talent& t : TALENTS()) {
        EXPECT_NE(find_control_by_text(panel(), t.name + "  " + t.desc), nullptr) << t.id;
        EXPECT_NE(find_control_by_text(panel(), "Lv.0/" + std::to_string(t.max_level)), nullptr) << t.id;
    }
    std::vector<Button*> plus;
    for (Button* b : panel_buttons())
        if (b->text() == "+") plus.push_back(b);
    ASSERT_EQ(plus.size(), TALENTS().size());
    for (Button* b : plus) EXPECT_TRUE(b->disabled());
    // The press on the disabled button still counts as a click for the helper, but must not raise
    // a talent.
    EXPECT_TRUE(click(plus[0]));
    EXPECT_TRUE(status().talent_levels().empty());
}

TEST_F(HudTest, SpendingAPointRebuildsThePanelInPlace) {
    start_hud();
    set_fields([&](PlayerStatus::Fields& f) { f.talent_points = 2; });
    real->_toggle_talent_panel();
    // This pointer is good only until the point is spent. The panel is then rebuilt, and the
    // checks after the click go through panel() again.
    Control* first = panel();
    // The first "+" belongs to the first row: strength.
    Button* plus = dynamic_cast<Button*>(find_control_by_text(first, "+"));
    ASSERT_NE(plus, nullptr);
    EXPECT_FALSE(plus->disabled());
    EXPECT_TRUE(click(plus));
    EXPECT_EQ(status().talent_level("atk"), 1);
    EXPECT_EQ(status().talent_points(), 1);
    EXPECT_EQ(status().attack_damage(), 3);
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel_name(), "TalentPanel");
    // The old panel must be gone from the layer, not left lying under the new one.
    EXPECT_EQ(real->modal_layer()->children().size(), 1u);
    EXPECT_NE(find_control_by_text(panel(), "天赋点 1"), nullptr);
    EXPECT_NE(find_control_by_text(panel(), "Lv.1/10"), nullptr);
    EXPECT_TRUE(real->_modal_open());
    EXPECT_TRUE(world.paused());
    frames(1);  // the status widgets follow the record at the end of the frame
    EXPECT_EQ(w().talent->text(), "天赋(1)");
}

TEST_F(HudTest, ATalentAtItsCeilingKeepsPlusDisabledWhateverThePoints) {
    start_hud();
    set_fields([&](PlayerStatus::Fields& f) {
        f.talent_points = 3;
        // Level 5 is this talent's maximum, while the 3 free points would be enough to raise the
        // others.
        f.talent_levels = {{"spd", 5}};
    });
    real->_toggle_talent_panel();
    for (const Talent& t : TALENTS()) {
        Node* row = nullptr;
        // Finds the talent's row by its node name. The "+" must then be looked up inside that row,
        // because each row has a button with the same text.
        std::vector<Node*> stack{panel()};
        while (!stack.empty() && !row) {
            Node* n = stack.back();
            stack.pop_back();
            if (n->name() == "Talent_" + t.id) row = n;
            for (auto& c : n->children()) stack.push_back(c.get());
        }
        ASSERT_NE(row, nullptr) << t.id;
        auto* plus = dynamic_cast<Button*>(find_control_by_text(row, "+"));
        ASSERT_NE(plus, nullptr);
        // Only the talent at its maximum is disabled. The others are at level 0 with points to
        // spend, so their buttons must work.
        EXPECT_EQ(plus->disabled(), t.id == "spd") << t.id;
        if (t.id == "spd") {
            EXPECT_NE(find_control_by_text(row, "Lv.5/5"), nullptr);
        }
    }
}

// ---------------------------------------------------------------- death

TEST_F(HudTest, DeathOffersReviveWhichRestoresHealthWhereThePlayerStands) {
    start_hud();
    Vec2 at = player()->position();
    // 12 damage against 10 health leaves -2. The text shows this value as it is, while the orb's
    // fill stops at 0.
    player()->take_damage(int64_t{12});
    ASSERT_EQ(panel_name(), "DeathPanel");
    EXPECT_EQ(title_of(panel()), "你死了");
    EXPECT_TRUE(world.paused());
    real->modal_layer()->layout();
    for (const char* text : {"复活", "重新开始"}) {
        Button* b = button_in(panel(), text);
        ASSERT_NE(b, nullptr) << text;
        EXPECT_GE(b->size().x, 200);
        EXPECT_GE(b->size().y, 44);
    }
    frames(1);  // the status widgets follow the record at the end of the frame
    EXPECT_EQ(w().health->text(), "-2/10");
    EXPECT_FLOAT_EQ(w().orb->fill_level(), 0.0f);

    EXPECT_TRUE(click(button_in(panel(), "复活")));
    EXPECT_EQ(status().health(), status().max_health());
    // Reviving does not move the character back to the starting place.
    EXPECT_EQ(player()->position(), at);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_FALSE(world.paused());
    frames(1);
    EXPECT_EQ(w().health->text(), "10/10");
}

TEST_F(HudTest, AHitWithinTheFrameOfDeathShowsThePanelOnce) {
    start_hud();
    player()->take_damage(int64_t{10});
    player()->take_damage(int64_t{3});
    EXPECT_EQ(panel_name(), "DeathPanel");
    EXPECT_EQ(real->modal_layer()->children().size(), 1u);
    // 10 - 10 - 3 = -3: the second hit still lowers the health, but brings no second panel.
    EXPECT_EQ(status().health(), -3);
}

TEST_F(HudTest, DyingWithTheLevelUpChoiceOpenDropsTheChoice) {
    start_hud();
    status().gain_exp(5);
    ASSERT_EQ(panel_name(), "LevelUpPanel");
    player()->take_damage(int64_t{10});
    EXPECT_EQ(panel_name(), "DeathPanel");
    EXPECT_EQ(real->modal_layer()->children().size(), 1u);
    EXPECT_TRUE(world.paused());
    // The level gained stays, but the boost that went with it was not chosen and is not handed
    // out.
    EXPECT_EQ(status().level(), 2);
    EXPECT_TRUE(status().owned_buffs().empty());
    click(button_in(panel(), "复活"));
    EXPECT_EQ(panel(), nullptr);
    // Reviving neither brings the dropped choice back nor grants a boost in its place.
    EXPECT_TRUE(status().owned_buffs().empty());
}

// ---------------------------------------------------------------- game over

TEST_F(HudTest, TheCampsFallEndsTheRunWithOnlyARestart) {
    start_hud();
    // A fresh camp has 100 health, so one blow of 200 fells it.
    camp()->take_damage(200.0);
    ASSERT_EQ(panel_name(), "GameOverPanel");
    EXPECT_EQ(title_of(panel()), "营地被摧毁，游戏失败");
    EXPECT_TRUE(world.paused());
    std::vector<Button*> buttons = panel_buttons();
    // One button only: unlike the death panel, this one offers no revival.
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->text(), "重新开始");
    real->modal_layer()->layout();
    EXPECT_GE(buttons[0]->size().x, 200);
    EXPECT_GE(buttons[0]->size().y, 44);
    // Nothing else gets through: no death panel, no level-up.
    player()->take_damage(int64_t{20});
    // Five experience are a whole level at the start of a run and would otherwise open the choice
    // of boosts.
    status().gain_exp(5);
    EXPECT_EQ(panel_name(), "GameOverPanel");
    EXPECT_EQ(real->modal_layer()->children().size(), 1u);
}

// What stands open when the camp falls.
enum class OpenAtFall : uint8_t { Talents, LevelUp, Death, BagWithDetail, BuildModeAndSettings };

struct FallCase {
    const char* name;
    OpenAtFall open;
};

// HudTest is already a GoogleTest fixture, so the parameter comes in through WithParamInterface.
// TestWithParam would add a second Test base.
class CampFallTest : public HudTest, public ::testing::WithParamInterface<FallCase> {};

// Like a death, the end of the run must never be lost to a panel that happens to be open: the run
// would go on with the camp at 0.
TEST_P(CampFallTest, ClosesTheOpenPanelAndShowsTheGameOverOnce) {
    start_hud();
    // Each branch must leave a panel open, or the test would show only that the game over appears
    // on an empty layer. The assertion after the switch checks this.
    switch (GetParam().open) {
        case OpenAtFall::Talents:
            real->_toggle_talent_panel();
            break;
        case OpenAtFall::LevelUp:
            player()->status().gain_exp(5);
            break;
        case OpenAtFall::Death:
            player()->take_damage(int64_t{10});
            break;
        case OpenAtFall::BagWithDetail:
            // Opens two layers of interface, the bag and a detail dialog over it. Both have to go
            // when the camp falls.
            real->_toggle_inventory();
            _show_item_detail(real->modal_layer()->context(),
                              EquipmentItem{"ring", "magic", "魔法戒指", {}, {}}, "装备", [] {});
            ASSERT_TRUE(real->modal_layer()->dialog_open());
            break;
        case OpenAtFall::BuildModeAndSettings:
            // The settings are opened from within the build mode, so the fall of the camp has to
            // get past both.
            main_node()->start_build_mode();
            ASSERT_TRUE(click(w().settings));
            break;
    }
    ASSERT_NE(panel_name(), "");
    camp()->take_damage(500.0);
    ASSERT_EQ(panel_name(), "GameOverPanel");
    EXPECT_FALSE(real->modal_layer()->dialog_open());
    EXPECT_EQ(real->modal_layer()->children().size(), 1u);
    EXPECT_TRUE(world.paused());
    EXPECT_EQ(title_of(panel()), "营地被摧毁，游戏失败");

    // More blows on the fallen camp, and a death beside them: the same panel stays.
    Control* shown = panel();
    camp()->take_damage(10.0);
    // Asks for the panel directly as well, so a repeated call is covered apart from the camp's own
    // blows.
    real->show_game_over();
    player()->take_damage(int64_t{20});
    frames(2);
    // The pointer is compared and not just the name, so a panel that was closed and built anew
    // would be noticed.
    EXPECT_EQ(panel(), shown);
    EXPECT_EQ(real->modal_layer()->children().size(), 1u);
    EXPECT_TRUE(world.paused());
}

INSTANTIATE_TEST_SUITE_P(Cases, CampFallTest,
                         ::testing::Values(FallCase{"OverTheTalents", OpenAtFall::Talents},
                                           FallCase{"OverTheLevelUpChoice", OpenAtFall::LevelUp},
                                           FallCase{"OverTheDeathPanel", OpenAtFall::Death},
                                           FallCase{"OverTheBagAndItsDetail", OpenAtFall::BagWithDetail},
                                           FallCase{"OverSettingsInTheBuildMode",
                                                    OpenAtFall::BuildModeAndSettings}),
                         test_cases::ByName{});

// A death must never be lost to the panel that opened in its frame, or the character would walk
// and fight at 0 health once that panel closed.
TEST_F(HudTest, DeathOnTheFrameTheTalentPanelOpensStillShowsTheDeathPanel) {
    start_hud();
    // With one point of health left, the single hit below is enough to kill.
    set_fields([&](PlayerStatus::Fields& f) { f.health = 1; });
    // The fireball reaches the character in this frame's physics step; its hit lands at the end of
    // the frame, after the HUD has opened the talents for the Tab pressed just before it.
    auto* fireball = main_node()->add(std::make_unique<Projectile>());
    // The fireball starts on the character's own position, so it touches in its first step and
    // needs no flight time.
    fireball->setup(player()->position(), {1, 0}, 5);
    world.push_input(KeyEvent{Key::Tab, true, false});
    // Exactly one frame: the key press and the hit have to fall into the same one for the two
    // panels to compete.
    frames(1);
    // Lets the key go again, so that it does not stay held for the frames that follow.
    world.push_input(KeyEvent{Key::Tab, false, false});
    EXPECT_LE(status().health(), 0);
    EXPECT_EQ(panel_name(), "DeathPanel");
    EXPECT_EQ(real->modal_layer()->children().size(), 1u);
    EXPECT_TRUE(world.paused());
    click(button_in(panel(), "复活"));
    EXPECT_EQ(status().health(), status().max_health());
    EXPECT_FALSE(world.paused());
}

TEST_F(HudTest, DeathReplacesAnyPanelButTheEndOfTheRun) {
    start_hud();
    real->_toggle_talent_panel();
    player()->take_damage(int64_t{10});
    EXPECT_EQ(panel_name(), "DeathPanel");
    // Hit again while down: still the one death panel.
    player()->take_damage(int64_t{1});
    EXPECT_EQ(panel_name(), "DeathPanel");
    EXPECT_EQ(real->modal_layer()->children().size(), 1u);

    // Closes the death panel without reviving. The character is still below 0 health when the camp
    // falls, and is hit once more after that.
    real->modal_layer()->close();
    camp()->take_damage(500.0);
    ASSERT_EQ(panel_name(), "GameOverPanel");
    player()->take_damage(int64_t{10});
    EXPECT_EQ(panel_name(), "GameOverPanel");
}

// A HUD that takes the death on itself but shows nothing: the world runs on with the character
// down, which must then stand still and strike nothing.
class SilentDeathHud : public RecordingHud {
public:
    // Returning true claims the death as dealt with. The counter lets the test check that the
    // player asked exactly once.
    bool show_death_options() override {
        ++death_requests;
        return true;
    }
};

TEST_F(HudTest, TheCharacterNeverActsAtZeroHealth) {
    // No waves and no trees, so the enemy placed below is the only one around and its health can
    // change only through the character.
    start_with<SilentDeathHud>({.waves = false, .trees = false, .frames = 1});
    auto enemy = std::make_unique<Enemy>();
    enemy->setup(1.0, false);
    // 30 units are within reach: in the notices test a target 40 units away is struck within 60
    // frames. Without that, unchanged health would prove nothing.
    enemy->set_position(player()->position() + Vec2{30, 0});
    Enemy* e = main_node()->add(std::move(enemy));
    e->set_pause_mode(PauseMode::WhenRunning);
    player()->take_damage(int64_t{10});
    ASSERT_EQ(hud->death_requests, 1);
    Vec2 at = player()->position();
    double enemy_health = e->health;
    // The key stays held through both halves. The same input that does nothing at zero health must
    // move the character after respawn(), which shows that it was arriving all along.
    world.input().action_press("move_left");
    frames(60);
    EXPECT_EQ(player()->position(), at);
    EXPECT_EQ(e->health, enemy_health);
    // Restores the character through its status alone, as this HUD has no panel to click.
    status().respawn();
    frames(60);
    EXPECT_NE(player()->position(), at);
}

// ---------------------------------------------------------------- restart

struct RestartCase {
    const char* name;
    bool from_death;
};

class HudRestart : public HudTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(HudRestart, BuildsAFreshRunAndKeepsOnlyTheDataFiles) {
    const std::string settings = "[joystick]\nhide=true\n";
    const std::string decorations = "[portals]\npos=Vec2(300, 400)\n";
    {
        // Each stream is a temporary that closes at its semicolon, so both files are complete on
        // disk before the run starts.
        std::ofstream(data_dir / "settings.cfg") << settings;
        std::ofstream(data_dir / "decorations.cfg") << decorations;
    }
    // With its waves: the fresh run is built with the same options and must play on.
    start_hud({.frames = 1});
    // Valid only until the restart; the new run's main node is fetched separately below.
    Main* old_main = main_node();
    // From here to the enemy at (800, 800) the old run is given values unlike a fresh one: level,
    // wave, boost, gold, wood, position, a notice and an enemy. Each has a matching check below,
    // so anything carried over is seen.
    old_main->wave_state().level = 3;
    old_main->wave_state().wave = 4;
    status().gain_exp(5);
    click(panel_buttons().at(0));
    status().add_gold(500);
    status().add_wood(40);
    player()->set_position({300, 300});
    real->show_pickup_toast("旧的通知");
    auto e = std::make_unique<Enemy>();
    e->setup(1.0, false);
    e->set_position({800, 800});
    old_main->add(std::move(e));
    // The 100 damage is far above the 20 health that the health boost gives, so the character dies
    // even if that boost was picked.
    if (GetParam().from_death)
        player()->take_damage(int64_t{100});
    else
        camp()->take_damage(500.0);
    ASSERT_EQ(panel_name(), GetParam().from_death ? "DeathPanel" : "GameOverPanel");

    ::testing::internal::CaptureStdout();
    // The output is captured from before the click until after the next frame, since the new run
    // prints the start of its level within that time.
    EXPECT_TRUE(click(button_in(panel(), "重新开始")));
    // The pause goes with the click itself, before another frame has run.
    EXPECT_FALSE(world.paused());
    frames(1);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("第 1 关开始"), std::string::npos);

    Main* m = main_node();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->wave_state().level, 1);
    EXPECT_EQ(m->wave_state().wave, 1);
    EXPECT_FALSE(m->wave_state().stop_spawning);
    // Exactly one of each: a second member in a group would mean that the old run is still in the
    // tree beside the new one.
    EXPECT_EQ(world.group_count("main"), 1u);
    EXPECT_EQ(world.group_count("hud"), 1u);
    EXPECT_EQ(world.group_count("player"), 1u);
    EXPECT_EQ(world.group_count("camp"), 1u);
    // The enemy added by hand is gone, and the new wave has not spawned one yet.
    EXPECT_EQ(world.group_count("enemies"), 0u);
    Player* p = player();
    EXPECT_EQ(p->status().level(), 1);
    EXPECT_EQ(p->status().xp(), 0);
    EXPECT_EQ(p->status().gold(), 0);
    EXPECT_EQ(p->status().wood(), 0);
    // Back to 10 even if the health boost had been picked, since the boosts went with the old
    // player.
    EXPECT_EQ(p->status().health(), 10);
    EXPECT_TRUE(p->status().owned_buffs().empty());
    EXPECT_EQ(p->position(), Main::PLAYER_START);
    EXPECT_EQ(camp()->health, 100);
    EXPECT_FALSE(world.paused());

    auto* fresh = world.first<Hud>("hud");
    ASSERT_NE(fresh, nullptr);
    frames(1);  // the new player links to the new HUD at the end of its first frame
    EXPECT_EQ(p->hud(), fresh);
    EXPECT_FALSE(fresh->_modal_open());
    EXPECT_EQ(fresh->open_panel(), nullptr);
    EXPECT_TRUE(fresh->widgets().notices->notices().empty());
    EXPECT_EQ(fresh->widgets().level->text(), "Lv.1  0/5");
    EXPECT_EQ(fresh->widgets().resources->text(), "金币 0  木材 0");
    EXPECT_EQ(fresh->widgets().wave->text(), "第 1 关 - 第 1 波");
    // The folder is the one thing handed on from the old run, so the new one works with the same
    // files.
    EXPECT_EQ(m->data_dir(), data_dir);

    // Compares the complete contents, so a restart that rewrote a file with defaults, or dropped
    // an entry, would fail here.
    EXPECT_EQ(read_file(data_dir / "settings.cfg"), settings);
    EXPECT_EQ(read_file(data_dir / "decorations.cfg"), decorations);
    // The new run plays on: its first wave spawns.
    frames(59);
    // About 61 frames, one second, have passed since the restart. An enemy by now shows that the
    // waves option was handed on too.
    EXPECT_GT(world.group_count("enemies"), 0u);
}

// Both panels have a restart button, and the fresh run must come out the same whichever one was
// used.
INSTANTIATE_TEST_SUITE_P(Panels, HudRestart,
                         ::testing::Values(RestartCase{"death_panel", true}, RestartCase{"game_over", false}),
                         test_cases::ByName());

}  // namespace
}  // namespace eh::game::testing
