// The camp, build, tower and tower list panels, driven through the real HUD with clicks on their
// buttons.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "case_names.h"
#include "fixtures/hud_fixture.h"
#include "game/playfield/pause_reasons.h"
#include "game/rules/text_format.h"
#include "game/world/tower.h"

namespace eh::game::testing {
namespace {

using test_cases::PrintTo;

// Visits a node before its children, so labels come out in tree order. A hidden label is skipped
// but its children are still visited. `n` must not be null, which labels() sees to before calling.
void collect_labels(Node* n, std::vector<std::string>& out) {
    if (auto* l = dynamic_cast<Label*>(n); l && l->is_visible_in_tree()) out.push_back(l->text());
    for (auto& c : n->children()) collect_labels(c.get(), out);
}

// A button as the player sees it: its text and whether it can be pressed.
struct Shown {
    std::string text;
    bool enabled = true;
    bool operator==(const Shown&) const = default;
};
// GoogleTest finds this overload through the argument's namespace, so a failed comparison of
// button lists shows texts and states instead of raw bytes.
void PrintTo(const Shown& s, std::ostream* os) {
    *os << '"' << s.text << '"' << (s.enabled ? "" : " (disabled)");
}
Shown off(std::string text) {
    return {std::move(text), false};
}
// A button as a table row expects it. The rows hold literals, not strings: GCC 12 wrongly warns
// (-Wmaybe-uninitialized) about the strings of the temporaries that build a table of rows.
struct Offer {
    // The pointer is kept as given and has to outlive the row, which a string literal does.
    const char* text;
    bool enabled = true;
    Shown shown() const { return {text, enabled}; }
};
constexpr Offer off_row(const char* text) {
    return {text, false};
}

using Reasons = std::vector<std::string>;
// Tests compare the whole list with this one, so a second hold left behind fails just as a missing
// one does.
const Reasons PANEL_ONLY{std::string(PAUSE_PANEL)};

// Counts the frames in which the world ran.
class RunningFrames : public Node {
public:
    RunningFrames() : Node("RunningFrames") {}
    // In this mode the node is skipped while the world is paused. An unchanged `count` after some
    // frames therefore shows that the pause really held.
    void _ready() override { set_pause_mode(PauseMode::WhenRunning); }
    void _process(double) override { ++count; }
    int count = 0;
};

class CampPanelsTest : public HudTest {
protected:
    // Has to come first in every test: it builds the HUD and the playfield and puts the frame
    // counter in. `ran` is a plain pointer to a node that the tree owns.
    void start() {
        start_hud(QUIET);
        ran = main_node()->make_child<RunningFrames>();
    }
    // Beside the camp, where its button shows.
    void near_camp() {
        // The frame after the move gives the HUD its chance to notice the player and show the
        // button. It also lets the world run once, so frame counts are best read after this call.
        player()->set_position(camp()->position() + Vec2{0, 100});
        frames(1);
    }
    bool open_camp_panel() {
        near_camp();
        return click(w().camp_button);
    }
    // Sets the wood to `n`, though add_wood() takes a difference: with 30 in hand and `n` 10, it
    // adds -20.
    void give_wood(int64_t n) { status().add_wood(n - status().wood()); }
    // A tower of that level standing at `pos`, as the build mode or a return from the trip leaves it.
    Tower* tower_at(Vec2 pos, int64_t level = 1) {
        // Level and position are set before the tower enters the tree, so anything it works out on
        // entry already sees them.
        auto t = std::make_unique<Tower>();
        t->level = level;
        t->set_position(pos);
        return main_node()->add(std::move(t));
    }
    // Left of the player, clear of the HUD's buttons.
    Tower* tower_beside_player(int64_t level = 1) {
        return tower_at(player()->global_position() + Vec2{-300, 0}, level);
    }
    void press_on(const Tower& t) {
        // Input events carry screen positions, so the tower's world position is converted first.
        // Press and release go in as a pair, leaving no button held for the next step.
        Vec2 at = world.world_to_screen(t.global_position());
        world.push_input(MouseButtonEvent{MouseButton::Left, true, at});
        world.push_input(MouseButtonEvent{MouseButton::Left, false, at});
    }

