// The victory panel, the portal panel and the way home, driven through the real HUD and the real
// trips of Main with presses on their buttons.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_names.h"
#include "fixtures/hud_fixture.h"
#include "game/world/enemy.h"
#include "game/world/loot.h"
#include "game/world/main_weapon_drop.h"
#include "game/world/portal.h"

namespace eh::game::testing {
namespace {

using test_cases::PrintTo;
using Texts = std::vector<std::string>;

// Appends to `out` in tree order, a node before its children. Each label is tested for itself, so
// hidden parts of the tree are walked through but add no text. `n` must not be null.
void visible_labels(Node* n, Texts& out) {
    if (auto* l = dynamic_cast<Label*>(n); l && l->is_visible_in_tree()) out.push_back(l->text());
    for (auto& c : n->children()) visible_labels(c.get(), out);
}

// The steps of a trip are void helpers built on one another: travel() opens the portal panel,
// which first puts the player beside the portal. Their ASSERT_ checks end just the helper they
// stand in, so a caller that has to stop as well wraps the call in ASSERT_NO_FATAL_FAILURE.
class TripPanelsTest : public HudTest {
protected:
    void start() {
        start_hud(QUIET);
        // The packs abroad fight back; the tests are about the panels, not the character's life.
        player()->god_mode = true;
    }
    Main& main() const { return *main_node(); }

    // A portal that is queued for deletion still sits in its group until the frame ends, so it is
    // left out here to keep the counts right.
    std::vector<Portal*> portals() const {
        std::vector<Portal*> out;
        for (Node* n : world.group("portal"))
            if (auto* p = dynamic_cast<Portal*>(n); p && !p->is_queued_for_deletion()) out.push_back(p);
        return out;
    }
    // The player beside the first portal, where its button shows.
    void near_portal() {
        ASSERT_FALSE(portals().empty());
        player()->set_position(portals().front()->position() + Vec2{0, -60});
        // The HUD shows the portal button on its next refresh, not at the moment the player moves.
        frames(1);
    }
    void open_portal_panel() {
        ASSERT_NO_FATAL_FAILURE(near_portal());
        ASSERT_TRUE(w().portal->is_visible_in_tree());
        ASSERT_TRUE(click(w().portal));
        ASSERT_EQ(panel_name(), "PortalPanel");
    }
    // The caption is added to each failure message, because tests press several buttons in a row
    // and the failing one would be hard to tell.
    void press(const std::string& text) {
        ASSERT_NE(panel(), nullptr) << text;
        Button* b = button_in(panel(), text);
        ASSERT_NE(b, nullptr) << text;
        ASSERT_TRUE(click(b)) << text;
    }
    // Through the home portal, which the victory would have placed.
    void travel(const char* destination) {
        // A portal that already stands is used; a second one would make it unclear which of them
        // near_portal() goes to.
        if (portals().empty()) main().spawn_portal();
        ASSERT_NO_FATAL_FAILURE(open_portal_panel());
        ASSERT_NO_FATAL_FAILURE(press(destination));
        frames(2);  // the journey is made between frames
        ASSERT_TRUE(main().is_in_other_world());
    }
    // Only the boss is left abroad, so nothing else gets in the tests' way.
    void only_the_boss() {
        // The boss is left out by comparing pointers, so with no boss present this would clear
        // away all enemies. They are gone after the frame, not at once.
        for (Node* n : world.group("enemies"))
            if (n != main().get_other_boss()) n->queue_free();
        frames(1);
    }
    // Level 1's boss falls where it stands; its weapon lies 40 below it, the golden portal 80 above.
    void fell_level1_boss() {
        ASSERT_NO_FATAL_FAILURE(travel("进入第一关"));
        only_the_boss();
        // Has to hold before the next line dereferences the boss.
        ASSERT_NE(main().get_other_boss(), nullptr);
        // The damage is far beyond the boss's health, so a single hit fells it. The frames that
        // follow let the drop and the golden portal appear.
        main().get_other_boss()->take_damage(1e9, {});
        frames(2);
        // The boss's experience asks for a boost; that choice is not these tests' business.
        real->modal_layer()->close_if("LevelUpPanel");
        frames(1);
        ASSERT_TRUE(main().is_other_level2_portal_waiting());
    }
    void remove_drops() {
        // queue_free() merely marks a child, so the list being walked does not change under the
        // loop.
        for (auto& c : main().children())
            if (dynamic_cast<MainWeaponDrop*>(c.get()) || dynamic_cast<Loot*>(c.get())) c->queue_free();
        frames(1);
        ASSERT_EQ(main().drops_left_behind(), 0);
    }
    MainWeaponDrop* drop_far_away() {
        auto d = std::make_unique<MainWeaponDrop>();
        d->setup(roll_boss_main_weapon());
        // At 900 away the drop stays lying instead of being picked up.
        d->set_position(player()->position() + Vec2{900, 0});
        // add() takes the drop over; the pointer handed back is for looking at it and must not be
        // deleted.
        return main().add(std::move(d));
    }

