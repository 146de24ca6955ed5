/*
 * Plays the bag panel, its item dialog and the auto-sell menu with real clicks and keys on a
 * running HUD. Tests fill the player's record first and open the panel afterwards; an edit made
 * behind an open panel needs a rebuild() to show. Dialogs sit over the panel on the same modal
 * layer, and an accepted action in them closes the dialog and updates the panel at once, while the
 * status widgets of the HUD follow after a frame. Because cells come and go with each change, the
 * fixture's helpers look widgets up by name on every call instead of keeping pointers.
 */
#include <gtest/gtest.h>

#include "case_names.h"
#include "engine/log.h"
#include "fixtures/hud_fixture.h"
#include "fixtures/inventory_fixture.h"
#include "game/hud/auto_sell_menu.h"
#include "game/hud/inventory_panel.h"
#include "game/hud/item_detail_dialog.h"
#include "game/rules/item_text.h"

namespace eh::game::testing {
namespace {

using test_cases::PrintTo;

// Goes depth first, a node before its children, so lines come out in the order of the tree. The
// tests depend on that: the first line is the title and the last is the one above the buttons.
// Button captions are not among them; dialog_buttons() reads those.
void collect_lines(Node* n, std::vector<TextLine>& out) {
    if (auto* l = dynamic_cast<Label*>(n)) out.push_back({l->text(), l->color()});
    for (auto& c : n->children()) collect_lines(c.get(), out);
}

std::vector<std::string> texts_of(const std::vector<TextLine>& lines) {
    std::vector<std::string> out;
    for (const TextLine& l : lines) out.push_back(l.text);
    return out;
}

class BagPanelTest : public HudTest {
protected:
    Player* start_bag() {
        start_hud();
        return player();
    }
    // The release follows the press so that the key is not left down for the next call, and the
    // frame lets the HUD act before the caller looks.
    void press_b() {
        world.push_input(KeyEvent{Key::B, true, false});
        world.push_input(KeyEvent{Key::B, false, false});
        frames(1);
    }
    Control* dialog() const { return real->modal_layer()->dialog_view(); }
    // An empty string stands for no dialog, so a test can compare names without checking the
    // pointer first.
    std::string dialog_name() const { return dialog() ? dialog()->name() : std::string(); }
    // Gives null when no such cell exists, which cells() uses as its stop. Fetch the pointer again
    // after anything that rebuilds the panel, for the same index may then belong to another button
    // or to none.
    Button* cell(size_t i) const { return dynamic_cast<Button*>(named(panel(), "Bag_" + std::to_string(i))); }
    Button* slot(const std::string& key) const {
        return dynamic_cast<Button*>(named(panel(), "Slot_" + key));
    }
    // Counts up from index 0 to the first missing cell, so it is right only as long as the panel
    // numbers its cells without gaps.
    size_t cells() const {
        size_t n = 0;
        while (cell(n)) ++n;
        return n;
    }
    std::vector<TextLine> dialog_lines() const {
        std::vector<TextLine> out;
        if (dialog()) collect_lines(dialog(), out);
        return out;
    }
    std::vector<std::string> dialog_buttons() const {
        std::vector<std::string> out;
        // Hidden buttons are skipped, so the list is what a player could press, in tree order.
        for (Button* b : find_buttons(dialog()))
            if (b->is_visible_in_tree()) out.push_back(b->text());
        return out;
    }
    // Needs the bag panel to be open: the label is dereferenced without a check.
    std::string count_line() const { return dynamic_cast<Label*>(named(panel(), "BagCount"))->text(); }
    bool click_text(Node* root, const std::string& text) { return click(button_in(root, text)); }
    void fill_bag(size_t n) {
        // Tops the bag up to n pieces and leaves whatever is already there, so a bag that holds n
        // or more is not changed.
        set_fields([n](PlayerStatus::Fields& f) {
            while (f.inventory.size() < n) f.inventory.emplace_back(piece("helmet", "normal", {hp(5)}));
        });
    }
    // A press on the dimmed area, away from every box.
    void press_outside() {
        // No frame is stepped here; the callers check right afterwards that the dialog has gone,
        // so the input is handled as it is pushed. The point has to stay clear of both the panel's
        // and the dialog's box.
        world.push_input(MouseButtonEvent{MouseButton::Left, true, {20, 700}});
        world.push_input(MouseButtonEvent{MouseButton::Left, false, {20, 700}});
    }
};

// ---------------------------------------------------------------- opening and closing

TEST_F(BagPanelTest, BOpensTheEmptyBagWhichItsCloseButtonAndBCloseAgain) {
    start_bag();
    press_b();
    ASSERT_EQ(panel_name(), "InventoryPanel");
    EXPECT_TRUE(world.paused());
    EXPECT_EQ(count_line(), "背包 0/30");
    EXPECT_EQ(cells(), 0u);
    EXPECT_NE(button_in(panel(), "自动回收：关闭"), nullptr);
    // The auto-sell caption ends in the same word, so the next line also proves that the right
    // button was found: the panel is gone.
    ASSERT_TRUE(click_text(panel(), "关闭"));
    EXPECT_EQ(panel_name(), "");
    frames(1);
    EXPECT_FALSE(world.paused());
    press_b();
    ASSERT_EQ(panel_name(), "InventoryPanel");
    press_b();  // heard by the HUD while the world is paused
    EXPECT_EQ(panel_name(), "");
    EXPECT_FALSE(world.paused());

    // The frame's "背包" button opens it as well.
    ASSERT_TRUE(click(w().inventory));
    EXPECT_EQ(panel_name(), "InventoryPanel");
}

TEST_F(BagPanelTest, ClosingOverAModesPauseLeavesTheModesPauseAndOnlyThat) {
    start_bag();
    // Held before the panel opens, so that two reasons exist at once and closing has to pick out
    // its own.
    world.hold_pause(PAUSE_BUILD_MODE);
    real->_toggle_inventory();
    ASSERT_EQ(panel_name(), "InventoryPanel");
    ASSERT_TRUE(click_text(panel(), "关闭"));
    frames(1);
    EXPECT_EQ(panel_name(), "");
    // The build mode's own pause is its own to release; the panel's is gone.
    EXPECT_TRUE(world.paused());
    EXPECT_EQ(world.pause_reasons(), (std::vector<std::string>{std::string(PAUSE_BUILD_MODE)}));
    world.release_pause(PAUSE_BUILD_MODE);
    frames(1);
    EXPECT_FALSE(world.paused());
}

TEST_F(BagPanelTest, SlotsShowTheirPlaceEmptyOrWornAndCellsTheBagInOrder) {
    Player* p = start_bag();
    p->status().edit([&](PlayerStatus::Fields& f) {
        f.equipped.emplace_back("ring", piece("ring", "rare", {atk(9), hp(20)}));
    });
    p->status().edit([](PlayerStatus::Fields& f) {
        f.inventory = {piece("boots", "magic", {{"move_speed", "mul", "移动速度", 0.07}}),
                       weapon("bow", {"split"}), weapon("bow", {"pierce"}, true)};
    });
    press_b();
    // The rectangles below are meaningful only after a layout pass.
    real->modal_layer()->layout();
    for (const SlotPlace& place : SLOT_TABLE) {
        Button* b = slot(std::string(place.key));
        ASSERT_NE(b, nullptr) << place.key;
        Rect r = b->rect();
        EXPECT_EQ(r.size, InventoryPanel::SLOT_BUTTON_SIZE) << place.key;
        // The table gives centres while a rectangle starts at its top left, so half the size is
        // added: a button of 100 by 40 at (50, 60) has its centre at (100, 80).
        EXPECT_EQ(r.position + r.size * 0.5f, place.centre) << place.key;
        EXPECT_EQ(b->icon(), place.icon) << place.key;
        // The ring is worn, so its text, colour and tooltip come from the piece and are checked
        // after the loop. Its size, position and icon still follow the table, which is why the
        // skip stands here and not at the top.
        if (place.key == "ring") continue;
        EXPECT_EQ(b->text(), place.name);
        EXPECT_EQ(b->text_color(), InventoryPanel::EMPTY_SLOT_COLOR);
        EXPECT_EQ(b->tooltip(), std::string(place.name) + "（空）");
    }
    EXPECT_EQ(slot("ring")->text(), "稀有戒指");
    EXPECT_EQ(slot("ring")->text_color(), find_rarity("rare")->color);
    EXPECT_EQ(slot("ring")->tooltip(), "戒指\n稀有戒指\n攻击力 +9  生命值 +20");

    EXPECT_EQ(count_line(), "背包 3/30");
    ASSERT_EQ(cells(), 3u);
    EXPECT_EQ(cell(0)->text(), "魔法鞋子");
    EXPECT_EQ(cell(0)->icon(), "assets/boots.png");
    EXPECT_EQ(cell(0)->text_color(), find_rarity("magic")->color);
    // A "mul" affix is stored as a fraction and shown as a percentage, 0.07 as +7%, while flat
    // ones such as the ring's 9 and 20 are printed as they are.
    EXPECT_EQ(cell(0)->tooltip(), "移动速度 +7%");
    EXPECT_EQ(cell(1)->text(), "弓箭");
    EXPECT_EQ(cell(1)->icon(), "assets/skill_gem.png");
    EXPECT_EQ(cell(1)->text_color(), ui_theme::TEXT);
    EXPECT_EQ(cell(1)->tooltip(), "弓箭\n\n• 分裂箭矢：命中后分裂出 4 支小箭\n\n回收 60 金币");
    // The star marks a dark weapon in the cell but is absent from the tooltip, which begins with
    // the plain name. rfind() with position 0 can match only at the start, so a result of 0 means
    // "begins with".
    EXPECT_EQ(cell(2)->text(), "★ 暗金弓箭");
    EXPECT_EQ(cell(2)->tooltip().rfind("暗金弓箭\n", 0), 0u);
}

// ---------------------------------------------------------------- the detail dialog

TEST_F(BagPanelTest, EquippingFromTheDialogWearsThePieceAndTheHudShowsIt) {
    Player* p = start_bag();
    p->status().edit([&](PlayerStatus::Fields& f) {
        f.inventory = {piece("gloves", "rare", {atk(7), hp(19)})};
    });
    press_b();
    ASSERT_TRUE(click(cell(0)));
    ASSERT_EQ(dialog_name(), "ItemDetailDialog");
    EXPECT_EQ(panel_name(), "InventoryPanel");  // still the open panel beneath
    std::vector<TextLine> lines = dialog_lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], (TextLine{"稀有手套", find_rarity("rare")->color}));
    EXPECT_EQ(lines[1].text, "攻击力 +7");
    EXPECT_EQ(lines[2].text, "生命值 +19");
    EXPECT_EQ(dialog_buttons(), (std::vector<std::string>{"装备", "回收（+10 金币）", "取消"}));