    // Looked up afresh on each call because a successful repair replaces the panel; a control kept
    // from before the press would belong to the old one.
    Control* in_panel(const std::string& name) const { return named(panel(), name); }
    bool click_named(const std::string& name) { return click(in_panel(name)); }
    // A missing label comes back as text such as "<no CampLine>", so the comparison fails with a
    // readable message and no null is followed.
    std::string line(const std::string& name) const {
        auto* l = dynamic_cast<Label*>(in_panel(name));
        return l ? l->text() : "<no " + name + ">";
    }
    // The panel's labels (title first) and its buttons, top to bottom.
    std::vector<std::string> labels() const {
        std::vector<std::string> out;
        if (panel()) collect_labels(panel(), out);
        return out;
    }
    std::vector<Shown> buttons() const {
        std::vector<Shown> out;
        // Shown stores whether a button can be pressed, the opposite of disabled().
        for (Button* b : panel_buttons()) out.push_back({b->text(), !b->disabled()});
        return out;
    }
    Shown button(const std::string& name) const {
        auto* b = dynamic_cast<Button*>(in_panel(name));
        // A missing button counts as disabled and carries a marker text, so it can't pass for a
        // real one.
        return b ? Shown{b->text(), !b->disabled()} : Shown{"<no " + name + ">", false};
    }
    Reasons reasons() const { return world.pause_reasons(); }

    RunningFrames* ran = nullptr;
};

// ---------------------------------------------------------------- camp panel

TEST_F(CampPanelsTest, TheCampButtonOpensThePanelWithItsTextsAndHidesItself) {
    start();
    ASSERT_TRUE(open_camp_panel());
    ASSERT_EQ(panel_name(), "CampPanel");
    EXPECT_FALSE(w().camp_button->is_visible_in_tree());  // at once, not only on the next refresh
    EXPECT_EQ(reasons(), PANEL_ONLY);
    EXPECT_TRUE(real->_modal_open());

    EXPECT_EQ(labels(), (std::vector<std::string>{"营地", "营地 Lv.1  血量 100/100"}));
    EXPECT_EQ(buttons(), (std::vector<Shown>{off("修复（消耗 1 木材回 10 血）"),
                                             off("升级（Lv.1 → 2，消耗 100 木材，血量 150）"),
                                             {"升级箭塔"},
                                             off("强化装备（开发中）"),
                                             off("购买道具（开发中）"),
                                             {"关闭"}}));
    // The two buttons of things to come do nothing when pressed.
    Control* before = panel();
    // Comparing panel pointers is stricter than comparing names: a panel closed and rebuilt under
    // the same name would fail here.
    for (const char* later : {"强化装备（开发中）", "购买道具（开发中）"}) {
        ASSERT_TRUE(click(button_in(panel(), later))) << later;
        EXPECT_EQ(panel(), before) << later;
    }
    // The player still stands by the camp, so a refresh that looked at distance alone would show
    // the button again.
    frames(2);
    EXPECT_FALSE(w().camp_button->is_visible_in_tree());
    EXPECT_EQ(panel(), before);
}

// One row of the repair table: the state before the press, then the state after. `enabled` follows
// the wood and not the health, so a full camp with one wood still offers the repair.
struct RepairCase {
    const char* name;
    int64_t wood;
    int64_t health;
    bool enabled;
    // After the press.
    int64_t health_after;
    int64_t wood_after;
};

class CampRepair : public CampPanelsTest, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(CampRepair, SpendsOneWoodForTenHealthAndRebuildsThePanel) {
    const RepairCase& c = GetParam();
    start();
    // Done before the panel opens, since the panel takes its texts from the camp's state. The camp
    // starts at 100, so a row with health 60 deals 40 damage.
    camp()->take_damage(double(100 - c.health));
    give_wood(c.wood);
    ASSERT_TRUE(open_camp_panel());
    // Read after opening, because near_camp() lets a frame run first. From here on the count must
    // stand still.
    int running = ran->count;
    EXPECT_EQ(line("CampLine"), format_text("营地 Lv.1  血量 %lld/100", c.health));
    EXPECT_EQ(button("RepairButton"), (Shown{"修复（消耗 1 木材回 10 血）", c.enabled}));
    Control* before = panel();

