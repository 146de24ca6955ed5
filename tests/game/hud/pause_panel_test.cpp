/*
 * Checks what Escape, the B and Tab keys, button clicks and a loss of focus do to the HUD's
 * panels. A fixture starts the HUD, sends it keys and reads back the names of the standing panel
 * and dialog, and the tests compare these with whether the world is paused. Three parameterised
 * suites reuse that fixture: one for the answers to a confirmation, one for Escape over each
 * listed screen, one for the two keys that toggle a panel. A start call has to come first in a
 * test, because the helpers reach the modal host through the HUD pointer it leaves behind.
 */
#include "game/hud/pause_panel.h"

#include <functional>

#include "case_names.h"
#include "fixtures/hud_fixture.h"
#include "game/hud/auto_sell_menu.h"
#include "game/hud/build_panel.h"
#include "game/hud/camp_panel.h"
#include "game/hud/confirm_dialog.h"
#include "game/hud/death_panel.h"
#include "game/hud/display_panel.h"
#include "game/hud/game_over_panel.h"
#include "game/hud/inventory_panel.h"
#include "game/hud/item_detail_dialog.h"
#include "game/hud/key_settings_panel.h"
#include "game/hud/level_up_panel.h"
#include "game/hud/merchant_panel.h"
#include "game/hud/portal_panel.h"
#include "game/hud/return_confirm_panel.h"
#include "game/hud/settings_panel.h"
#include "game/hud/talent_panel.h"
#include "game/hud/tower_list_panel.h"
#include "game/hud/tower_panel.h"
#include "game/hud/victory_panel.h"
#include "game/playfield/main.h"

namespace eh::game::testing {
namespace {

using test_cases::PrintTo;

// Shared by the plain tests here and, as a base class, by the three parameterised suites. The
// panel helpers dereference `real`, so they are usable only once start_hud() or start_desktop()
// has run.
class PauseMenuTest : public HudTest {
protected:
    // The real HUD with a desktop that records what it is asked to do.
    void start_desktop() {
        PlayfieldOptions o = options({.waves = false});
        o.make_hud = nullptr;
        // The callbacks capture the fixture and work on its two fields, so a test can read what
        // the HUD asked for, or change the window state without the HUD taking part. They have to
        // be set before the options are moved into the start call below.
        o.desktop = {.is_fullscreen = [this] { return fullscreen; },
                     .toggle_fullscreen = [this] { fullscreen = !fullscreen; },
                     .quit = [this] { ++quits; }};
        start_playfield(std::move(o), 1);
        // Looked up after the start, because host() and the helpers built on it go through this
        // pointer.
        real = world.first<Hud>("hud");
    }
    // Press and release are both queued before the single frame, so no key stays down into the
    // next step. A check right after key() sees the state one frame later.
    void key(Key k) {
        world.push_input(KeyEvent{k, true, false});
        world.push_input(KeyEvent{k, false, false});
        frames(1);
    }
    ModalHost& host() const { return *real->modal_layer(); }
    Control* dialog() const { return host().dialog_view(); }
    // Gives an empty string when no dialog stands, so a test can compare with "" without testing
    // the pointer first.
    std::string dialog_name() const { return dialog() ? dialog()->name() : std::string(); }
    // Keeps the order of panel_buttons(), so a comparison with a list checks the order of the
    // buttons as well as their texts.
    std::vector<std::string> button_texts() const {
        std::vector<std::string> out;
        for (Button* b : panel_buttons()) out.push_back(b->text());
        return out;
    }
    // Needs a screen with nothing open: over another panel Escape would act on that panel instead.
    // A failed ASSERT here leaves only this helper, and the calling test runs on.
    void open_pause() {
        key(Key::Escape);
        ASSERT_EQ(panel_name(), "PausePanel");
    }

