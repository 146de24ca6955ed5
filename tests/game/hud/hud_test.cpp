/*
 * Runs the HUD inside a test world and checks what its widgets show, when its buttons appear and
 * how its panels pause the world. Each test calls start_hud() first and then reads the widgets
 * through w(). Changes reach the widgets by two routes: a direct call on the HUD, the camp or a
 * boss shows at once, while changes to the player's record, the player's position or Main's modes
 * are read back after frames() has run. Panels live on the HUD's modal layer, where panel() and
 * panel_name() find the open one, and they hold a pause reason of their own beside those of other
 * holders.
 */
#include "game/hud/hud.h"

#include <algorithm>

#include "case_names.h"
#include "fixtures/hud_fixture.h"
#include "game/hud/death_panel.h"
#include "game/world/enemy.h"
#include "game/world/npc_merchant.h"

namespace eh::game::testing {
namespace {

// ---------------------------------------------------------------- composition and start

TEST_F(HudTest, JoinsThePlayfieldAndShowsTheStartOfARun) {
    start_hud();
    // An ASSERT rather than an EXPECT: the lines below dereference real, so the test has to stop
    // here if no HUD came up.
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(world.group_count("hud"), 1u);
    EXPECT_EQ(player()->hud(), real);
    EXPECT_EQ(real->layer_index(), Hud::LAYER_INDEX);
    ASSERT_NE(real->modal_layer(), nullptr);
    EXPECT_EQ(real->modal_layer()->parent(), real);
    EXPECT_EQ(real->modal_layer()->layer_index(), Hud::MODAL_LAYER_INDEX);
    EXPECT_EQ(real->player(), player());

    // The test steps no frame of its own before these checks, so the starting texts must be in
    // place when start_hud() returns.
    EXPECT_EQ(w().attack->text(), "攻击力 1");
    EXPECT_EQ(w().camp->text(), "营地 100/100");
    EXPECT_EQ(w().resources->text(), "金币 0  木材 0");
    EXPECT_EQ(w().wave->text(), "第 1 关 - 第 1 波");
    EXPECT_EQ(w().level->text(), "Lv.1  0/5");
    EXPECT_EQ(w().health->text(), "10/10");
    EXPECT_EQ(w().talent->text(), "天赋(0)");
    EXPECT_FLOAT_EQ(w().orb->fill_level(), 1.0f);
    EXPECT_EQ(w().orb->fill_color(), Hud::ORB_FILL_COLOR);
    EXPECT_EQ(w().exp_bar->fill_color(), Hud::EXP_FILL_COLOR);
    EXPECT_EQ(w().boss_label->color(), Hud::BOSS_TEXT_COLOR);
    EXPECT_EQ(w().boss_label->text(), "Boss");

    for (Control* shown : std::vector<Control*>{w().settings, w().main_weapon, w().inventory, w().build,
                                                w().decorate, w().talent, w().orb, w().exp_bar})
        EXPECT_TRUE(shown->is_visible_in_tree()) << shown->name();
    // The player starts 220 below the camp: too far for its button, as for the merchant's.
    for (Control* hidden : std::vector<Control*>{w().spawn_switch, w().boss_label, w().boss_bar,
                                                 w().return_camp, w().merchant, w().camp_button, w().portal})
        EXPECT_FALSE(hidden->is_visible_in_tree()) << hidden->name();
    // The switch is hidden at this point, yet its caption is set already, so it is right from the
    // first frame that shows it.
    EXPECT_EQ(w().spawn_switch->text(), "出怪：关");
    EXPECT_EQ(w().decorate->text(), "装饰");
    EXPECT_EQ(panel(), nullptr);
    EXPECT_FALSE(world.paused());
}

TEST_F(HudTest, VisibleWidgetsDoNotOverlapOnTheScreen) {
    start_hud();
    // Everything the frame can show at once, the boss bar and the free-mode switch included.
    main_node()->wave_state().free_mode = true;
    real->show_boss_bar(5, 10);
    // The longest notice of the game, at the top of the list.
    real->show_pickup_toast("买到 弓箭，去背包点它装备为主武器");
    // The frame lets the free mode reach the spawn switch, and the layout after it settles the
    // rectangles before they are read.
    frames(1);
    real->layout();
    // Some of these are hidden at the moment, such as the camp button, because the player stands
    // too far away; their rectangles are compared all the same. The return button is left out on
    // purpose: it takes the very rectangle of the build button and is shown in its stead.
    std::vector<Control*> shown{w().settings,    w().spawn_switch, w().attack,      w().camp,
                                w().resources,   w().wave,         w().boss_label,  w().boss_bar,
                                w().main_weapon, w().inventory,    w().build,       w().decorate,
                                w().talent,      w().merchant,     w().camp_button, w().portal,
                                w().exp_bar,     w().level,        w().orb,         w().notices};
    for (size_t i = 0; i < shown.size(); ++i) {
        Rect a = shown[i]->global_rect();
        // The far corner is tested against a rectangle one unit larger, so that a widget flush
        // with the screen's edge, ending exactly at x = 1280 or y = 720, still passes.
        EXPECT_TRUE(Rect(0, 0, 1280, 720).contains(a.position) && Rect(0, 0, 1281, 721).contains(a.end()))
            << shown[i]->name();
        // Starting at i + 1 compares each pair once and keeps a widget from being compared with
        // itself.
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(a.intersects(shown[j]->global_rect()))
                << shown[i]->name() << " / " << shown[j]->name();
    }
}

// ---------------------------------------------------------------- status operations

using test_cases::PrintTo;

// One row gives a health and its maximum with the fill and text expected from them. The fill is
// held within 0 and 1 while the text is not: -2 of 10 gives 0.0 but reads "-2/10", and 15 of 10
// gives 1.0 but reads "15/10".
struct StatsCase {
    const char* name;
    int64_t hp, max_hp;
    float fill;
    const char* text;
};

class HudStats : public HudTest, public ::testing::WithParamInterface<StatsCase> {};

TEST_P(HudStats, OrbFillsToTheShareOfHealthAndTheTextKeepsTheSign) {
    const StatsCase& c = GetParam();
    start_hud();
    // The third argument is the attack value, passed here so that its label is covered too. No
    // frame follows, because update_stats() writes the widgets directly.
    real->update_stats(c.hp, c.max_hp, 7);
    EXPECT_FLOAT_EQ(w().orb->fill_level(), c.fill);
    EXPECT_EQ(w().health->text(), c.text);
    EXPECT_EQ(w().attack->text(), "攻击力 7");
}

// The lambda turns each row's name into the test's suffix. GoogleTest wants these suffixes unique
// and made of letters, digits and underscores, so new rows must keep to that.
INSTANTIATE_TEST_SUITE_P(
    Table, HudStats,
    ::testing::Values(StatsCase{"full", 10, 10, 1.0f, "10/10"}, StatsCase{"half", 5, 10, 0.5f, "5/10"},
                      StatsCase{"third", 1, 3, 1.0f / 3.0f, "1/3"}, StatsCase{"zero", 0, 10, 0.0f, "0/10"},
                      StatsCase{"negative", -2, 10, 0.0f, "-2/10"}, StatsCase{"over", 15, 10, 1.0f, "15/10"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(HudTest, ProgressionResourcesWavesAndCampTexts) {
    start_hud();
    // The four numbers differ so that a swap would show: level 3, experience 10 of 85, and 2
    // talent points. The bar takes the raw amounts as value and maximum, not a share, and its own
    // text stays empty because the level label carries the numbers.
    real->update_progression(3, 10, 85, 2);
    EXPECT_EQ(w().level->text(), "Lv.3  10/85");
    EXPECT_DOUBLE_EQ(w().exp_bar->min_value(), 0);
    EXPECT_DOUBLE_EQ(w().exp_bar->max_value(), 85);
    EXPECT_DOUBLE_EQ(w().exp_bar->value(), 10);
    EXPECT_EQ(w().exp_bar->text(), "");
    EXPECT_EQ(w().talent->text(), "天赋(2)");

    real->update_resources(1234, 7);
    EXPECT_EQ(w().resources->text(), "金币 1234  木材 7");
    real->update_level_wave(2, 4, false);
    EXPECT_EQ(w().wave->text(), "第 2 关 - 第 4 波");
    // With the flag set the word Boss takes the place of the wave number, so the 6 passed here
    // appears nowhere in the text. The free wave below writes to the same label and replaces the
    // whole line.
    real->update_level_wave(3, 6, true);
    EXPECT_EQ(w().wave->text(), "第 3 关 - Boss");
    real->show_free_wave(12);
    EXPECT_EQ(w().wave->text(), "自由刷怪 · 第 12 波");
    real->update_camp_health(95, 150);
    EXPECT_EQ(w().camp->text(), "营地 95/150");
}

TEST_F(HudTest, TheDisplayFollowsThePlayersRecordAtTheEndOfTheFrame) {
    start_hud();
    status().add_gold(12);
    status().add_wood(3);
    player()->take_damage(int64_t{4});
    ::testing::internal::CaptureStdout();
    // Level 1 needs 5 experience, so this fills it exactly: level 2 begins at 0 of 85 with one
    // talent point. The level-up also opens its panel, which pauses the world, so the frames below
    // show that the refresh runs during a pause as well. Standard output is captured around the
    // call to keep its printing out of the test log.
    status().gain_exp(5);
    ::testing::internal::GetCapturedStdout();
    // Mid-frame the widgets still show the frame before.
    EXPECT_EQ(w().resources->text(), "金币 0  木材 0");
    EXPECT_EQ(w().health->text(), "10/10");
    frames(1);
    EXPECT_EQ(w().resources->text(), "金币 12  木材 3");
    EXPECT_EQ(w().health->text(), "6/10");
    EXPECT_FLOAT_EQ(w().orb->fill_level(), 0.6f);
    EXPECT_EQ(w().level->text(), "Lv.2  0/85");
    EXPECT_EQ(w().talent->text(), "天赋(1)");
    // A scene set by hand counts as a change too.
    status().edit([](PlayerStatus::Fields& f) { f.attack_damage = 9; });
    frames(1);
    EXPECT_EQ(w().attack->text(), "攻击力 9");
    // Unlike the player's record, the camp passes its health on within the call, so no frame is
    // needed before the text is read: 100 - 5 = 95.
    camp()->take_damage(5.0);
    EXPECT_EQ(w().camp->text(), "营地 95/100");
}

TEST_F(HudTest, AFrameWithoutAChangeToTheRecordLeavesTheWidgetsAlone) {
    start_hud();
    // Marks the widgets so that any refresh would show: the record still holds 0 and 0.
    real->update_resources(77, 88);
    frames(2);
    EXPECT_EQ(w().resources->text(), "金币 77  木材 88");
    // A refusal is no change either.
    EXPECT_FALSE(status().spend_wood(1));
    frames(1);
    EXPECT_EQ(w().resources->text(), "金币 77  木材 88");
    // One changed field redraws the whole line from the record: gold becomes 1, and the marked 88
    // of wood falls back to the recorded 0 although wood did not change.
    status().add_gold(1);
    frames(1);
    EXPECT_EQ(w().resources->text(), "金币 1  木材 0");
}

TEST_F(HudTest, TheCampsHealthIsNeverShownBelowZero) {
    start_hud();
    camp()->take_damage(101.0);
    EXPECT_EQ(camp()->health, -1);  // kept as it fell
    EXPECT_EQ(w().camp->text(), "营地 0/100");
    // Called directly, without the camp, to show that the floor at zero belongs to the HUD's own
    // update. The player's health text differs here, since it keeps its minus sign.
    real->update_camp_health(-40, 150);
    EXPECT_EQ(w().camp->text(), "营地 0/150");
}

// ---------------------------------------------------------------- proximity buttons

struct NearCase {
    const char* name;
    // Used twice: to look up the target in the world and to pick the button that belongs to it.
    const char* group;
    float distance;
    bool shown;
};

class HudProximity : public HudTest, public ::testing::WithParamInterface<NearCase> {};

TEST_P(HudProximity, ButtonShowsStrictlyInsideItsRange) {
    const NearCase& c = GetParam();
    start_hud();
    // The portal is added for the camp and merchant rows too, so that its button has an object to
    // react to and is still shown to stay hidden there.
    world.first_in_group("main")->make_child<PortalMark>()->set_position({2000, 1000});
    frames(1);
    auto* target = dynamic_cast<Node2D*>(world.first_in_group(c.group));
    ASSERT_NE(target, nullptr);
    // Straight below, where no other object is within reach of its own button.
    player()->set_position(target->global_position() + Vec2{0, c.distance});
    frames(1);
    std::string group = c.group;
    // Whatever is neither camp nor merchant falls through to the portal button, so a row for a
    // further group needs its own branch here.
    Button* b = group == "camp" ? w().camp_button : group == "merchant" ? w().merchant : w().portal;
    EXPECT_EQ(b->is_visible_in_tree(), c.shown);
    for (Button* other : {w().camp_button, w().merchant, w().portal}) {
        if (other != b) {
            EXPECT_FALSE(other->is_visible_in_tree()) << other->name();
        }
    }
}

// Rows come in pairs, one unit inside the range and exactly on it. At 149 the camp button shows
// and at 150 it does not, which pins the comparison as distance < 150; the merchant's limit is 140
// and the portal's 120.
INSTANTIATE_TEST_SUITE_P(Table, HudProximity,
                         ::testing::Values(NearCase{"camp_149", "camp", 149, true},
                                           NearCase{"camp_150", "camp", 150, false},
                                           NearCase{"merchant_139", "merchant", 139, true},
                                           NearCase{"merchant_140", "merchant", 140, false},
                                           NearCase{"portal_119", "portal", 119, true},
                                           NearCase{"portal_120", "portal", 120, false}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(HudTest, ProximityButtonsHideWhileAPanelIsOpenAndReturnAfter) {
    start_hud();
    player()->set_position(camp()->position() + Vec2{0, 100});
    frames(1);
    ASSERT_TRUE(w().camp_button->is_visible_in_tree());
    // The player stays 100 from the camp throughout, so the panel alone accounts for the button
    // going and coming back. Both changes are read after a frame, as with a change of position.
    real->_toggle_talent_panel();
    frames(1);
    EXPECT_FALSE(w().camp_button->is_visible_in_tree());
    real->_toggle_talent_panel();
    frames(1);
    EXPECT_TRUE(w().camp_button->is_visible_in_tree());
}

TEST_F(HudTest, AButtonWithoutItsObjectStaysHidden) {
    start_hud();
    player()->set_position(camp()->position() + Vec2{0, 100});
    // The player still stands within 150 of where the camp was, so distance cannot be what hides
    // the button. The HUD has to cope with a group that no longer has a member.
    camp()->queue_free();
    for (Node* m : world.group("merchant")) m->queue_free();
    frames(2);
    EXPECT_FALSE(w().camp_button->is_visible_in_tree());
    EXPECT_FALSE(w().merchant->is_visible_in_tree());
}

// ---------------------------------------------------------------- modes of Main

TEST_F(HudTest, TheOtherWorldSwapsTheBuildButtonForTheWayBack) {
    start_hud();
    main_node()->run().other_world = true;
    frames(1);
    EXPECT_FALSE(w().build->is_visible_in_tree());
    EXPECT_FALSE(w().decorate->is_visible_in_tree());
    EXPECT_TRUE(w().return_camp->is_visible_in_tree());
    // Both buttons occupy one place, so exactly one of them may be visible at a time; otherwise a
    // press there would be ambiguous.
    EXPECT_EQ(w().return_camp->rect(), w().build->rect());
    main_node()->run().other_world = false;
    frames(1);
    EXPECT_TRUE(w().build->is_visible_in_tree());
    EXPECT_TRUE(w().decorate->is_visible_in_tree());
    EXPECT_FALSE(w().return_camp->is_visible_in_tree());
}

TEST_F(HudTest, SpawnSwitchShowsOnlyInFreeModeAndFlipsMainsSwitch) {
    start_hud();
    Main* m = main_node();
    m->wave_state().free_mode = true;
    frames(1);
    ASSERT_TRUE(w().spawn_switch->is_visible_in_tree());
    EXPECT_EQ(w().spawn_switch->text(), "出怪：关");
    EXPECT_TRUE(click(w().spawn_switch));
    EXPECT_TRUE(m->is_spawn_switch());
    // Main's switch is read right after the click, but the caption only after a frame, since the
    // HUD draws it from Main's state.
    frames(1);
    EXPECT_EQ(w().spawn_switch->text(), "出怪：开");
    EXPECT_TRUE(click(w().spawn_switch));
    EXPECT_FALSE(m->is_spawn_switch());
    frames(1);
    EXPECT_EQ(w().spawn_switch->text(), "出怪：关");
    m->wave_state().free_mode = false;
    frames(1);
    EXPECT_FALSE(w().spawn_switch->is_visible_in_tree());
}

// The build mode keeps ✓ and ✗ off these: a button of the frame missing from them could end
// under ✓ again, and a tap meant for it would build.
TEST_F(HudTest, ButtonRectsAreTheShownFrameButtonsAndOnlyThose) {
    start_hud();
    main_node()->wave_state().free_mode = true;
    // Free mode and the nearby camp bring out buttons that are usually hidden, while the return
    // button stays away. The list is thus tested both for what it must hold and for what it must
    // leave out.
    player()->set_position(camp()->position() + Vec2{0, 100});
    frames(1);
    ASSERT_TRUE(w().camp_button->is_visible_in_tree());
    ASSERT_TRUE(w().spawn_switch->is_visible_in_tree());
    ASSERT_FALSE(w().return_camp->is_visible_in_tree());
    std::vector<Rect> rects = real->button_rects();
    size_t shown = 0;
    // Walks the widget tree instead of a fixed list, so a button newly added to the frame is found
    // here even if button_rects() was not told about it.
    for (Button* b : find_buttons(w().settings->parent())) {
        if (!b->is_visible_in_tree()) continue;
        ++shown;
        EXPECT_NE(std::find(rects.begin(), rects.end(), b->global_rect()), rects.end()) << b->name();
    }
    // The loop proves that no shown button is missing; the equal counts prove that no hidden one
    // was added.
    EXPECT_EQ(rects.size(), shown);
}

// ---------------------------------------------------------------- boss bar

TEST_F(HudTest, AHomeBossKeepsItsBarForItsLife) {
    start_hud();
    auto e = std::make_unique<Enemy>();
    e->setup(1.0, true);
    e->set_position({300, 300});
    Enemy* boss = main_node()->add(std::move(e));
    // The bar must be up as soon as add() returns. The world owns the enemy from then on, and the
    // raw pointer is kept just to damage it.
    ASSERT_TRUE(w().boss_bar->is_visible_in_tree());
    EXPECT_EQ(w().boss_label->text(), "Boss");
    EXPECT_TRUE(w().boss_label->is_visible_in_tree());
    // The bar works in whole numbers, so the expected value is cut the same way: a maximum of
    // 250.7 would be expected as 250. Further down the damage is subtracted before the cut, so
    // 10.5 - 3.0 gives 7.
    EXPECT_DOUBLE_EQ(w().boss_bar->max_value(), double(int64_t(boss->max_health)));
    // Many frames without a hit: the bar must not run out on a timer.
    frames(120);
    EXPECT_TRUE(w().boss_bar->is_visible_in_tree());

    boss->take_damage(3.0);
    EXPECT_DOUBLE_EQ(w().boss_bar->value(), double(int64_t(boss->max_health - 3.0)));
    EXPECT_TRUE(w().boss_bar->is_visible_in_tree());
    // Damage equal to the health left is enough to kill, and the bar and its label go within the
    // call, before any frame runs.
    boss->take_damage(boss->health);
    EXPECT_FALSE(w().boss_bar->is_visible_in_tree());
    EXPECT_FALSE(w().boss_label->is_visible_in_tree());
}

TEST_F(HudTest, UpdatingTheBossBarNeverChangesItsVisibility) {
    start_hud();
    // The bar is hidden here and takes its numbers all the same, value first and maximum second.
    // Showing it is left to show_boss_bar().
    real->update_boss_bar(4, 9);
    EXPECT_FALSE(w().boss_bar->is_visible_in_tree());
    EXPECT_DOUBLE_EQ(w().boss_bar->max_value(), 9);
    EXPECT_DOUBLE_EQ(w().boss_bar->value(), 4);
}

TEST_F(HudTest, ABossTakenAwayUnkilledTakesItsBarAlong) {
    start_hud();
    auto e = std::make_unique<Enemy>();
    e->setup(1.0, true);
    e->set_position({300, 300});
    Enemy* boss = main_node()->add(std::move(e));
    ASSERT_TRUE(w().boss_bar->is_visible_in_tree());
    // No killing blow is dealt, so the hiding done on death does not happen; the HUD must notice
    // that the boss is gone within the frames that follow.
    boss->queue_free();
    frames(2);
    EXPECT_FALSE(w().boss_bar->is_visible_in_tree());
}

// ---------------------------------------------------------------- the modal rule

TEST_F(HudTest, OpeningPausesAndReleasesTheTouchHeldActions) {
    start_hud();
    Input& in = world.input();
    for (const char* a : {"move_left", "move_up", "attack"}) in.action_press(a);
    real->_toggle_talent_panel();
    EXPECT_EQ(panel_name(), "TalentPanel");
    EXPECT_TRUE(real->_modal_open());
    EXPECT_TRUE(world.paused());
    // All five actions are checked although three were pressed. An action left pressed would still
    // count as held when the panel closes, and the player would walk or attack without a finger on
    // the screen.
    for (const char* a : {"move_left", "move_right", "move_up", "move_down", "attack"})
        EXPECT_FALSE(in.is_action_pressed(a)) << a;
}

TEST_F(HudTest, RequestsWhileAPanelIsOpenAreDropped) {
    start_hud();
    real->_toggle_talent_panel();
    Control* talents = panel();
    // A death or the camp's fall is never dropped: they close the panel instead.
    real->show_level_up_choice(1);
    frames(1);
    // Comparing the pointer and not just the name shows that the panel was kept, not closed and
    // built anew; the single child shows that nothing was stacked on it.
    EXPECT_EQ(panel(), talents);
    EXPECT_EQ(panel_name(), "TalentPanel");
    EXPECT_EQ(real->modal_layer()->children().size(), 1u);
    // Dropped, not queued: closing shows nothing else.
    click(button_in(panel(), "关闭"));
    frames(1);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_FALSE(world.paused());
}

TEST_F(HudTest, APanelPausesTheWorldAgainWhenSomethingUnpausesIt) {
    start_hud();
    real->_toggle_talent_panel();
    // Takes away the panel's own reason from outside while the panel is still open. The panel has
    // to claim it again in the next frame, or the game would run on behind it.
    world.release_pause(PAUSE_PANEL);
    ASSERT_FALSE(world.paused());
    frames(1);
    EXPECT_TRUE(world.paused());
}

TEST_F(HudTest, ClosingReleasesOnlyThePanelsOwnPause) {
    start_hud();
    // Pauses are held by reason, and the world runs again once the last reason is released. Here
    // the panel's reason comes on top of the build mode's.
    world.hold_pause(PAUSE_BUILD_MODE);
    real->_toggle_talent_panel();
    ASSERT_EQ(panel_name(), "TalentPanel");
    real->_toggle_talent_panel();
    EXPECT_EQ(panel(), nullptr);
    EXPECT_FALSE(real->_modal_open());
    // The mode that paused the world before the panel still holds it.
    EXPECT_TRUE(world.paused());
    // paused() alone could not tell whether the panel had left its own reason behind, so the list
    // itself is compared.
    EXPECT_EQ(world.pause_reasons(), (std::vector<std::string>{std::string(PAUSE_BUILD_MODE)}));
    world.release_pause(PAUSE_BUILD_MODE);
    EXPECT_FALSE(world.paused());
}

TEST_F(HudTest, HudButtonsWorkWhileThePauseIsNotAPanels) {
    start_hud();
    // This reason belongs to no panel, so no overlay covers the buttons and they must take clicks
    // although the world stands still.
    world.hold_pause("test");
    frames(1);
    EXPECT_TRUE(click(w().talent));
    EXPECT_EQ(panel_name(), "TalentPanel");
}

TEST_F(HudTest, TheOverlaySwallowsPressesMeantForTheHudAndTheWorld) {
    start_hud();
    EXPECT_TRUE(click(w().talent));
    ASSERT_EQ(panel_name(), "TalentPanel");
    // The talent button is under the overlay now: its press must not toggle the panel shut.
    EXPECT_TRUE(click(w().talent));
    frames(1);
    EXPECT_EQ(panel_name(), "TalentPanel");
    // The layout makes the hit test use current rectangles. The point lies in the lower left, away
    // from the panel's box, so the dimming overlay is the topmost control there.
    real->modal_layer()->layout();
    Control* top = real->modal_layer()->control_at({20, 700});
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->name(), "Overlay");
    // Presses, releases, motion and touches must each be reported as handled; one that came back
    // unhandled could still act on the HUD or the world underneath.
    for (const InputEvent& ev :
         std::vector<InputEvent>{MouseButtonEvent{MouseButton::Left, true, {20, 700}},
                                 MouseButtonEvent{MouseButton::Left, false, {20, 700}},
                                 MouseMotionEvent{{30, 690}, {10, -10}, false},
                                 TouchEvent{0, true, {40, 680}}, TouchEvent{0, false, {40, 680}}})
        EXPECT_TRUE(real->modal_layer()->dispatch_input(ev));
}

TEST_F(HudTest, TabTogglesTheTalents) {
    start_hud();
    // Press and release are both queued before the frame, so a toggle that also reacted to the
    // release would close the panel again and fail the check.
    world.push_input(KeyEvent{Key::Tab, true, false});
    world.push_input(KeyEvent{Key::Tab, false, false});
    frames(1);
    ASSERT_EQ(panel_name(), "TalentPanel");
    // The world is paused now, and the HUD still hears the key that closes its panel.
    world.push_input(KeyEvent{Key::Tab, true, false});
    world.push_input(KeyEvent{Key::Tab, false, false});
    frames(1);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_FALSE(world.paused());
}

TEST_F(HudTest, ToggleLeavesAnotherOpenPanelAlone) {
    start_hud();
    // Completes level 1, which opens the level-up panel within the call. The toggle may close its
    // own panel but must neither shut this one nor replace it.
    status().gain_exp(5);
    ASSERT_EQ(panel_name(), "LevelUpPanel");
    real->_toggle_talent_panel();
    EXPECT_EQ(panel_name(), "LevelUpPanel");
    EXPECT_TRUE(world.paused());
}

TEST_F(HudTest, SwitchGoesStraightToTheNextPanel) {
    start_hud();
    real->_toggle_talent_panel();
    // A plain request is dropped while a panel is open, whereas switch_to() takes ownership of the
    // next panel and puts it in the old one's place. One child is left, and the world is still
    // paused afterwards.
    real->modal_layer()->switch_to(std::make_unique<DeathPanel>());
    EXPECT_EQ(panel_name(), "DeathPanel");
    EXPECT_EQ(real->modal_layer()->children().size(), 1u);
    EXPECT_TRUE(real->_modal_open());
    EXPECT_TRUE(world.paused());
}

}  // namespace
}  // namespace eh::game::testing