    // The click reports success on a disabled button too, as in the row without wood. It shows
    // that the button was there to be hit, not that anything happened.
    ASSERT_TRUE(click_named("RepairButton"));
    EXPECT_EQ(camp()->health, c.health_after);
    EXPECT_EQ(status().wood(), c.wood_after);
    // No frame has run since the press, so the panel has to show the new health at once. The
    // status widgets below are given a frame first.
    EXPECT_EQ(line("CampLine"), format_text("营地 Lv.1  血量 %lld/100", c.health_after));
    frames(1);  // the status widgets follow the record at the end of the frame
    EXPECT_EQ(w().camp->text(), format_text("营地 %lld/100", c.health_after));
    EXPECT_EQ(w().resources->text(), format_text("金币 0  木材 %lld", c.wood_after));
    // With one wood the button starts enabled and ends disabled, because the press spent the last
    // piece.
    EXPECT_EQ(button("RepairButton").enabled, c.wood_after > 0);
    if (c.enabled) {
        EXPECT_NE(panel(), before);  // built anew from the new state
    } else {
        EXPECT_EQ(panel(), before);
    }
    // The panel is still the open one, with its pause, and no other.
    EXPECT_EQ(panel_name(), "CampPanel");
    EXPECT_TRUE(real->_modal_open());
    EXPECT_EQ(reasons(), PANEL_ONLY);
    // Together with the frame above, two frames have passed since the press, and the world has run
    // in neither.
    frames(1);
    EXPECT_EQ(ran->count, running);
}

// "damaged" goes from 75 to 85 health and from 3 to 2 wood. "capped_at_the_maximum" gains just 5,
// from 95 to 100, and still pays a full wood. At full health the wood is spent for nothing.
INSTANTIATE_TEST_SUITE_P(Table, CampRepair,
                         ::testing::Values(RepairCase{"no_wood", 0, 60, false, 60, 0},
                                           RepairCase{"one_wood_at_full_health", 1, 100, true, 100, 0},
                                           RepairCase{"damaged", 3, 75, true, 85, 2},
                                           RepairCase{"capped_at_the_maximum", 2, 95, true, 100, 1}),
                         test_cases::ByName());

// One row of the upgrade table. `offered_after` matters just when the upgrade goes through;
// refused rows leave it empty and are checked against `offered` again.
struct UpgradeCase {
    const char* name;
    int64_t level;
    int64_t health;
    int64_t wood;
    Offer offered;
    // After the press; `line_after` empty when the press is refused.
    std::string line_after;
    Offer offered_after;
    int64_t wood_after;
};

class CampUpgrade : public CampPanelsTest, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(CampUpgrade, OffersTheNextLevelForItsCostAndShowsItAfterwards) {
    const UpgradeCase& c = GetParam();
    start();
    Camp* k = camp();
    // Writing the level directly bypasses the upgrade, so the maximum health that goes with it has
    // to be set by hand, or the panel's line would mix two levels.
    k->level = c.level;
    k->max_health = camp_max_health(c.level);
    k->health = c.health;
    give_wood(c.wood);
    ASSERT_TRUE(open_camp_panel());
    std::string line_before = line("CampLine");
    EXPECT_EQ(line_before, format_text("营地 Lv.%lld  血量 %lld/%lld", c.level, c.health, k->max_health));
    EXPECT_EQ(button("UpgradeButton"), c.offered.shown());