    ASSERT_TRUE(click_text(dialog(), "装备"));
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(panel_name(), "InventoryPanel");
    EXPECT_EQ(cells(), 0u);
    EXPECT_EQ(count_line(), "背包 0/30");
    EXPECT_EQ(slot("gloves")->text(), "稀有手套");
    frames(1);  // the status widgets follow the record at the end of the frame
    // The player starts with attack 1 and health 10/10. The gloves add 7 and 19, giving 8 and
    // 29/29: current health rises together with the maximum.
    EXPECT_EQ(w().attack->text(), "攻击力 8");
    EXPECT_EQ(w().health->text(), "29/29");
    EXPECT_TRUE(world.paused());
}

TEST_F(BagPanelTest, AWornPieceIsComparedAndTheOneItReplacesTakesTheLastCell) {
    Player* p = start_bag();
    p->status().edit([&](PlayerStatus::Fields& f) {
        f.equipped.emplace_back("ring", piece("ring", "magic", {atk(4), hp(12)}));
    });
    p->status().edit([&](PlayerStatus::Fields& f) {
        f.inventory = {piece("ring", "rare", {atk(9)}), piece("belt", "normal", {hp(6)})};
    });
    press_b();
    EXPECT_EQ(cell(0)->tooltip(),
              "攻击力 +9\n已装备：魔法戒指\n攻击力 +4\n生命值 +12\n装备后：\n攻击力 +5\n生命值 -12");
    EXPECT_EQ(cell(1)->tooltip(), "生命值 +6");  // nothing worn on the belt

    ASSERT_TRUE(click(cell(0)));
    std::vector<TextLine> lines = dialog_lines();
    // Skips the title and the new ring's single affix. The six lines after them are the worn
    // ring's heading, its two affixes, the heading of the differences and the two differences,
    // which puts those at tail[4] and tail[5].
    std::vector<TextLine> tail(lines.begin() + 2, lines.begin() + 2 + 6);
    EXPECT_EQ(tail, comparison_lines(std::get<EquipmentItem>(p->status().inventory()[0]),
                                     *p->status().equipped_in("ring")));
    // A stat missing on one side counts as zero there: attack 9 - 4 = +5 in the gain colour, and
    // health 0 - 12 = -12 in the loss colour.
    EXPECT_EQ(tail[4], (TextLine{"攻击力 +5", GAIN_COLOR}));
    EXPECT_EQ(tail[5], (TextLine{"生命值 -12", LOSS_COLOR}));

    ASSERT_TRUE(click_text(dialog(), "装备"));
    // The count stays at two: the new ring leaves cell 0, the belt moves up from cell 1, and the
    // old ring is appended behind it.
    ASSERT_EQ(cells(), 2u);
    EXPECT_EQ(cell(0)->text(), "普通腰带");
    EXPECT_EQ(cell(1)->text(), "魔法戒指");
    EXPECT_EQ(slot("ring")->text(), "稀有戒指");
    // The old ring in the bag is now compared with the new one worn.
    EXPECT_NE(cell(1)->tooltip().find("已装备：稀有戒指"), std::string::npos);
}