    std::string title() const {
        auto* l = dynamic_cast<Label*>(named(panel(), "Title"));
        // The placeholder makes a missing title show up as a readable mismatch and not as a null
        // dereference.
        return l ? l->text() : "<no title>";
    }
    Texts labels() const {
        Texts out;
        // Without an open panel the list is empty, since visible_labels() cannot take null.
        if (panel()) visible_labels(panel(), out);
        return out;
    }
    Texts buttons() const {
        Texts out;
        for (Button* b : panel_buttons()) out.push_back(b->text());
        return out;
    }
};

// ---------------------------------------------------------------- victory

TEST_F(TripPanelsTest, TheVictoryPanelTellsItsMessageAndOnlyContinueLeavesIt) {
    start();
    real->show_victory_message();
    ASSERT_EQ(panel_name(), "VictoryPanel");
    EXPECT_TRUE(world.paused());
    // The whole list is compared, so a further visible line in the panel would fail as well.
    EXPECT_EQ(labels(), (Texts{"哦，你成功守住了家园", "是时候去异界冒险了"}));
    auto* heading = dynamic_cast<Label*>(named(panel(), "Title"));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->color(), Color(1.0f, 0.85f, 0.4f));
    EXPECT_EQ(buttons(), (Texts{"继续"}));
    EXPECT_TRUE(portals().empty());  // the portal waits until the message is read

    // A press beside the panel, on the overlay, changes nothing.
    world.push_input(MouseButtonEvent{MouseButton::Left, true, {20, 700}});
    world.push_input(MouseButtonEvent{MouseButton::Left, false, {20, 700}});
    frames(1);
    EXPECT_EQ(panel_name(), "VictoryPanel");