    ASSERT_TRUE(click_named("UpgradeButton"));
    // A refusal must leave level, line and button as they were; the wood is compared for both
    // outcomes further down.
    if (c.line_after.empty()) {
        EXPECT_EQ(k->level, c.level);
        EXPECT_EQ(line("CampLine"), line_before);
        EXPECT_EQ(button("UpgradeButton"), c.offered.shown());
    } else {
        EXPECT_EQ(k->level, c.level + 1);
        EXPECT_EQ(line("CampLine"), c.line_after);
        EXPECT_EQ(button("UpgradeButton"), c.offered_after.shown());
    }
    EXPECT_EQ(status().wood(), c.wood_after);
    EXPECT_EQ(panel_name(), "CampPanel");
    EXPECT_EQ(reasons(), PANEL_ONLY);
}

// 99 and 100 wood lie on either side of the first cost. From level 2, 250 wood less the cost of
// 200 leaves 50. At level 3 even 1000 wood buys nothing, as there is no next level.
INSTANTIATE_TEST_SUITE_P(Table, CampUpgrade,
                         ::testing::Values(UpgradeCase{"level_1_with_99_wood",
                                                       1,
                                                       100,
                                                       99,
                                                       off_row("升级（Lv.1 → 2，消耗 100 木材，血量 150）"),
                                                       "",
                                                       {},
                                                       99},
                                           // An upgrade heals fully.
                                           UpgradeCase{"level_1_with_100_wood",
                                                       1,
                                                       40,
                                                       100,
                                                       {"升级（Lv.1 → 2，消耗 100 木材，血量 150）"},
                                                       "营地 Lv.2  血量 150/150",
                                                       off_row("升级（Lv.2 → 3，消耗 200 木材，血量 200）"),
                                                       0},
                                           UpgradeCase{"level_2_with_250_wood",
                                                       2,
                                                       150,
                                                       250,
                                                       {"升级（Lv.2 → 3，消耗 200 木材，血量 200）"},
                                                       "营地 Lv.3  血量 200/200",
                                                       off_row("已满级"),
                                                       50},
                                           UpgradeCase{
                                               "level_3", 3, 200, 1000, off_row("已满级"), "", {}, 1000}),
                         test_cases::ByName());

TEST_F(CampPanelsTest, WithoutACampTheLineIsEmptyAndNothingCanBeUpgradedOrRepaired) {
    start();
    give_wood(500);
    camp()->queue_free();
    // queue_free() just marks the camp for removal; the frame lets it go before the panel is
    // built.
    frames(1);
    // Called directly, since the camp button shows beside a camp and there is none any more.
    real->_open_camp_panel();
    ASSERT_EQ(panel_name(), "CampPanel");
    EXPECT_EQ(line("CampLine"), "");
    EXPECT_EQ(button("UpgradeButton"), off("已满级"));
    // The wood alone enables the repair; with nothing to repair the press changes nothing.
    EXPECT_TRUE(button("RepairButton").enabled);
    Control* before = panel();
    ASSERT_TRUE(click_named("RepairButton"));
    EXPECT_EQ(status().wood(), 500);
    EXPECT_EQ(panel(), before);
}

// ---------------------------------------------------------------- build panel

class BuildPanelWood : public CampPanelsTest, public ::testing::WithParamInterface<int64_t> {};

// The tower stays on offer even at 0 wood, because the cost is met when the building is confirmed
// and not when the panel is used.
TEST_P(BuildPanelWood, ShowsTheWoodAndAlwaysOffersTheTower) {
    start();
    give_wood(GetParam());
    ASSERT_TRUE(click(w().build));
    ASSERT_EQ(panel_name(), "BuildPanel");
    EXPECT_EQ(labels(), (std::vector<std::string>{"建造", format_text("当前木材：%lld", GetParam())}));
    EXPECT_EQ(buttons(), (std::vector<Shown>{{"建造箭塔（50 木材）"}, {"关闭"}}));
    EXPECT_EQ(reasons(), PANEL_ONLY);
}

// 49 and 50 lie on either side of the tower's price, yet both must give the same buttons. The rows
// are bare numbers, so the test name is made from the value, as in wood_49.
INSTANTIATE_TEST_SUITE_P(Table, BuildPanelWood, ::testing::Values(0, 49, 50, 320),
                         [](const auto& case_info) { return "wood_" + std::to_string(case_info.param); });

TEST_F(CampPanelsTest, TheBuildButtonHandsTheWorldToTheBuildModeWithItsHint) {
    start();
    give_wood(10);  // too little for a tower: the mode starts anyway, and refuses on confirming
    ASSERT_TRUE(click(w().build));
    // Taken while the build panel holds the world. The count must not move while the hold passes
    // from the panel to the build mode.
    int running = ran->count;
    ASSERT_TRUE(click_named("BuildTowerButton"));
    EXPECT_EQ(panel_name(), "");
    EXPECT_FALSE(real->_modal_open());
    // Paused by the mode alone: the panel let go of its own hold.
    EXPECT_EQ(reasons(), Reasons{std::string(PAUSE_BUILD_MODE)});
    EXPECT_NE(main_node()->build_preview(), nullptr);
    ASSERT_NE(real->build_hint(), nullptr);
    EXPECT_TRUE(real->build_hint()->is_visible_in_tree());
    EXPECT_EQ(real->build_hint()->text(), Hud::BUILD_HINT_TEXT);
    frames(3);
    EXPECT_EQ(ran->count, running);
    // Entering the mode costs nothing and places nothing: the wood is still 10 and no tower has
    // joined the group.
    EXPECT_EQ(status().wood(), 10);
    EXPECT_TRUE(world.group("towers").empty());

    // The hint must go with the call itself, before any frame. The single frame after it then has
    // to add exactly one to the count, which shows that no pause was left behind.
    main_node()->cancel_build_mode();
    EXPECT_FALSE(real->build_hint()->is_visible_in_tree());
    frames(1);
    EXPECT_EQ(ran->count, running + 1);
}

// ---------------------------------------------------------------- closing

// The frame's buttons, pressed as a player does.
bool press_camp_button(Hud& h) {
    // A free function and not a fixture member, because the tables below store plain function
    // pointers that take the HUD.
    return click_control(*h.world(), h.widgets().camp_button);
}
bool press_build_button(Hud& h) {
    return click_control(*h.world(), h.widgets().build);
}
// The list's button lives in the camp panel, so that panel has to open first. If the first click
// fails, && stops before open_panel() is asked for a button.
bool press_to_tower_list(Hud& h) {
    return press_camp_button(h) && click_control(*h.world(), named(h.open_panel(), "TowerListButton"));
}

// One way to open a panel, and the name it must then have. The name is checked before closing, so
// a row can't pass on the wrong panel.
struct CloseCase {
    const char* name;
    bool (*open)(Hud&);
    const char* panel;
};

class ClosePanel : public CampPanelsTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosePanel, CloseLeavesNoPanelAndTheWorldRunning) {
    const CloseCase& c = GetParam();
    start();
    // Done for every row, even for the build panel that doesn't need it, because the last check
    // expects the camp button to be back.
    near_camp();
    ASSERT_TRUE(c.open(*real));
    ASSERT_EQ(panel_name(), c.panel);
    ASSERT_TRUE(click_named("CloseButton"));
    EXPECT_EQ(panel_name(), "");
    EXPECT_FALSE(real->_modal_open());
    EXPECT_TRUE(reasons().empty());
    // The reasons may be gone without the world moving again, so one frame is run and must be
    // counted exactly once.
    int before = ran->count;
    frames(1);
    EXPECT_EQ(ran->count, before + 1);
    // The player still stands by the camp: its button is back.
    EXPECT_TRUE(w().camp_button->is_visible_in_tree());
}

INSTANTIATE_TEST_SUITE_P(Table, ClosePanel,
                         ::testing::Values(CloseCase{"camp", press_camp_button, "CampPanel"},
                                           CloseCase{"build", press_build_button, "BuildPanel"},
                                           CloseCase{"tower_list", press_to_tower_list, "TowerListPanel"}),
                         test_cases::ByName());

// The frame's buttons stay usable in the build mode; what their panels end with must leave the
// mode's pause to the mode, and its one preview in place.
struct OverModeCase {
    // `press` names the button that ends the panel. It is either the close button or, in one row,
    // the button that starts the build mode a second time.
    const char* name;
    bool (*open)(Hud&);
    const char* press;
};

class PanelOverBuildMode : public CampPanelsTest, public ::testing::WithParamInterface<OverModeCase> {};

TEST_P(PanelOverBuildMode, LeavesTheWorldPausedByTheMode) {
    const OverModeCase& c = GetParam();
    start();
    near_camp();
    // The mode pauses first and the panel adds its own hold on top. Ending the panel must take
    // away that second hold and no more.
    main_node()->start_build_mode();
    frames(1);
    int running = ran->count;
    ASSERT_TRUE(c.open(*real));
    ASSERT_TRUE(real->_modal_open());
    ASSERT_TRUE(click_named(c.press));
    EXPECT_EQ(panel_name(), "");
    EXPECT_EQ(reasons(), Reasons{std::string(PAUSE_BUILD_MODE)});
    frames(2);
    EXPECT_EQ(ran->count, running);
    size_t previews = 0;
    // Adds 1 for each child with that name. Starting the mode again while it is active must not
    // leave two previews.
    for (auto& n : main_node()->children()) previews += n->name() == "BuildPreview";
    EXPECT_EQ(previews, 1u);
    EXPECT_TRUE(real->build_hint()->is_visible_in_tree());
}

INSTANTIATE_TEST_SUITE_P(
    Table, PanelOverBuildMode,
    ::testing::Values(OverModeCase{"build_panel_closed", press_build_button, "CloseButton"},
                      OverModeCase{"build_panel_started_again", press_build_button, "BuildTowerButton"},
                      OverModeCase{"camp_panel_closed", press_camp_button, "CloseButton"},
                      OverModeCase{"tower_list_closed", press_to_tower_list, "CloseButton"}),
    test_cases::ByName());

// ---------------------------------------------------------------- tower list and tower panel

TEST_F(CampPanelsTest, TheListWithoutTowersSaysSoAndOffersOnlyClose) {
    start();
    // With no tower built, the camp's button still leads to the list, which then holds a message
    // in place of lines.
    ASSERT_TRUE(open_camp_panel());
    ASSERT_TRUE(click_named("TowerListButton"));
    ASSERT_EQ(panel_name(), "TowerListPanel");
    EXPECT_EQ(labels(), (std::vector<std::string>{"升级箭塔", "还没有建造箭塔"}));
    EXPECT_EQ(buttons(), (std::vector<Shown>{{"关闭"}}));
    EXPECT_EQ(reasons(), PANEL_ONLY);
}

TEST_F(CampPanelsTest, TheListShowsEveryTowerInBuildOrderAndALineOpensThatTower) {
    start();
    // Neither by level nor by place: the order they were built in.
    Tower* second = tower_at({1500, 900}, 2);
    Tower* first = tower_at({900, 400}, 1);
    Tower* top = tower_at({700, 800}, 3);
    give_wood(0);  // the lines below the top level are enabled whatever the wood
    ASSERT_TRUE(open_camp_panel());
    ASSERT_TRUE(click_named("TowerListButton"));
    EXPECT_EQ(labels(), (std::vector<std::string>{"升级箭塔"}));
    EXPECT_EQ(buttons(), (std::vector<Shown>{{"箭塔 Lv.2（伤害 12）→ 升级 60 木材"},
                                             {"箭塔 Lv.1（伤害 6）→ 升级 30 木材"},
                                             off("箭塔 Lv.3（伤害 20）已满级"),
                                             {"关闭"}}));
    // The click lands on a disabled button, so it succeeds as a click while the list stays open.
    ASSERT_TRUE(click_named("Tower_2"));  // the top level's line leads nowhere
    EXPECT_EQ(panel_name(), "TowerListPanel");

    // The panel shows the tower of the line pressed, and its upgrade is that tower's.
    give_wood(90);
    ASSERT_TRUE(click_named("Tower_1"));
    ASSERT_EQ(panel_name(), "TowerPanel");
    EXPECT_EQ(line("TowerLine"), "等级 Lv.1  伤害 6");
    ASSERT_TRUE(click_named("UpgradeButton"));
    EXPECT_EQ(first->level, 2);
    // The other two towers are checked as well, since a panel tied to the wrong line would raise
    // one of them.
    EXPECT_EQ(second->level, 2);
    EXPECT_EQ(top->level, 3);
    EXPECT_EQ(status().wood(), 60);

    ASSERT_TRUE(click_named("BackButton"));
    // Going back has to show a list whose indexes still mean the same towers: Tower_0 is the one
    // built first, although another has been upgraded since.
    ASSERT_TRUE(click_named("Tower_0"));
    EXPECT_EQ(line("TowerLine"), "等级 Lv.2  伤害 12");
    ASSERT_TRUE(click_named("UpgradeButton"));
    EXPECT_EQ(second->level, 3);
    EXPECT_EQ(second->damage, 20);
    EXPECT_EQ(first->level, 2);
    EXPECT_EQ(status().wood(), 0);

    ASSERT_TRUE(click_named("BackButton"));
    // The list is built from current levels, while the order stays that of building. The middle
    // line now shows level 2 with its new cost.
    EXPECT_EQ(buttons(), (std::vector<Shown>{off("箭塔 Lv.3（伤害 20）已满级"),
                                             {"箭塔 Lv.2（伤害 12）→ 升级 60 木材"},
                                             off("箭塔 Lv.3（伤害 20）已满级"),
                                             {"关闭"}}));
}

// One row of the tower table, laid out like the camp's: the offer before the press, then what must
// be seen after it. Refused rows leave `offered_after` empty.
struct TowerUpgradeCase {
    const char* name;
    int64_t level;
    int64_t wood;
    Offer offered;
    // After the press; `line_after` empty when the press is refused.
    std::string line_after;
    Offer offered_after;
    int64_t wood_after;
};

class TowerUpgrade : public CampPanelsTest, public ::testing::WithParamInterface<TowerUpgradeCase> {};

TEST_P(TowerUpgrade, OffersTheNextDamageForItsCostAndShowsItAfterwards) {
    const TowerUpgradeCase& c = GetParam();
    start();
    Tower* t = tower_beside_player(c.level);
    give_wood(c.wood);
    // Opened directly so that the table tests the panel alone; opening by a press on the tower has
    // a test of its own.
    real->show_tower_panel(*t);
    ASSERT_EQ(panel_name(), "TowerPanel");
    // Built from tower_damage() for the starting level, such as "等级 Lv.1  伤害 6". A refused upgrade
    // must leave this same text.
    std::string line_before = format_text("等级 Lv.%lld  伤害 %lld", c.level, tower_damage(c.level));
    EXPECT_EQ(labels(), (std::vector<std::string>{"箭塔", line_before}));
    // No way out but through the list.
    EXPECT_EQ(buttons(), (std::vector<Shown>{c.offered.shown(), {"返回箭塔列表"}}));

    ASSERT_TRUE(click_named("UpgradeButton"));
    if (c.line_after.empty()) {
        EXPECT_EQ(t->level, c.level);
        EXPECT_EQ(line("TowerLine"), line_before);
        EXPECT_EQ(button("UpgradeButton"), c.offered.shown());
    } else {
        EXPECT_EQ(t->level, c.level + 1);
        // The damage is a field of its own beside the level, so it is checked separately; a raised
        // level with the old damage would fail here.
        EXPECT_EQ(t->damage, tower_damage(c.level + 1));
        EXPECT_EQ(line("TowerLine"), c.line_after);
        EXPECT_EQ(button("UpgradeButton"), c.offered_after.shown());
    }
    EXPECT_EQ(status().wood(), c.wood_after);
    frames(1);  // the status widgets follow the record at the end of the frame
    EXPECT_EQ(w().resources->text(), format_text("金币 0  木材 %lld", c.wood_after));
    EXPECT_EQ(panel_name(), "TowerPanel");
    EXPECT_TRUE(real->_modal_open());
    EXPECT_EQ(reasons(), PANEL_ONLY);
}

// 29 and 30 wood lie on either side of the first cost. From level 2, 75 less 60 leaves 15, and the
// button then turns to the top level's text. At level 3, 500 wood stay untouched.
INSTANTIATE_TEST_SUITE_P(
    Table, TowerUpgrade,
    ::testing::Values(
        TowerUpgradeCase{
            "level_1_with_29_wood", 1, 29, off_row("升级（消耗 30 木材，伤害 6 → 12）"), "", {}, 29},
        TowerUpgradeCase{"level_1_with_30_wood",
                         1,
                         30,
                         {"升级（消耗 30 木材，伤害 6 → 12）"},
                         "等级 Lv.2  伤害 12",
                         off_row("升级（消耗 60 木材，伤害 12 → 20）"),
                         0},
        TowerUpgradeCase{"level_2_with_75_wood",
                         2,
                         75,
                         {"升级（消耗 60 木材，伤害 12 → 20）"},
                         "等级 Lv.3  伤害 20",
                         off_row("已满级"),
                         15},
        TowerUpgradeCase{"level_3", 3, 500, off_row("已满级"), "", {}, 500}),
    test_cases::ByName());

// ---------------------------------------------------------------- moves between panels

TEST_F(CampPanelsTest, NoFrameRunsWhileGoingFromPanelToPanel) {
    start();
    Tower* t = tower_beside_player();
    frames(1);
    int running = ran->count;
    // A second witness beside the frame counter: the tower's own timer must stand still too, which
    // shows that the pause reaches real game nodes.
    double timer = t->_attack_timer;
    // After each move the one panel holds the world, now and over the next frames.
    auto held_by = [&](const char* expected) {
        // Checked once right after the move and again two frames later, so that neither a gap
        // between two panels nor a late release of the pause goes unseen. `running` and `timer`
        // are captured by reference and can be renewed between rounds.
        EXPECT_EQ(panel_name(), expected);
        EXPECT_TRUE(world.paused()) << expected;
        EXPECT_EQ(reasons(), PANEL_ONLY) << expected;
        frames(2);
        EXPECT_EQ(panel_name(), expected);
        EXPECT_EQ(reasons(), PANEL_ONLY) << expected;
        EXPECT_EQ(ran->count, running) << expected;
        EXPECT_EQ(t->_attack_timer, timer) << expected;
    };

    // From the world: a press on the tower while the world runs.
    press_on(*t);
    held_by("TowerPanel");
    ASSERT_TRUE(click_named("BackButton"));
    held_by("TowerListPanel");
    ASSERT_TRUE(click_named("Tower_0"));
    held_by("TowerPanel");
    ASSERT_TRUE(click_named("BackButton"));
    held_by("TowerListPanel");
    ASSERT_TRUE(click_named("CloseButton"));
    EXPECT_TRUE(reasons().empty());
    // Closing the list frees the world, and the one frame run here has to count once: none was
    // caught up from the time spent in panels.
    frames(1);
    EXPECT_EQ(ran->count, running + 1);

    // From the camp: its "升级箭塔" leads to the list.
    ASSERT_TRUE(open_camp_panel());
    // Both marks are taken again, because the frame above and the one inside open_camp_panel() let
    // the world run.
    running = ran->count;
    timer = t->_attack_timer;
    held_by("CampPanel");
    ASSERT_TRUE(click_named("TowerListButton"));
    held_by("TowerListPanel");
    ASSERT_TRUE(click_named("Tower_0"));
    held_by("TowerPanel");
}

// ---------------------------------------------------------------- the modal rule

struct CampDropCase {
    // `open_first` puts a panel up, `first` is the name it must have, and `request` asks for
    // another while it is open.
    const char* name;
    void (*open_first)(Hud&, Tower&);
    const char* first;
    void (*request)(Hud&, Tower&);
};

class PanelRequestDropped : public CampPanelsTest, public ::testing::WithParamInterface<CampDropCase> {};

TEST_P(PanelRequestDropped, WhileAnotherIsOpenAndIsNotQueued) {
    const CampDropCase& c = GetParam();
    start();
    Tower* t = tower_beside_player();
    c.open_first(*real, *t);
    ASSERT_EQ(panel_name(), c.first);
    // The pointer is what tells a dropped request from a replaced panel. In "tower_over_tower"
    // both panels would have the same name.
    Control* before = panel();
    c.request(*real, *t);
    EXPECT_EQ(panel(), before);
    EXPECT_EQ(reasons(), PANEL_ONLY);
    frames(1);
    EXPECT_EQ(panel(), before);

    // If the request had been stored, it would come up once the first panel is gone. Two frames
    // give it time to, and the world must still be running with no panel.
    real->modal_layer()->close();
    frames(2);
    EXPECT_EQ(panel_name(), "");
    EXPECT_FALSE(world.paused());
}

// These four share one signature so that the tables can use each both as opener and as request.
// The tower is ignored where a panel needs none.
void open_bag(Hud& h, Tower&) {
    h._toggle_inventory();
}
void open_camp(Hud& h, Tower&) {
    h._open_camp_panel();
}
void open_build(Hud& h, Tower&) {
    h._open_build_panel();
}
void open_tower(Hud& h, Tower& t) {
    h.show_tower_panel(t);
}

// The rows cover both orders of camp and build and of bag and tower, as well as a panel asked for
// over itself.
INSTANTIATE_TEST_SUITE_P(
    Table, PanelRequestDropped,
    ::testing::Values(CampDropCase{"tower_over_bag", open_bag, "InventoryPanel", open_tower},
                      CampDropCase{"camp_over_build", open_build, "BuildPanel", open_camp},
                      CampDropCase{"build_over_camp", open_camp, "CampPanel", open_build},
                      CampDropCase{"bag_over_tower", open_tower, "TowerPanel", open_bag},
                      CampDropCase{"tower_over_tower", open_tower, "TowerPanel", open_tower}),
    test_cases::ByName());

// The panel open before the tower is pressed. An empty `first` means that the world is paused with
// no panel at all.
struct PanelPressCase {
    const char* name;
    void (*open_first)(Hud&, Tower&);
    const char* first;
};

class TowerPressIgnored : public CampPanelsTest, public ::testing::WithParamInterface<PanelPressCase> {};

TEST_P(TowerPressIgnored, WhileAPanelIsOpenOrTheWorldIsPaused) {
    const PanelPressCase& c = GetParam();
    start();
    Tower* t = tower_beside_player();
    c.open_first(*real, *t);
    ASSERT_EQ(panel_name(), c.first);
    Control* before = panel();
    // A full press and release on the tower, the same that opens its panel in a running world.
    // Here it must change nothing.
    press_on(*t);
    EXPECT_EQ(panel(), before);
    EXPECT_EQ(panel_name(), c.first);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TowerPressIgnored,
    ::testing::Values(
        PanelPressCase{"bag", open_bag, "InventoryPanel"}, PanelPressCase{"camp", open_camp, "CampPanel"},
        PanelPressCase{"build", open_build, "BuildPanel"}, PanelPressCase{"tower", open_tower, "TowerPanel"},
        // The build mode pauses without a panel.
        PanelPressCase{"build_mode",
                       [](Hud& h, Tower&) { h.world()->first<Main>("main")->start_build_mode(); }, ""}),
    test_cases::ByName());

TEST_F(CampPanelsTest, APressOnATowerWhileTheWorldRunsOpensItsPanel) {
    start();
    Tower* a = tower_beside_player(2);
    // The towers stand on opposite sides of the player and differ in level, so the text of the
    // panel tells which one was hit.
    Tower* b = tower_at(player()->global_position() + Vec2{300, 0}, 1);
    press_on(*b);
    ASSERT_EQ(panel_name(), "TowerPanel");
    EXPECT_EQ(line("TowerLine"), "等级 Lv.1  伤害 6");
    // Back leads to the list and not to the world, so the list has to be closed too. Otherwise the
    // second press would meet an open panel and be ignored.
    ASSERT_TRUE(click_named("BackButton"));
    ASSERT_TRUE(click_named("CloseButton"));
    press_on(*a);
    ASSERT_EQ(panel_name(), "TowerPanel");
    EXPECT_EQ(line("TowerLine"), "等级 Lv.2  伤害 12");
}

}  // namespace
}  // namespace eh::game::testing