    // Stands for the window's state; writing to it directly imitates a switch made outside the
    // menu.
    bool fullscreen = false;
    // Counts the calls to quit, so a test can tell one request from none or from two.
    int quits = 0;
};

// ---------------------------------------------------------------- the menu

TEST_F(PauseMenuTest, EscapeOpensTheMenuThatStopsTheWorldAndContinueResumesIt) {
    start_hud();
    world.input().action_press("move_right");
    frames(2);
    const Vec2 walking = player()->position();
    key(Key::Escape);
    ASSERT_EQ(panel_name(), "PausePanel");
    EXPECT_TRUE(world.paused());
    // paused() alone would also be true for another reason; this asks for the menu's own hold.
    EXPECT_TRUE(world.pause_held(PAUSE_MENU));
    EXPECT_FALSE(world.input().is_action_pressed("move_right")) << "the walk is let go under the menu";
    // Pressed again under the menu, where it must not move the player. It is not released, so this
    // same press is what carries the player on after Continue at the end of the test.
    world.input().action_press("move_right");
    frames(5);
    EXPECT_EQ(player()->position(), walking);
    Control* title = named(panel(), "Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(dynamic_cast<Label*>(title)->text(), "暂停");
    EXPECT_EQ(button_texts(),
              (std::vector<std::string>{"继续", "按键设置", "声音与显示", "全屏", "重新开始", "退出游戏"}));
    // Without a window there is nothing to switch and no program to end.
    EXPECT_TRUE(button_in(panel(), "全屏")->disabled());
    EXPECT_TRUE(button_in(panel(), "退出游戏")->disabled());
    EXPECT_TRUE(click(button_in(panel(), "继续")));
    EXPECT_EQ(panel(), nullptr);
    EXPECT_FALSE(world.paused());
    frames(2);
    EXPECT_GT(player()->position().x, walking.x);
}

TEST_F(PauseMenuTest, TheWindowSwitchNamesTheOtherStateInTheMenuAndInSoundAndDisplay) {
    start_desktop();
    open_pause();
    EXPECT_FALSE(button_in(panel(), "退出游戏")->disabled());
    ASSERT_TRUE(click(button_in(panel(), "全屏")));
    // The button is checked without a frame in between, so the click itself has to renew the text.
    // The text names the state a press leads to: with fullscreen true it reads "窗口".
    EXPECT_TRUE(fullscreen);
    ASSERT_NE(button_in(panel(), "窗口"), nullptr);
    EXPECT_EQ(button_in(panel(), "全屏"), nullptr);
    // F11 behind the open menu: the button follows by the next frame.
    fullscreen = false;
    frames(1);
    ASSERT_NE(button_in(panel(), "全屏"), nullptr);
    fullscreen = true;
    frames(1);
    ASSERT_NE(button_in(panel(), "窗口"), nullptr);

    ASSERT_TRUE(click(button_in(panel(), "声音与显示")));
    ASSERT_EQ(panel_name(), "DisplayPanel");
    EXPECT_TRUE(world.paused());
    // The list holds the two plain buttons only; the check button for the stick is looked up by
    // its node name below.
    EXPECT_EQ(button_texts(), (std::vector<std::string>{"窗口", "返回"}));
    // The stick's own switch, the settings panel's.
    auto* hide = dynamic_cast<CheckButton*>(named(panel(), "HideJoystick"));
    ASSERT_NE(hide, nullptr);
    EXPECT_EQ(hide->text(), SettingsPanel::HIDE_STICK_TEXT);
    ASSERT_TRUE(click(button_in(panel(), "窗口")));
    EXPECT_FALSE(fullscreen);
    EXPECT_EQ(button_texts(), (std::vector<std::string>{"全屏", "返回"}));
    ASSERT_TRUE(click(button_in(panel(), "返回")));
    EXPECT_EQ(panel_name(), "PausePanel");
    ASSERT_TRUE(click(button_in(panel(), "按键设置")));
    EXPECT_EQ(panel_name(), "KeySettingsPanel");
    EXPECT_TRUE(world.paused());
    ASSERT_TRUE(click(button_in(panel(), "返回")));
    EXPECT_EQ(panel_name(), "PausePanel");
    // Walking through the submenus and back must not have reached the quit callback.
    EXPECT_EQ(quits, 0);
}

// ---------------------------------------------------------------- the confirmations

enum class Answer : uint8_t { Confirm, Cancel, Escape, PressBeside };

// One press in the menu and one way of answering the question it raises. The button text also
// decides which question and which outcome are expected.
struct AnswerCase {
    const char* name;
    const char* button;
    Answer answer;
};

class PauseConfirmTest : public PauseMenuTest, public ::testing::WithParamInterface<AnswerCase> {};

// Neither a new run nor the end of the program comes from one stray press.
TEST_P(PauseConfirmTest, OnlyConfirmActsAndEveryOtherAnswerLeavesTheMenu) {
    const AnswerCase& c = GetParam();
    // Converted to a string so that the characters are compared, not the two pointers.
    const bool restart = std::string(c.button) == "重新开始";
    start_desktop();
    // Marks the run: a kept run still has 77 gold at the end, a new one has 0.
    status().add_gold(77);
    Main* old_main = main_node();
    open_pause();
    ASSERT_TRUE(click(button_in(panel(), c.button)));
    ASSERT_EQ(dialog_name(), "ConfirmDialog");
    // The question stands over the menu without replacing it, which is why the menu is still there
    // after a refusal.
    EXPECT_EQ(panel_name(), "PausePanel");
    EXPECT_EQ(dynamic_cast<Label*>(named(dialog(), "Title"))->text(),
              restart ? PausePanel::RESTART_QUESTION : PausePanel::QUIT_QUESTION);
    switch (c.answer) {
        case Answer::Confirm:
            ASSERT_TRUE(click(button_in(dialog(), "确定")));
            break;
        case Answer::Cancel:
            ASSERT_TRUE(click(button_in(dialog(), "取消")));
            break;
        case Answer::Escape:
            key(Key::Escape);
            break;
        case Answer::PressBeside:
            // A press and release away from the dialog's buttons, which has to count as a refusal.
            world.push_input(MouseButtonEvent{MouseButton::Left, true, {20, 20}});
            world.push_input(MouseButtonEvent{MouseButton::Left, false, {20, 20}});
            break;
    }
    // Of the four answers only Escape has run a frame so far, inside key(); this gives each of
    // them one before the checks.
    frames(1);
    if (c.answer != Answer::Confirm) {
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_EQ(panel_name(), "PausePanel");
        EXPECT_TRUE(world.paused());
        EXPECT_EQ(main_node(), old_main);
        EXPECT_EQ(status().gold(), 77);
        EXPECT_EQ(quits, 0);
    } else if (restart) {
        EXPECT_NE(main_node(), old_main);
        // The restart replaced the playfield, so the pointer still names the old run's HUD and has
        // to be fetched again before the panel is read.
        real = world.first<Hud>("hud");
        EXPECT_EQ(status().gold(), 0);
        EXPECT_EQ(panel(), nullptr);
        EXPECT_FALSE(world.paused());
        EXPECT_EQ(quits, 0);
    } else {
        // Exactly one request to quit, and the run itself stays untouched.
        EXPECT_EQ(quits, 1);
        EXPECT_EQ(main_node(), old_main);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, PauseConfirmTest,
                         ::testing::Values(AnswerCase{"RestartConfirmed", "重新开始", Answer::Confirm},
                                           AnswerCase{"RestartCancelled", "重新开始", Answer::Cancel},
                                           AnswerCase{"RestartEscaped", "重新开始", Answer::Escape},
                                           AnswerCase{"RestartPressedBeside", "重新开始",
                                                      Answer::PressBeside},
                                           AnswerCase{"QuitConfirmed", "退出游戏", Answer::Confirm},
                                           AnswerCase{"QuitCancelled", "退出游戏", Answer::Cancel},
                                           AnswerCase{"QuitEscaped", "退出游戏", Answer::Escape}),
                         test_cases::ByName{});

// ---------------------------------------------------------------- Escape for every panel kind

struct EscapeCase {
    const char* name;
    // Opens what stands on the screen before Escape.
    std::function<void(Hud&, ModalHost&, Main&)> open;
    // What stands after it: the panel's name ("" none) and the dialog's.
    const char* panel_after;
    // No row below overrides this, so Escape must leave no dialog standing in any of them.
    const char* dialog_after = "";
};

// Wraps the opening of a default-constructed panel as a table entry. The panel is made when the
// entry is called, since the table exists before any HUD does.
template <class P>
std::function<void(Hud&, ModalHost&, Main&)> opens() {
    return [](Hud&, ModalHost& host, Main&) { ASSERT_TRUE(host.open(std::make_unique<P>())); };
}

// Opens the panel first and then the dialog over it. D has to be written out at the call, because
// it can't be deduced from a lambda passed as a std::function. The factory is kept by copy and
// makes the dialog only when the case runs.
template <class P, class D>
std::function<void(Hud&, ModalHost&, Main&)> opens_with_dialog(std::function<std::unique_ptr<D>()> make) {
    return [make](Hud&, ModalHost& host, Main&) {
        ASSERT_TRUE(host.open(std::make_unique<P>()));
        host.open_dialog(make());
    };
}

// The panel name in a row also sets the expected pause. "PauseMenuContinues" has "", so the world
// must run again; "DeathIsIgnored" has "DeathPanel", so it must still be held.
const EscapeCase ESCAPE_CASES[] = {
    {"NothingOpenOpensTheMenu", [](Hud&, ModalHost&, Main&) {}, "PausePanel"},
    {"BuildModeKeepsItsOwnEscape", [](Hud&, ModalHost&, Main& m) { m.start_build_mode(); }, ""},
    {"PauseMenuContinues", opens<PausePanel>(), ""},
    {"ConfirmationIsCancelledFirst",
     opens_with_dialog<PausePanel, ConfirmDialog>([] { return std::make_unique<ConfirmDialog>("?", [] {}); }),
     "PausePanel"},
    {"KeySettingsGoBackToTheMenuTheyCameFrom",
     [](Hud&, ModalHost& host, Main&) {
         // The factory passed here makes the panel to return to. The next row gives none, and
         // there Escape leaves the screen empty.
         ASSERT_TRUE(
             host.open(std::make_unique<KeySettingsPanel>([] { return std::make_unique<PausePanel>(); })));
     },
     "PausePanel"},
    {"KeySettingsOnTheirOwnClose", opens<KeySettingsPanel>(), ""},
    {"SoundAndDisplayGoesBack", opens<DisplayPanel>(), "PausePanel"},
    {"TalentsClose", opens<TalentPanel>(), ""},
    {"BagCloses", opens<InventoryPanel>(), ""},
    {"ItemDetailIsCancelledFirst", opens_with_dialog<InventoryPanel, ItemDetailDialog>([] {
         return std::make_unique<ItemDetailDialog>(EquipmentItem{"ring", "magic", "魔法戒指", {}, {}}, "装备",
                                                   [] {});
     }),
     "InventoryPanel"},
    {"AutoSellMenuClosesFirst",
     opens_with_dialog<InventoryPanel, AutoSellMenu>([] { return std::make_unique<AutoSellMenu>(); }),
     "InventoryPanel"},
    {"SettingsClose", opens<SettingsPanel>(), ""},
    {"CampCloses", opens<CampPanel>(), ""},
    {"MerchantCloses", opens<MerchantPanel>(), ""},
    {"BuildPanelCloses", opens<BuildPanel>(), ""},
    {"TowerListCloses", opens<TowerListPanel>(), ""},
    {"TowerGoesBackToTheList",
     [](Hud&, ModalHost& host, Main&) { ASSERT_TRUE(host.open(std::make_unique<TowerPanel>(NodeId{}))); },
     "TowerListPanel"},
    {"PortalIsCancelled", opens<PortalPanel>(), ""},
    {"ReturnIsCancelled", opens<ReturnConfirmPanel>(), ""},
    {"LevelUpWaitsForItsChoice", opens<LevelUpPanel>(), "LevelUpPanel"},
    {"DeathIsIgnored", opens<DeathPanel>(), "DeathPanel"},
    {"GameOverIsIgnored", opens<GameOverPanel>(), "GameOverPanel"},
    {"VictoryIsLeftOnlyByContinue", opens<VictoryPanel>(), "VictoryPanel"},
};

class EscapeRouteTest : public PauseMenuTest, public ::testing::WithParamInterface<EscapeCase> {};

// Each case opens its screen, runs a frame, sends one Escape and compares what is left. For the
// tower panel that is "TowerListPanel" and a paused world; for build mode it is no panel, no mode
// and a running world.
TEST_P(EscapeRouteTest, EscapeDoesWhatThePanelsOwnWayOutDoes) {
    const EscapeCase& c = GetParam();
    start_hud();
    c.open(*real, host(), *main_node());
    frames(1);
    key(Key::Escape);
    EXPECT_EQ(panel_name(), c.panel_after);
    EXPECT_EQ(dialog_name(), c.dialog_after);
    // The build mode's own Escape cancels it, with no menu over it.
    EXPECT_FALSE(main_node()->is_build_mode());
    // Whatever is left standing holds the world; nothing left lets it run.
    EXPECT_EQ(world.paused(), !std::string(c.panel_after).empty()) << world.pause_reasons().size();
}

INSTANTIATE_TEST_SUITE_P(PanelKinds, EscapeRouteTest, ::testing::ValuesIn(ESCAPE_CASES),
                         test_cases::ByName{});

// ---------------------------------------------------------------- B and Tab

struct ToggleCase {
    const char* name;
    Key key;
    const char* panel;
    // Opens a different panel, over which `key` must do nothing.
    Key other_key;
};

class PanelKeyTest : public PauseMenuTest, public ::testing::WithParamInterface<ToggleCase> {};

// The world pauses under the panel its key opened; the key still closes it, and opens nothing
// over another panel or a mode.
TEST_P(PanelKeyTest, TheKeyTogglesItsOwnPanelOnly) {
    const ToggleCase& c = GetParam();
    start_hud();
    key(c.key);
    ASSERT_EQ(panel_name(), c.panel);
    ASSERT_TRUE(world.paused());
    key(c.key);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_FALSE(world.paused());

    // Over the other key's panel and over the pause menu: nothing.
    key(c.other_key);
    // Read from the screen, as the row does not name it; the check below makes sure the two keys
    // really open different panels.
    const std::string other = panel_name();
    ASSERT_NE(other, c.panel);
    key(c.key);
    EXPECT_EQ(panel_name(), other);
    // The other panel has to be closed by its own key first, or the Escape in open_pause() would
    // close it and no menu would come up.
    key(c.other_key);
    ASSERT_EQ(panel(), nullptr);
    open_pause();
    key(c.key);
    EXPECT_EQ(panel_name(), "PausePanel");
    // Continues from the menu, so that the pause in the last part comes from build mode alone.
    key(Key::Escape);
    ASSERT_FALSE(world.paused());

    // A paused world without a panel is in a mode: nothing opens over it.
    main_node()->start_build_mode();
    key(c.key);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_TRUE(main_node()->is_build_mode());
}

// The two rows mirror each other, so the bag's key is tried over the talents and the talents' key
// over the bag.
INSTANTIATE_TEST_SUITE_P(Keys, PanelKeyTest,
                         ::testing::Values(ToggleCase{"Bag", Key::B, "InventoryPanel", Key::Tab},
                                           ToggleCase{"Talents", Key::Tab, "TalentPanel", Key::B}),
                         test_cases::ByName{});

// One press takes away both the dialog and the bag, unlike Escape, which cancels the detail first
// and leaves the bag open.
TEST_F(PauseMenuTest, TheBagKeyClosesTheBagWithItsDetailOpen) {
    start_hud();
    key(Key::B);
    _show_item_detail(host().context(), EquipmentItem{"ring", "magic", "魔法戒指", {}, {}}, "装备", [] {});
    ASSERT_EQ(dialog_name(), "ItemDetailDialog");
    key(Key::B);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_FALSE(world.paused());
}

// ---------------------------------------------------------------- focus loss

TEST_F(PauseMenuTest, LosingFocusPausesUnderTheMenuOnlyWhenNothingElseHoldsTheScreen) {
    start_hud();
    pause_on_focus_loss(world);
    EXPECT_EQ(panel_name(), "PausePanel");
    // A second loss of focus must leave the menu as it is; it must not act as a toggle and resume
    // the world.
    pause_on_focus_loss(world);
    EXPECT_EQ(panel_name(), "PausePanel");
    // Closes the menu, so that the bag's key finds an empty screen and can open the bag.
    key(Key::Escape);
    key(Key::B);
    pause_on_focus_loss(world);
    EXPECT_EQ(panel_name(), "InventoryPanel");
    key(Key::B);
    // Build mode holds the screen without a panel, so an empty panel slot is not enough reason to
    // open the menu.
    main_node()->start_build_mode();
    pause_on_focus_loss(world);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_TRUE(main_node()->is_build_mode());
}

}  // namespace
}  // namespace eh::game::testing