    // Two presses in one frame: the first closes, the second finds nothing to close.
    real->modal_layer()->layout();
    // The point is taken once, before the loop: after the first press there is no panel left to
    // look the button up in.
    Vec2 at = button_in(panel(), "继续")->global_rect().center();
    // Both presses are sent without a frame between them, as a quick double click would be.
    for (int i = 0; i < 2; ++i) {
        world.push_input(MouseButtonEvent{MouseButton::Left, true, at});
        world.push_input(MouseButtonEvent{MouseButton::Left, false, at});
    }
    // Checked before any frame has run: the closing and the end of the pause happen within the
    // press itself.
    EXPECT_EQ(panel(), nullptr);
    EXPECT_FALSE(real->_modal_open());
    EXPECT_FALSE(world.paused());
    // Exactly one portal shows that the second press did not run the closing again, which would
    // have placed another.
    ASSERT_EQ(portals().size(), 1u);
    EXPECT_EQ(portals().front()->position(), (camp()->position() + Vec2{400, 0}));
    frames(1);
    // Checked again a frame later, in case something put off until then adds a portal or reopens
    // the panel.
    EXPECT_EQ(portals().size(), 1u);
    EXPECT_EQ(panel(), nullptr);
}

TEST_F(TripPanelsTest, AVictoryUnderAnOpenPanelShowsOnceThatPanelCloses) {
    start();
    real->_toggle_inventory();
    ASSERT_EQ(panel_name(), "InventoryPanel");
    // The message may not replace the open inventory, and it may not get lost either: it waits.
    real->show_victory_message();
    EXPECT_EQ(panel_name(), "InventoryPanel");
    frames(3);
    EXPECT_EQ(panel_name(), "InventoryPanel");

    real->_toggle_inventory();
    EXPECT_EQ(panel(), nullptr);
    // The waiting message does not come up inside the call that closes the inventory, so there is
    // no panel just before this frame and the victory panel right after it.
    frames(1);
    EXPECT_EQ(panel_name(), "VictoryPanel");
    EXPECT_TRUE(world.paused());
    // Shown once: after its close no second one follows.
    press("继续");
    frames(2);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(portals().size(), 1u);
}

// ---------------------------------------------------------------- portal panel

enum class Scene { Home, HomeLevel2Cleared, Level1BossFallen, Level1BossFallenDropTaken };

// One row of the table below: how to reach the state, what the panel must show there, and where
// one of its buttons leads. Each row presses a single destination, so a panel with two of them
// needs two rows.
struct PortalCase {
    const char* name;
    Scene scene;
    const char* title;
    Texts buttons;  // the destinations, then "取消"
    bool warning;
    // The destination pressed and the level it leads to.
    const char* press;
    int64_t level;
};

class PortalRows : public TripPanelsTest, public ::testing::WithParamInterface<PortalCase> {};

TEST_P(PortalRows, OffersTheDestinationsOfTheStateAndGoesThere) {
    const PortalCase& c = GetParam();
    start();
    switch (c.scene) {
        case Scene::Home:
            break;
        case Scene::HomeLevel2Cleared:
            // Sets the flag directly instead of playing through the second level.
            main().run().other_level2_cleared = true;
            break;
        case Scene::Level1BossFallen:
            ASSERT_NO_FATAL_FAILURE(fell_level1_boss());
            // Without something on the ground the warning would have no cause, and the row would
            // fail later and less clearly.
            ASSERT_GT(main().drops_left_behind(), 0);
            break;
        case Scene::Level1BossFallenDropTaken:
            ASSERT_NO_FATAL_FAILURE(fell_level1_boss());
            ASSERT_NO_FATAL_FAILURE(remove_drops());
            break;
    }
    // At home no portal stands yet. In the other two scenes the boss's fall has already brought
    // the golden one.
    if (c.scene == Scene::Home || c.scene == Scene::HomeLevel2Cleared) main().spawn_portal();
    // With exactly one portal, the player is sure to be put beside the one the row is about.
    ASSERT_EQ(portals().size(), 1u);

    ASSERT_NO_FATAL_FAILURE(open_portal_panel());
    EXPECT_FALSE(w().portal->is_visible_in_tree());  // at once, not only on the next refresh
    EXPECT_TRUE(world.paused());
    EXPECT_EQ(title(), c.title);
    EXPECT_EQ(buttons(), c.buttons);
    // Looked up by name and allowed to be null, since three of the rows share no warning but the
    // absence of one must be checked too.
    auto* warning = dynamic_cast<Label*>(named(panel(), "DropsWarning"));
    EXPECT_EQ(warning != nullptr, c.warning);
    if (warning) {
        EXPECT_EQ(warning->text(), "地上还有未拾取的掉落，进入第二关后将消失");
        EXPECT_EQ(warning->color(), REFUSED_COLOR);
    }

    press(c.press);
    // Closed first; the journey itself is made between frames.
    EXPECT_EQ(panel(), nullptr);
    EXPECT_FALSE(world.paused());
    // Between the press and the next frame the journey is waiting: the panel is gone, but the
    // level has not changed.
    EXPECT_TRUE(main().is_trip_pending());
    frames(2);
    EXPECT_TRUE(main().is_in_other_world());
    EXPECT_EQ(main().get_other_level(), c.level);
    ASSERT_NE(main().get_other_boss(), nullptr);
    // Also holds for the row with a weapon on the ground: it vanished on entering the second
    // level, as the warning said.
    EXPECT_EQ(main().drops_left_behind(), 0);
    EXPECT_TRUE(portals().empty());
}

// The state after level 2 appears twice with the same panel, once for each destination it offers.
INSTANTIATE_TEST_SUITE_P(
    Table, PortalRows,
    ::testing::Values(
        PortalCase{"home_first_use", Scene::Home, "异界冒险", {"进入第一关", "取消"}, false, "进入第一关", 1},
        PortalCase{"home_after_level2_to_level1",
                   Scene::HomeLevel2Cleared,
                   "异界冒险（可选关）",
                   {"进入第一关", "进入第二关", "取消"},
                   false,
                   "进入第一关",
                   1},
        PortalCase{"home_after_level2_to_level2",
                   Scene::HomeLevel2Cleared,
                   "异界冒险（可选关）",
                   {"进入第一关", "进入第二关", "取消"},
                   false,
                   "进入第二关",
                   2},
        PortalCase{"abroad_weapon_lying",
                   Scene::Level1BossFallen,
                   "异界第二关",
                   {"进入第二关", "取消"},
                   true,
                   "进入第二关",
                   2},
        PortalCase{"abroad_nothing_lying",
                   Scene::Level1BossFallenDropTaken,
                   "异界第二关",
                   {"进入第二关", "取消"},
                   false,
                   "进入第二关",
                   2}),
    test_cases::ByName());

TEST_F(TripPanelsTest, CancelClosesThePortalPanelAndTheWorldGoesOn) {
    start();
    main().spawn_portal();
    ASSERT_NO_FATAL_FAILURE(open_portal_panel());
    // Taken while the player already stands beside the portal, so it shows that cancelling moves
    // nobody.
    Vec2 before = player()->position();
    press("取消");
    EXPECT_EQ(panel(), nullptr);
    EXPECT_FALSE(world.paused());
    EXPECT_FALSE(main().is_trip_pending());
    frames(1);
    // The player has not left the portal, so its button returns on the first frame after the panel
    // closed.
    EXPECT_TRUE(w().portal->is_visible_in_tree());
    EXPECT_FALSE(main().is_in_other_world());
    EXPECT_EQ(player()->position(), before);
    EXPECT_EQ(portals().size(), 1u);
}

TEST_F(TripPanelsTest, ThePortalButtonDoesNothingUnderAPanelNorWhileAJourneyWaits) {
    start();
    main().spawn_portal();
    near_portal();
    real->_toggle_inventory();
    // Calls the handler directly, because a click on the button would be caught by the overlay of
    // the open panel and never test the handler's own check.
    real->_on_portal_clicked();
    EXPECT_EQ(panel_name(), "InventoryPanel");
    real->_toggle_inventory();

    // The portal button was hidden under the inventory and needs a frame to show again before it
    // can be clicked.
    frames(1);
    ASSERT_TRUE(click(w().portal));
    press("进入第一关");
    ASSERT_TRUE(main().is_trip_pending());
    // The panel is closed by now, so what stops this call is the waiting journey alone.
    real->_on_portal_clicked();
    EXPECT_EQ(panel(), nullptr);
    frames(2);
    EXPECT_EQ(main().get_other_level(), 1);
    EXPECT_EQ(panel(), nullptr);
}

// Abroad, any portal but the golden one leads home by the return button's way.
TEST_F(TripPanelsTest, AnotherPortalAbroadLeadsHomeAndAsksFirstAboutDrops) {
    start();
    ASSERT_NO_FATAL_FAILURE(travel("进入第一关"));
    only_the_boss();
    // An ordinary portal, set up by hand: the golden one appears after the boss has fallen, and
    // here the boss still lives.
    auto portal = std::make_unique<Portal>();
    portal->set_position(player()->position() + Vec2{200, 0});
    main().add(std::move(portal));
    // Placed 900 along x from the player, while the portal is at 200. When the player steps up to
    // the portal, the drop is still 700 away and stays on the ground.
    drop_far_away();

    ASSERT_NO_FATAL_FAILURE(open_portal_panel());
    EXPECT_EQ(title(), "异界");
    EXPECT_EQ(buttons(), (Texts{"回营地", "取消"}));
    press("回营地");
    // Choosing the way home does not start the journey while something lies around; the portal
    // panel gives way to the question.
    EXPECT_EQ(panel_name(), "ReturnConfirmPanel");
    press("仍然回营地");
    frames(2);
    EXPECT_FALSE(main().is_in_other_world());
    EXPECT_NE(camp(), nullptr);
}

TEST_F(TripPanelsTest, WithoutMainTheDestinationsOnlyClose) {
    start();
    main().spawn_portal();
    ASSERT_NO_FATAL_FAILURE(open_portal_panel());
    // Fetched before the group is left, so the test keeps its own pointer to Main for the checks
    // below.
    Main* m = main_node();
    // Out of its group, Main can no longer be found there, though the node itself lives on in the
    // world.
    m->remove_from_group("main");
    press("进入第一关");
    EXPECT_EQ(panel(), nullptr);
    EXPECT_FALSE(world.paused());
    // Main itself is asked: the press closed the panel but did not reach it.
    EXPECT_FALSE(m->is_trip_pending());
    frames(2);
    EXPECT_FALSE(m->is_in_other_world());
}

// ---------------------------------------------------------------- the way home

TEST_F(TripPanelsTest, WithNothingLyingTheReturnButtonGoesHomeAtOnce) {
    start();
    ASSERT_NO_FATAL_FAILURE(travel("进入第一关"));
    frames(1);
    ASSERT_TRUE(w().return_camp->is_visible_in_tree());
    // A condition of the test: with anything on the ground the button would open the question
    // instead.
    ASSERT_EQ(main().drops_left_behind(), 0);
    ASSERT_TRUE(click(w().return_camp));
    EXPECT_EQ(panel(), nullptr);
    // No question and no panel came between: the click itself set the journey waiting.
    EXPECT_TRUE(main().is_trip_pending());
    frames(2);
    EXPECT_FALSE(main().is_in_other_world());
    EXPECT_NE(camp(), nullptr);
    // Back home one portal stands ready, so the next trip needs no further victory.
    EXPECT_EQ(portals().size(), 1u);
}

TEST_F(TripPanelsTest, WithDropsLyingTheReturnButtonAsksFirst) {
    start();
    ASSERT_NO_FATAL_FAILURE(travel("进入第一关"));
    only_the_boss();
    drop_far_away();
    ASSERT_EQ(main().drops_left_behind(), 1);

    // Under another panel the button does nothing.
    real->_toggle_inventory();
    // Called directly, as the overlay would keep a real click from the button.
    real->_on_return_clicked();
    EXPECT_EQ(panel_name(), "InventoryPanel");
    real->_toggle_inventory();
    frames(1);

    ASSERT_TRUE(click(w().return_camp));
    ASSERT_EQ(panel_name(), "ReturnConfirmPanel");
    EXPECT_TRUE(world.paused());
    EXPECT_EQ(labels(), (Texts{"回营地", "地上还有未拾取的掉落，离开后将消失"}));
    EXPECT_EQ(buttons(), (Texts{"仍然回营地", "取消"}));
    // Asking alone must not set off the journey; that is left to the answer.
    EXPECT_FALSE(main().is_trip_pending());

    press("取消");
    EXPECT_EQ(panel(), nullptr);
    EXPECT_FALSE(world.paused());
    // Two frames are what a journey takes in the other tests, so still being abroad after them
    // shows that none was started.
    frames(2);
    EXPECT_TRUE(main().is_in_other_world());
    // The drop has to survive the cancelled return, as the player stayed to fetch it.
    EXPECT_EQ(main().drops_left_behind(), 1);

    // The earlier no is not remembered: the button asks again and this time gets a yes.
    ASSERT_TRUE(click(w().return_camp));
    press("仍然回营地");
    EXPECT_EQ(panel(), nullptr);
    EXPECT_FALSE(world.paused());
    EXPECT_TRUE(main().is_trip_pending());
    frames(2);
    EXPECT_FALSE(main().is_in_other_world());
    EXPECT_EQ(main().drops_left_behind(), 0);
    EXPECT_NE(camp(), nullptr);
}

// ---------------------------------------------------------------- the frame abroad

TEST_F(TripPanelsTest, AbroadTheHomeButtonsAndTheWaveSwitchHideAndComeBackOnReturn) {
    start();
    main().wave_state().free_mode = true;
    frames(1);
    // The three home buttons are shown or hidden together, and the return button is always the
    // opposite of them.
    auto home_shown = [&](bool home) {
        EXPECT_EQ(w().spawn_switch->is_visible_in_tree(), home);
        EXPECT_EQ(w().build->is_visible_in_tree(), home);
        EXPECT_EQ(w().decorate->is_visible_in_tree(), home);
        EXPECT_EQ(w().return_camp->is_visible_in_tree(), !home);
    };
    home_shown(true);
    ASSERT_NO_FATAL_FAILURE(travel("进入第一关"));
    frames(1);
    home_shown(false);
    ASSERT_TRUE(click(w().return_camp));
    // Two frames for the journey and one more in which the HUD brings its buttons up to date.
    frames(3);
    ASSERT_FALSE(main().is_in_other_world());
    home_shown(true);
    EXPECT_EQ(w().spawn_switch->text(), "出怪：关");
}

TEST_F(TripPanelsTest, TheOtherBossBarShowsWithinReachAndGoesWithTheBoss) {
    start();
    ASSERT_NO_FATAL_FAILURE(travel("进入第一关"));
    only_the_boss();
    Enemy* boss = main().get_other_boss();
    ASSERT_NE(boss, nullptr);
    // The boss exists but is too far from where the player arrives, so the bar needs more than a
    // living boss.
    EXPECT_FALSE(w().boss_bar->is_visible_in_tree());
    EXPECT_FALSE(w().boss_label->is_visible_in_tree());

    // At 500 the bar must show, at 900 it must not, and at 400 it shows again, so the reach ends
    // somewhere between 500 and 900.
    player()->set_position(boss->position() + Vec2{-500, 0});
    // A small wound makes health differ from max_health, so a bar that filled both of its values
    // from the same number would be found out.
    boss->take_damage(7.0, {});
    frames(1);
    ASSERT_TRUE(w().boss_bar->is_visible_in_tree());
    EXPECT_TRUE(w().boss_label->is_visible_in_tree());
    EXPECT_EQ(w().boss_label->text(), "异界 Boss");
    EXPECT_DOUBLE_EQ(w().boss_bar->max_value(), boss->max_health);
    EXPECT_DOUBLE_EQ(w().boss_bar->value(), boss->health);
    EXPECT_LT(boss->health, boss->max_health);

    // Back out of reach, the bar goes; near again, it comes back.
    player()->set_position(boss->position() + Vec2{-900, 0});
    frames(1);
    EXPECT_FALSE(w().boss_bar->is_visible_in_tree());
    player()->set_position(boss->position() + Vec2{-400, 0});
    frames(1);
    ASSERT_TRUE(w().boss_bar->is_visible_in_tree());

    boss->take_damage(1e9, {});
    // The boss is freed in these frames, so `boss` must not be used from here on.
    frames(2);
    EXPECT_EQ(main().get_other_boss(), nullptr);
    // The player still stands 400 from where the boss was, within reach, so the bar went because
    // of its death and not because of the distance.
    EXPECT_FALSE(w().boss_bar->is_visible_in_tree());
    EXPECT_FALSE(w().boss_label->is_visible_in_tree());
}

}  // namespace
}  // namespace eh::game::testing