TEST_F(BagPanelTest, HoveringACellShowsItsTooltipAfterTheDelay) {
    Player* p = start_bag();
    p->status().edit(
        [&](PlayerStatus::Fields& f) { f.equipped.emplace_back("ring", piece("ring", "magic", {atk(4)})); });
    p->status().edit([&](PlayerStatus::Fields& f) { f.inventory = {piece("ring", "rare", {atk(9)})}; });
    press_b();
    ASSERT_TRUE(hover_control(world, cell(0)));
    // Enough frames to outlast the tooltip's delay. The open panel keeps the world paused
    // meanwhile, so the delay must run during a pause too.
    frames(40);
    EXPECT_EQ(real->modal_layer()->current_tooltip(), cell(0)->tooltip());
    EXPECT_NE(cell(0)->tooltip().find("攻击力 +5"), std::string::npos);
}

TEST_F(BagPanelTest, AWornPieceOffersOnlyToComeOffAndAFullBagRefusesIt) {
    Player* p = start_bag();
    p->status().edit([&](PlayerStatus::Fields& f) {
        f.equipped.emplace_back("helmet", piece("helmet", "rare", {hp(25)}));
    });
    // Thirty is the bag's capacity, as the count line confirms, so there is no room for the helmet
    // to come off into.
    fill_bag(30);
    press_b();
    EXPECT_EQ(count_line(), "背包 30/30");
    ASSERT_TRUE(click(slot("ring")));  // an empty slot opens nothing
    EXPECT_EQ(dialog(), nullptr);
    ASSERT_TRUE(click(slot("helmet")));
    EXPECT_EQ(dialog_buttons(), (std::vector<std::string>{"卸下", "取消"}));
    ASSERT_TRUE(click_text(dialog(), "卸下"));
    // The click itself succeeds, since the button was hit; the refusal shows in the dialog staying
    // open and the helmet still being worn.
    EXPECT_EQ(dialog_name(), "ItemDetailDialog");  // refused: the dialog stays
    EXPECT_NE(p->status().equipped_in("helmet"), nullptr);

    ASSERT_TRUE(click_text(dialog(), "取消"));
    p->status().edit([&](PlayerStatus::Fields& f) { f.inventory.pop_back(); });
    // The edit went past the panel, so the cells are rebuilt by hand to match the 29 pieces now in
    // the record. That leaves room for exactly one, and the helmet lands in the last cell, index
    // 29.
    real->modal_layer()->rebuild();
    ASSERT_TRUE(click(slot("helmet")));
    ASSERT_TRUE(click_text(dialog(), "卸下"));
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(count_line(), "背包 30/30");
    EXPECT_EQ(cell(29)->text(), "稀有头盔");
    EXPECT_EQ(slot("helmet")->text(), "头盔");
}

