// The main weapon panel through the real HUD: its buttons, the detail dialog and the question it
// opens, the notices, and the character's weapon, bags and sockets after each click.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_names.h"
#include "fixtures/hud_fixture.h"
#include "fixtures/records_fixture.h"
#include "game/hud/confirm_dialog.h"
#include "game/hud/hud_widgets.h"
#include "game/hud/item_detail_dialog.h"
#include "game/hud/skill_link_panel.h"
#include "game/playfield/pause_reasons.h"

namespace eh::game::testing {
namespace {

using test_cases::PrintTo;

// Its socket list starts empty; opening the panel is what fills it. The name set here replaces the
// kind in the list, where the bow reads "★ 穿云" and not "弓箭".
MainWeapon dark_bow() {
    MainWeapon w = weapon("bow", {"pierce"}, true);
    w.name = "穿云";
    return w;
}

// SetUp() starts the HUD, and the tests then set the player's weapon and bags before they open the
// panel. Controls are found by node name at the moment of use, because a change in the panel can
// rebuild it and leave older pointers behind.
class SkillLinkTest : public HudTest {
protected:
    void SetUp() override { start_hud(); }
    bool open() { return click(w().main_weapon); }
    // Replaces the weapon in hand without moving the former one to the bag, and replaces the whole
    // gem bag: leaving `gems` out empties it.
    void hold(const MainWeapon& w, std::vector<Gem> gems = {}) {
        set_fields([&](PlayerStatus::Fields& f) {
            f.equipped_main = w;
            f.rune_inventory = std::move(gems);
        });
    }
    // Null when there is no such node or it is not a button, so the tests also use it to show that
    // something is absent.
    Button* button(const std::string& name) const { return dynamic_cast<Button*>(named(panel(), name)); }
    // `i` counts from 0 while the caption counts from 1: socket(2) reads "槽3".
    Button* socket(int i) const { return button(SkillLinkPanel::SOCKET_PREFIX + std::to_string(i)); }
    Button* gem_button(int j) const { return button(SkillLinkPanel::GEM_PREFIX + std::to_string(j)); }
    ScrollArea* area() const { return dynamic_cast<ScrollArea*>(named(panel(), "SkillLinkScroll")); }
    // Wheels the list down, as a person would, until the control can be clicked; then clicks it.
    bool reach_and_click(Control* c) {
        // Gives up after 40 turns of the wheel and tries the click anyway. A null control skips
        // the loop and goes straight to click().
        for (int turns = 0; c && turns < 40; ++turns) {
            // Each wheel event moves the content, so positions are worked out again before they
            // are compared.
            area()->layout();
            Rect r = c->global_rect();
            Rect view = area()->global_rect();
            // The centre is enough; the control may still be cut off at the edge of the view.
            if (view.contains(r.center())) break;
            // A control below the middle of the view needs -1, which moves the list down; one
            // above it needs +1. Both directions occur, since a socket may be wanted after a gem
            // far down the list.
            float delta = r.center().y > view.center().y ? -1.0f : 1.0f;
            world.push_input(WheelEvent{view.center(), delta});
        }
        return click(c);
    }
    // The dialog lying over the panel, or null when none is open; the panel itself stays where it
    // is.
    Control* dialog() const { return real->modal_layer()->dialog_view(); }
    std::vector<std::string> socket_texts() const {
        std::vector<std::string> out;
        // Always gives SOCKET_SLOTS entries, with "-" standing for a socket button that is not
        // there.
        for (int i = 0; i < SOCKET_SLOTS; ++i) out.push_back(socket(i) ? socket(i)->text() : "-");
        return out;
    }
    std::vector<std::string> gem_ids() const {
        std::vector<std::string> out;
        for (const Gem& g : status().rune_inventory()) out.push_back(g.base_id);
        return out;
    }
    // Needs a weapon in hand, since equipped_main() is dereferenced unchecked. The list is as long
    // as the weapon's own socket list: a weapon whose sockets were never filled in gives {}, not
    // four empty strings.
    std::vector<std::string> socket_ids() const {
        std::vector<std::string> out;
        for (const auto& s : status().equipped_main()->sockets) out.push_back(holds_gem(s) ? s->base_id : "");
        return out;
    }
    // Every notice shown, oldest first.
    std::vector<std::string> notice_texts() const {
        std::vector<std::string> out;
        for (Control* n : w().notices->notices()) {
            std::vector<Label*> lines;
            collect_labels(n, lines);
            // Inserting at the front turns the order of notices() round, so back() is the latest
            // notice. Just the first label of a notice counts, and one without labels gives an
            // empty string.
            out.insert(out.begin(), lines.empty() ? "" : lines[0]->text());
        }
        return out;
    }
    std::vector<std::string> texts() const {
        std::vector<Label*> labels;
        collect_labels(panel(), labels);
        std::vector<std::string> out;
        for (Label* l : labels) out.push_back(l->text());
        return out;
    }
    // Compares whole label texts, line breaks included; a part of a label does not match.
    bool shows(const std::string& text) const {
        for (const std::string& t : texts())
            if (t == text) return true;
        return false;
    }
};

// ---------------------------------------------------------------- the weapon in hand

TEST_F(SkillLinkTest, OpensUnderTheModalRuleAndClosesWithItsButton) {
    ASSERT_TRUE(open());
    EXPECT_EQ(panel_name(), SkillLinkPanel::NAME);
    EXPECT_TRUE(real->_modal_open());
    // Comparing the whole list shows that the panel is the one reason for the pause, so closing it
    // must let the world run again.
    EXPECT_EQ(world.pause_reasons(), std::vector<std::string>{std::string(PAUSE_PANEL)});
    ASSERT_TRUE(click(button("CloseButton")));
    EXPECT_FALSE(real->_modal_open());
    EXPECT_FALSE(world.paused());
}

TEST_F(SkillLinkTest, WithNothingInHandTheSlotIsDisabledAndTheBagsWeaponsAreStillOffered) {
    set_fields([](PlayerStatus::Fields& f) {
        f.equipped_main.reset();
        // The ring takes bag index 0, so the two bows sit at 1 and 2, and their buttons carry
        // those numbers.
        f.inventory = {piece("ring", "normal"), weapon("bow", {"split"}), dark_bow()};
    });
    ASSERT_TRUE(open());
    Button* slot = button("MainSlot");
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->text(), "未装备主武器\n（去商人购买，或在下方列表点「装备」）");
    EXPECT_TRUE(slot->disabled());
    EXPECT_EQ(slot->icon(), "assets/skill_slot.png");
    EXPECT_FALSE(named(panel(), "SocketHeading"));
    EXPECT_FALSE(socket(0));
    // Bag indexes, the ring skipped.
    EXPECT_FALSE(button("PackWeapon_0"));
    ASSERT_TRUE(button("PackWeapon_1"));
    EXPECT_EQ(button("PackWeapon_1")->text(), "弓箭\u3000分裂箭矢");
    ASSERT_TRUE(button("PackWeapon_2"));
    EXPECT_EQ(button("PackWeapon_2")->text(), "★ 穿云\u3000穿透箭矢");
    // A rebuilt panel would be a different node, so finding the same pointer after the click shows
    // that the disabled slot did nothing. The extra frame gives a delayed rebuild time to happen.
    Control* before = panel();
    click(slot);
    frames(1);
    EXPECT_EQ(panel(), before);
    EXPECT_TRUE(notice_texts().empty());
}

TEST_F(SkillLinkTest, TheStartingClubReadsItsNameAndTwoSpaces) {
    ASSERT_TRUE(open());
    Button* slot = button("MainSlot");
    ASSERT_TRUE(slot);
    // There is nothing to list after the club's name, but the two spaces that would separate it
    // are still in the caption.
    EXPECT_EQ(slot->text(), status().equipped_main()->name + "  ");
    EXPECT_FALSE(slot->disabled());
    EXPECT_EQ(slot->icon(), "assets/skill_gem.png");
    EXPECT_TRUE(shows("背包里还没有主武器\n去商人那里买一把，买完回这里点「装备」"));
}

TEST_F(SkillLinkTest, TakingTheWeaponOffPutsItFirstAndEquippingItSendsTheOtherLast) {
    MainWeapon bow = weapon("bow", {"double_arrow"});
    bow.affixes = {atk(3)};
    // The bag's order through this test: [ring, bow] at first, [club, ring, bow] once the club is
    // taken off, [club, ring] once the bow is equipped, and [ring, bow] again when the club goes
    // back in hand.
    set_fields([&](PlayerStatus::Fields& f) { f.inventory = {piece("ring", "normal"), bow}; });
    ASSERT_TRUE(open());
    EXPECT_EQ(button("MainSlot")->tooltip(), "点击卸下回背包\n\n");  // the plain club has no lines
    ASSERT_TRUE(click(button("MainSlot")));
    EXPECT_FALSE(status().equipped_main());
    ASSERT_EQ(status().inventory().size(), 3u);
    // std::get throws if this bag entry is not a main weapon, so the line checks the kind of item
    // as well as its name.
    EXPECT_EQ(std::get<MainWeapon>(status().inventory()[0]).name, "木棍");
    EXPECT_EQ(notice_texts(), std::vector<std::string>{"已卸下主武器"});
    // It heads the list of the bag's weapons.
    std::vector<Button*> weapons;
    for (Button* b : panel_buttons())
        if (b->name().rfind(SkillLinkPanel::WEAPON_PREFIX, 0) == 0) weapons.push_back(b);
    ASSERT_EQ(weapons.size(), 2u);
    EXPECT_EQ(weapons[0]->name(), "PackWeapon_0");
    EXPECT_EQ(weapons[1]->text(), "弓箭\u3000攻击力 +3 · 双重箭矢");

    // The club now heads the bag, which moved the bow from index 1 to 2.
    ASSERT_TRUE(reach_and_click(button("PackWeapon_2")));
    ASSERT_TRUE(dialog());
    ASSERT_TRUE(click(button_in(dialog(), "装备")));
    EXPECT_EQ(status().equipped_main()->kind, "bow");
    // Index 0 is the club that was taken off before; the bow left the bag when it was equipped,
    // without changing the club's place.
    ASSERT_TRUE(reach_and_click(button("PackWeapon_0")));
    ASSERT_TRUE(click(button_in(dialog(), "装备")));
    EXPECT_EQ(status().equipped_main()->name, "木棍");
    EXPECT_EQ(std::get<MainWeapon>(status().inventory().back()).kind, "bow");  // the one held meanwhile
    EXPECT_EQ(notice_texts().back(), "已装备主武器：木棍");
    EXPECT_EQ(panel_name(), SkillLinkPanel::NAME);
}

TEST_F(SkillLinkTest, AFullBagKeepsTheWeaponInHandAndSaysSo) {
    set_fields([](PlayerStatus::Fields& f) {
        while (f.inventory.size() < 30) f.inventory.emplace_back(piece("helmet", "normal"));
    });
    ASSERT_TRUE(open());
    Control* before = panel();
    ASSERT_TRUE(click(button("MainSlot")));
    EXPECT_TRUE(status().equipped_main());
    EXPECT_EQ(status().inventory().size(), 30u);
    // A refusal leaves the panel as it stands, where a successful change would have shown a
    // different bag.
    EXPECT_EQ(panel(), before);
    EXPECT_EQ(notice_texts(), std::vector<std::string>{"背包已满"});
}

// ---------------------------------------------------------------- sockets

TEST_F(SkillLinkTest, ADarkBowWithoutSocketsShowsFourEmptyOnesTheFirstHighlighted) {
    hold(dark_bow());
    // Makes sure that the bow really comes without sockets, or the check of their number below
    // would prove nothing.
    ASSERT_TRUE(status().equipped_main()->sockets.empty());
    ASSERT_TRUE(open());
    EXPECT_EQ(socket_texts(), (std::vector<std::string>{"槽1（空）", "槽2（空）", "槽3（空）", "槽4（空）"}));
    // The selected socket is told by its text colour; with nothing chosen yet, that is the first
    // one.
    EXPECT_EQ(socket(0)->text_color(), DARK_WEAPON_COLOR);
    for (int i = 1; i < 4; ++i) EXPECT_NE(socket(i)->text_color(), DARK_WEAPON_COLOR) << i;
    // The sockets are now in the player's status too: opening the panel stored four empty ones on
    // the weapon and did not merely draw them.
    EXPECT_EQ(status().equipped_main()->sockets.size(), size_t(SOCKET_SLOTS));
    EXPECT_TRUE(shows("—— 镶嵌槽（暗金专属，4 槽）——"));
    EXPECT_TRUE(shows("宝石 0/30"));
    EXPECT_TRUE(shows("宝石背包（可镶嵌 弓箭）："));
    EXPECT_TRUE(shows("还没有可镶嵌的弓箭宝石\n去异界第二关打 Boss / 稀有怪掉落"));
}

TEST_F(SkillLinkTest, TheThirdSocketTakesTheGemAndASecondClickThereTakesItOut) {
    hold(dark_bow(), {gem("bow", "split", "分裂箭矢"), gem("bow", "double_arrow", "双重箭矢")});
    ASSERT_TRUE(open());
    EXPECT_EQ(gem_button(1)->text(), "双重箭矢\u3000（每次射击额外射出 1 支箭）");
    EXPECT_EQ(gem_button(1)->text_color(), GEM_COLOR);
    // A click on an empty socket that is not selected selects it, and the next gem clicked goes
    // there.
    ASSERT_TRUE(click(socket(2)));
    EXPECT_EQ(socket(2)->text_color(), DARK_WEAPON_COLOR);
    EXPECT_NE(socket(0)->text_color(), DARK_WEAPON_COLOR);
    EXPECT_TRUE(socket_ids() == (std::vector<std::string>{"", "", "", ""}));  // selecting changes nothing

    ASSERT_TRUE(reach_and_click(gem_button(1)));
    // The gem left bag index 1 for sockets[2], so "split" alone remains in the bag.
    EXPECT_EQ(socket_ids(), (std::vector<std::string>{"", "", "double_arrow", ""}));
    EXPECT_EQ(gem_ids(), std::vector<std::string>{"split"});
    EXPECT_EQ(socket(2)->text(), "槽3\n双重箭矢");
    EXPECT_TRUE(shows("宝石 1/30"));
    EXPECT_EQ(notice_texts(), std::vector<std::string>{"已镶嵌：双重箭矢"});

    // The socket is now both selected and full, so this click takes its gem out. The gem returns
    // to the end of the bag, behind "split".
    ASSERT_TRUE(reach_and_click(socket(2)));
    EXPECT_EQ(socket_ids(), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(gem_ids(), (std::vector<std::string>{"split", "double_arrow"}));
    EXPECT_EQ(socket(2)->text(), "槽3（空）");
    EXPECT_EQ(socket(2)->text_color(), DARK_WEAPON_COLOR);  // the selection stays
    EXPECT_EQ(notice_texts().back(), "已取下：双重箭矢");
}

TEST_F(SkillLinkTest, AGemOntoTheSelectedFullSocketSwapsWithTheTwoNoticesInOrder) {
    MainWeapon bow = dark_bow();
    bow.sockets = {gem("bow", "split", "分裂箭矢"), std::nullopt, std::nullopt, std::nullopt};
    // One double_arrow gem in front and 29 split gems behind it make up the full 30.
    std::vector<Gem> gems{gem("bow", "double_arrow", "双重箭矢")};
    while (gems.size() < 30) gems.push_back(gem("bow", "split", "分裂箭矢"));
    hold(bow, gems);  // a full gem bag: the swap needs no room
    ASSERT_TRUE(open());
    ASSERT_TRUE(reach_and_click(gem_button(0)));
    EXPECT_EQ(socket_ids(), (std::vector<std::string>{"double_arrow", "", "", ""}));
    // The clicked gem leaves the bag before the old one enters: 30 - 1 + 1 = 30. The old gem lands
    // at the back, and the notices follow the same order, out before in.
    ASSERT_EQ(status().rune_inventory().size(), 30u);
    EXPECT_EQ(status().rune_inventory().back().base_id, "split");
    EXPECT_EQ(notice_texts(), (std::vector<std::string>{"已取下：分裂箭矢", "已镶嵌：双重箭矢"}));
}

TEST_F(SkillLinkTest, AGemOutIntoAFullGemBagIsRefusedWithANotice) {
    MainWeapon bow = dark_bow();
    bow.sockets = {gem("bow", "split", "分裂箭矢"), std::nullopt, std::nullopt, std::nullopt};
    hold(bow, std::vector<Gem>(30, gem("bow", "fast", "快速射击")));
    ASSERT_TRUE(open());
    Control* before = panel();
    // Socket 0 is selected from the start and holds a gem, so a single click already tries to take
    // it out.
    ASSERT_TRUE(click(socket(0)));
    EXPECT_EQ(panel(), before);
    // The gem must still be in its socket: with 30 gems in the bag it has nowhere to go, and it
    // may not be lost.
    EXPECT_EQ(socket_ids()[0], "split");
    EXPECT_EQ(notice_texts(), std::vector<std::string>{"宝石背包已满"});
}

TEST_F(SkillLinkTest, ClubGemsWhileABowIsHeldAreGreyedAndRefused) {
    hold(dark_bow(), {gem("club", "range", "范围扩大")});
    ASSERT_TRUE(open());
    // The hint about missing gems speaks of fitting ones, so it appears although the bag holds a
    // club gem, which is listed as well.
    EXPECT_TRUE(shows("还没有可镶嵌的弓箭宝石\n去异界第二关打 Boss / 稀有怪掉落"));
    Button* b = gem_button(0);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->text(), "范围扩大\u3000（木棍宝石 · 不可镶嵌）");
    EXPECT_EQ(b->text_color(), SkillLinkPanel::UNFIT_GEM_COLOR);
    // The greyed button can still be clicked; the refusal comes as a notice that names both weapon
    // kinds.
    ASSERT_TRUE(reach_and_click(b));
    EXPECT_EQ(gem_ids(), std::vector<std::string>{"range"});
    EXPECT_EQ(socket_ids(), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(notice_texts(), std::vector<std::string>{"木棍宝石不能镶嵌到弓箭上"});
}

TEST_F(SkillLinkTest, WithoutADarkWeaponGemsAreListedAndRefused) {
    hold(weapon("bow"), {gem("bow", "split", "分裂箭矢")});
    ASSERT_TRUE(open());
    // A bow that is not dark gets no socket buttons at all, not disabled ones.
    EXPECT_FALSE(socket(0));
    EXPECT_TRUE(shows("宝石 1/30"));
    ASSERT_TRUE(reach_and_click(gem_button(0)));
    EXPECT_EQ(gem_ids(), std::vector<std::string>{"split"});
    EXPECT_EQ(notice_texts(), std::vector<std::string>{SkillLinkPanel::NO_SOCKETS_NOTICE});
}

TEST_F(SkillLinkTest, AGemThatAddsNothingIsRefusedAndStaysInTheBag) {
    MainWeapon bow = dark_bow();
    bow.sockets = {gem("bow", "explode", "爆炸箭矢"), std::nullopt, std::nullopt, std::nullopt};
    hold(bow, {gem("bow", "explode", "爆炸箭矢")});
    ASSERT_TRUE(open());
    // Chooses the empty second socket, so this is no swap. The gem is refused because the same
    // effect already sits in the first socket, not for want of room.
    ASSERT_TRUE(click(socket(1)));
    ASSERT_TRUE(reach_and_click(gem_button(0)));
    EXPECT_EQ(socket_ids(), (std::vector<std::string>{"explode", "", "", ""}));
    EXPECT_EQ(gem_ids(), std::vector<std::string>{"explode"});
    EXPECT_EQ(notice_texts(), std::vector<std::string>{"镶嵌爆炸箭矢不会增加任何效果"});
}

TEST_F(SkillLinkTest, TheSelectionOutlivesThePanel) {
    hold(dark_bow());
    ASSERT_TRUE(open());
    ASSERT_TRUE(click(socket(3)));
    ASSERT_TRUE(click(button("CloseButton")));
    // Lets the closed panel go before a new one is opened.
    frames(1);
    ASSERT_TRUE(open());
    // The choice is kept by the HUD and not by the panel, which is a new one here.
    EXPECT_EQ(real->socket_selected(), 3);
    EXPECT_EQ(socket(3)->text_color(), DARK_WEAPON_COLOR);
}

// ---------------------------------------------------------------- the gem bag

TEST_F(SkillLinkTest, DiscardingAsksFirstAndOnlyAYesThrowsTheGemAway) {
    hold(weapon("club"), {gem("club", "range", "范围扩大"), gem("bow", "fast", "快速射击")});
    ASSERT_TRUE(open());
    // The number is the gem's place in the bag, so this asks about the bow gem "fast" and not the
    // club gem in front of it.
    ASSERT_TRUE(reach_and_click(button("DiscardGem_1")));
    ASSERT_TRUE(dialog());
    EXPECT_EQ(dialog()->name(), ConfirmDialog::NAME);
    ASSERT_TRUE(click(button_in(dialog(), "取消")));
    // Answering no closes the question alone; the bag is untouched and the same button can be
    // pressed again.
    EXPECT_FALSE(dialog());
    EXPECT_EQ(gem_ids(), (std::vector<std::string>{"range", "fast"}));

    ASSERT_TRUE(reach_and_click(button("DiscardGem_1")));
    ASSERT_TRUE(click(button_in(dialog(), "确定")));
    EXPECT_FALSE(dialog());
    EXPECT_EQ(gem_ids(), std::vector<std::string>{"range"});
    EXPECT_TRUE(shows("宝石 1/30"));
    EXPECT_EQ(panel_name(), SkillLinkPanel::NAME);
    // Just the question closed: the panel is still open and goes on holding the world.
    EXPECT_TRUE(world.paused());
}

TEST_F(SkillLinkTest, ARebuildKeepsTheScrollPlace) {
    std::vector<Gem> gems;
    for (int i = 0; i < 12; ++i) gems.push_back(gem("bow", "split", "分裂箭矢"));
    // Twelve rows are enough to make the list scroll, which the check on `place` confirms.
    hold(dark_bow(), gems);
    ASSERT_TRUE(open());
    ASSERT_TRUE(reach_and_click(gem_button(11)));  // far down the list
    area()->layout();
    const float place = area()->scroll();
    ASSERT_GT(place, 0.0f);
    ASSERT_EQ(socket_ids()[0], "split");
    // Gem 11 went into the socket, so the bag now runs from 0 to 10 and this is its last row. It
    // has to be in view already: a turn of the wheel here would move the very position that is
    // compared below.
    ASSERT_TRUE(reach_and_click(gem_button(10)));
    EXPECT_EQ(socket_ids()[0], "split");  // the same gem over it adds the same
    area()->layout();
    EXPECT_EQ(area()->scroll(), place);
}

// ---------------------------------------------------------------- selling

TEST_F(SkillLinkTest, SellingADarkWeaponWarnsAndTakesItsGemsAlong) {
    MainWeapon bow = dark_bow();
    bow.sockets = {gem("bow", "split", "分裂箭矢"), std::nullopt, std::nullopt, std::nullopt};
    // The bow is the one item in the bag, so an empty bag afterwards means that it was sold.
    set_fields([&](PlayerStatus::Fields& f) { f.inventory = {bow}; });
    const int64_t gold = status().gold();
    ASSERT_TRUE(open());
    ASSERT_TRUE(reach_and_click(button("PackWeapon_0")));
    ASSERT_TRUE(dialog());
    // The warning must be in the dialog before the sale is pressed, since the socketed gem goes
    // with the weapon.
    ASSERT_TRUE(named(dialog(), "SellWarning"));
    ASSERT_TRUE(click(button_in(dialog(), "回收（+300 金币）")));
    EXPECT_EQ(status().gold(), gold + 300);
    EXPECT_TRUE(status().inventory().empty());
    // The gem in the sold bow's socket does not come back to the gem bag.
    EXPECT_TRUE(status().rune_inventory().empty());
    EXPECT_TRUE(shows("背包里还没有主武器\n去商人那里买一把，买完回这里点「装备」"));
}

}  // namespace
}  // namespace eh::game::testing