TEST_F(BagPanelTest, SellingFromTheDialogPaysAndRebuilds) {
    Player* p = start_bag();
    p->status().edit([&](PlayerStatus::Fields& f) {
        f.inventory = {piece("ring", "normal"), piece("boots", "magic")};
    });
    press_b();
    // Sells the second of two different pieces, so a mix-up of cells would be seen both in the
    // price, 5 for the magic boots, and in which piece remains.
    ASSERT_TRUE(click(cell(1)));
    ASSERT_TRUE(click_text(dialog(), "回收（+5 金币）"));
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(p->status().gold(), 5);
    frames(1);  // the status widgets follow the record at the end of the frame
    EXPECT_EQ(w().resources->text(), "金币 5  木材 0");
    ASSERT_EQ(cells(), 1u);
    EXPECT_EQ(cell(0)->text(), "普通戒指");
}

TEST_F(BagPanelTest, CancelOrAPressOnTheDimmedAreaLeavesThePanelAsItWas) {
    Player* p = start_bag();
    p->status().edit([&](PlayerStatus::Fields& f) { f.inventory = {piece("ring", "normal")}; });
    press_b();
    // Kept so that the check below can tell the same panel from a newly built one with the same
    // name.
    Control* before = panel();
    ASSERT_TRUE(click(cell(0)));
    ASSERT_TRUE(click_text(dialog(), "取消"));
    EXPECT_EQ(dialog(), nullptr);
    ASSERT_TRUE(click(cell(0)));
    press_outside();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(panel(), before);
    EXPECT_EQ(p->status().inventory().size(), 1u);
    EXPECT_TRUE(world.paused());
}

// A weapon placed in the bag, with the title, closing lines and sell caption its dialog must show.
// Since warns defaults to false, rows whose weapon has no gem set can leave it out.
struct WeaponDialogCase {
    const char* name;
    MainWeapon weapon;
    std::string title;
    Color title_color;
    std::vector<std::string> tail;  // the last lines before the buttons
    const char* sell;
    bool warns = false;  // the gems set go with a sale, and a line above the sell button says so
};

// Mixes four kinds of socket: empty, a gem with a name, a gem with an effect but no name, and a
// record without an effect. The two that carry an effect are listed, the nameless one as "?",
// which gives "爆炸 / ?". The weapon's own name goes into the title, while the last line still names
// its kind.
MainWeapon socketed_dark_bow() {
    MainWeapon w = weapon("bow", {"pierce"}, true);
    w.name = "穿云";
    w.affixes = {atk(10)};
    // The last socket's record names no effect: a free socket, left out of the line.
    w.sockets = {std::nullopt, gem("bow", "explode", "爆炸"), Gem{"bow", "split", "", GEM_COLOR},
                 Gem{"bow", "", "空", GEM_COLOR}};
    return w;
}

// Covers each way a socket can be free: no record, a blank record, and a record with a kind but no
// effect. None counts as a gem, so the line says there are none and no warning is due.
MainWeapon dark_bow_with_empty_records() {
    MainWeapon w = weapon("bow", {}, true);
    w.sockets = {Gem{}, std::nullopt, Gem{"bow", "", "空", GEM_COLOR}, std::nullopt};
    return w;
}

class WeaponDialog : public BagPanelTest, public ::testing::WithParamInterface<WeaponDialogCase> {};

TEST_P(WeaponDialog, DescribesTheWeaponItsSocketsAndItsPrice) {
    const WeaponDialogCase& c = GetParam();
    Player* p = start_bag();
    p->status().edit([&](PlayerStatus::Fields& f) { f.inventory = {c.weapon}; });
    press_b();
    ASSERT_TRUE(click(cell(0)));
    std::vector<TextLine> lines = dialog_lines();
    // The warning, when due, is the very last line. Taking it off after the check leaves the same
    // ending for every row, so the comparison below needs no second branch.
    if (c.warns) {
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), (TextLine{ItemDetailDialog::SELLS_GEMS_TEXT, REFUSED_COLOR}));
        lines.pop_back();
    }
    // The extra one is for the title, so the expected ending cannot overlap the first line.
    ASSERT_GE(lines.size(), c.tail.size() + 1);
    EXPECT_EQ(lines[0], (TextLine{c.title, c.title_color}));
    // Builds a list from the last tail.size() lines, four for the dark bow, so that lines between
    // title and ending need not be spelled out in the table.
    std::vector<std::string> tail = texts_of({lines.end() - std::ptrdiff_t(c.tail.size()), lines.end()});
    EXPECT_EQ(tail, c.tail);
    EXPECT_EQ(lines.back().color, ItemDetailDialog::KIND_LINE_COLOR);
    EXPECT_EQ(dialog_buttons(), (std::vector<std::string>{"装备", c.sell, "取消"}));
}

// The two dark bows differ in their gems and yet both sell for 300: set gems do not raise the
// price, which is why the row that has them expects the warning.
INSTANTIATE_TEST_SUITE_P(
    Table, WeaponDialog,
    ::testing::Values(WeaponDialogCase{"ordinary_club",
                                       weapon("club", {"double"}),
                                       "木棍",
                                       DETAIL_NAME_DEFAULT_COLOR,
                                       {"• 双重打击：每次攻击额外命中 1 次", "木棍 · 回收价 40 金币"},
                                       "回收（+40 金币）"},
                      WeaponDialogCase{"dark_bow",
                                       socketed_dark_bow(),
                                       "★ 穿云",
                                       DARK_WEAPON_COLOR,
                                       {"• 攻击力 +10", "• 穿透箭矢：箭命中不消失，直线穿透继续命中",
                                        "镶嵌：爆炸 / ?", "弓箭 · 回收价 300 金币"},
                                       "回收（+300 金币）",
                                       true},
                      WeaponDialogCase{"dark_without_gems",
                                       dark_bow_with_empty_records(),
                                       "★ 暗金弓箭",
                                       DARK_WEAPON_COLOR,
                                       {"镶嵌：（无，可去主武器面板镶嵌）", "弓箭 · 回收价 300 金币"},
                                       "回收（+300 金币）"}),
    test_cases::ByName());

TEST_F(BagPanelTest, EquippingAWeaponNamesItAndSendsTheOldOneToTheLastCell) {
    Player* p = start_bag();
    p->status().edit([&](PlayerStatus::Fields& f) {
        f.inventory = {weapon("bow", {"split"}), piece("ring", "normal")};
    });
    press_b();
    ASSERT_TRUE(click(cell(0)));
    ASSERT_TRUE(click_text(dialog(), "装备"));
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(p->status().equipped_main()->kind, "bow");
    ASSERT_EQ(cells(), 2u);
    // The club is the weapon the player started with. The bow leaves cell 0, the ring moves up
    // into it, and the club is appended as cell 1.
    EXPECT_EQ(cell(1)->text(), "木棍");
    ASSERT_FALSE(w().notices->notices().empty());
    std::vector<TextLine> notice;
    collect_lines(w().notices->notices().front(), notice);
    EXPECT_EQ(notice[0].text, "已装备主武器：弓箭");

    ASSERT_TRUE(click(cell(1)));
    ASSERT_TRUE(click_text(dialog(), "回收（+40 金币）"));
    EXPECT_EQ(p->status().gold(), 40);
    EXPECT_EQ(cells(), 1u);
}

TEST_F(BagPanelTest, RightButtonOnCellsAndSlotsOnlyPrintsTheLine) {
    Player* p = start_bag();
    p->status().edit([&](PlayerStatus::Fields& f) { f.inventory = {piece("ring", "normal")}; });
    p->status().edit(
        [&](PlayerStatus::Fields& f) { f.equipped.emplace_back("belt", piece("belt", "magic")); });
    std::vector<std::string> lines;
    // The sink refers to the local list, so the former sink is put back before the test ends;
    // otherwise later log lines would be written to a vector that no longer exists.
    LogSink old = set_log_sink([&](const std::string& l) { lines.push_back(l); });
    press_b();
    // A filled cell, a worn slot and an empty slot: each must print the same line once and open no
    // dialog, hence three equal lines at the end.
    for (Control* c : std::vector<Control*>{cell(0), slot("belt"), slot("boots")}) {
        click_control(world, c, MouseButton::Right);
        EXPECT_EQ(dialog(), nullptr);
    }
    set_log_sink(old);
    EXPECT_EQ(lines, std::vector<std::string>(3, "右键装备：强化等装备功能开发中"));
}

// ---------------------------------------------------------------- auto-sell

TEST_F(BagPanelTest, ChoosingAThresholdSellsTheBagsArmourAtOrBelowIt) {
    Player* p = start_bag();
    p->status().edit([](PlayerStatus::Fields& f) {
        f.inventory = {piece("ring", "normal"), piece("belt", "rare"), weapon("bow"), piece("boots", "magic"),
                       piece("helmet", "normal")};
    });
    p->status().edit(
        [&](PlayerStatus::Fields& f) { f.equipped.emplace_back("chest", piece("chest", "normal")); });
    press_b();
    ASSERT_TRUE(click_text(panel(), "自动回收：关闭"));
    ASSERT_EQ(dialog_name(), "AutoSellMenu");
    EXPECT_EQ(dialog_buttons(),
              (std::vector<std::string>{"关闭", "只回收普通", "回收普通+魔法", "回收普通+魔法+稀有"}));
    ASSERT_TRUE(click_text(dialog(), "关闭"));  // off: nothing to sell
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(p->status().inventory().size(), 5u);

    ASSERT_TRUE(click_text(panel(), "自动回收：关闭"));
    ASSERT_TRUE(click_text(dialog(), "回收普通+魔法"));
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(p->status().auto_sell_rarity(), "magic");
    // The normal ring and helmet bring 2 each and the magic boots 5, together 9. The rare belt
    // lies above the threshold, the bow is no armour, and the normal chest piece is being worn, so
    // these three stay.
    EXPECT_EQ(p->status().gold(), 2 + 5 + 2);
    frames(1);  // the status widgets follow the record at the end of the frame
    EXPECT_EQ(w().resources->text(), "金币 9  木材 0");
    ASSERT_EQ(cells(), 2u);
    EXPECT_EQ(cell(0)->text(), "稀有腰带");
    EXPECT_EQ(cell(1)->text(), "弓箭");
    EXPECT_EQ(count_line(), "背包 2/30");
    // The button's caption carries the current choice, so it has to be looked up by its new text
    // from here on.
    EXPECT_NE(button_in(panel(), "自动回收：回收普通+魔法"), nullptr);
    EXPECT_NE(p->status().equipped_in("chest"), nullptr);

    // A press beside the menu changes nothing.
    ASSERT_TRUE(click_text(panel(), "自动回收：回收普通+魔法"));
    press_outside();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(p->status().auto_sell_rarity(), "magic");
}

// ---------------------------------------------------------------- the dialog's pause

TEST_F(BagPanelTest, AReplacedDialogNeverLeavesTheWorldPausedWithNothingOpen) {
    start_bag();
    // The dialogs are opened through the context with no panel beneath, so the pause seen below
    // can come only from them.
    PanelContext& ctx = real->modal_layer()->context();
    ASSERT_FALSE(world.paused());
    // The last two arguments are the caption of the action button and what it runs. The action is
    // empty because no test step presses that button.
    _show_item_detail(ctx, piece("ring", "normal"), "装备", [] {});
    EXPECT_TRUE(world.paused());
    // Opened while the world ran, replaced by another, then by the menu: closing the last lets go.
    _show_item_detail(ctx, piece("belt", "rare"), "装备", [] {});
    _show_auto_sell_menu(ctx);
    EXPECT_TRUE(world.paused());
    // Closes whatever dialog is open, here the auto-sell menu. One call is enough after three
    // openings, so the pause is not counted per dialog.
    _close_item_detail(ctx);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_FALSE(world.paused());

    _show_item_detail(ctx, piece("ring", "normal"), "装备", [] {});
    // The other way out, a press on the dimmed area, has to release the dialog's pause as well.
    press_outside();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_FALSE(world.paused());

    // Over a panel, the panel's pause stays when the dialog goes.
    real->_toggle_inventory();
    _show_item_detail(ctx, piece("ring", "normal"), "装备", [] {});
    _close_item_detail(ctx);
    EXPECT_TRUE(world.paused());
}

}  // namespace
}  // namespace eh::game::testing
