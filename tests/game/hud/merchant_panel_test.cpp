// The merchant panel through the real HUD: clicks on its buttons, the notices, the bag and gold.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/hud_fixture.h"
#include "game/hud/hud_widgets.h"
#include "game/hud/merchant_panel.h"
#include "game/playfield/pause_reasons.h"

namespace eh::game::testing {
namespace {

// Each test calls start() with the gold it needs, opens the panel from the HUD button and buys
// through named buttons. Results are read back from the player's status and from the labels on
// screen, so the logic and the display are checked together.
class MerchantPanelTest : public HudTest {
protected:
    void start(int64_t gold) {
        start_hud(QUIET);
        status().add_gold(gold);
        Node2D* merchant = world.first<Node2D>("merchant");
        ASSERT_TRUE(merchant);
        // The offset puts the player about 72 units from the merchant (the root of 60² + 40²),
        // near enough for the merchant button to show. The frame after it lets the HUD react to
        // the move.
        player()->set_position(merchant->position() + Vec2{60, 40});
        frames(1);
    }
    bool open() { return click(w().merchant); }
    // True means only that the click landed. A refused purchase returns true as well, so callers
    // must check the gold, the bag or the notice.
    bool buy(const std::string& kind) { return click(named(panel(), "Buy_" + kind)); }
    std::string gold_line() const {
        auto* l = dynamic_cast<Label*>(named(panel(), "GoldLine"));
        return l ? l->text() : "";
    }
    // The newest notice (the list shows it first): its first line and colour.
    std::pair<std::string, Color> last_notice() const {
        // With no notice, or one without labels, the result is an empty text and a default colour,
        // so a comparison fails instead of reading a missing element.
        std::vector<Control*> list = w().notices->notices();
        if (list.empty()) return {"", {}};
        std::vector<Label*> lines;
        collect_labels(list.front(), lines);
        if (lines.empty()) return {"", {}};
        return {lines[0]->text(), lines[0]->color()};
    }
    int64_t weapons_in_bag() const {
        int64_t n = 0;
        // The bool from holds_alternative adds 1 for a main weapon and 0 for any other entry.
        for (const InventoryEntry& e : status().inventory()) n += std::holds_alternative<MainWeapon>(e);
        return n;
    }
};

TEST_F(MerchantPanelTest, OpensFromItsButtonWithTheGoldAndTheTwoOffers) {
    start(95);
    ASSERT_TRUE(w().merchant->is_visible_in_tree());
    ASSERT_TRUE(open());
    EXPECT_EQ(panel_name(), MerchantPanel::NAME);
    EXPECT_EQ(world.pause_reasons(), std::vector<std::string>{std::string(PAUSE_PANEL)});
    EXPECT_FALSE(w().merchant->is_visible_in_tree());
    std::vector<Label*> labels;
    collect_labels(panel(), labels);
    std::vector<std::string> texts;
    for (Label* l : labels) texts.push_back(l->text());
    // The comparison covers the order of the labels too, and the colour check below relies on it
    // by taking the gold line at index 1. 95 gold covers the club at 80 but not the bow at 120,
    // and still neither button is disabled.
    EXPECT_EQ(texts, (std::vector<std::string>{"商人", "金币：95", MerchantPanel::OFFER_LINE, "木棍",
                                               "80 金币", "弓箭", "120 金币"}));
    EXPECT_EQ(labels[1]->color(), MerchantPanel::GOLD_COLOR);
    // Both offers can be pressed whatever the gold.
    for (const char* kind : {"club", "bow"}) {
        auto* b = dynamic_cast<Button*>(named(panel(), std::string("Buy_") + kind));
        ASSERT_TRUE(b) << kind;
        EXPECT_FALSE(b->disabled()) << kind;
    }
    ASSERT_TRUE(click(button_in(panel(), "关闭")));
    EXPECT_FALSE(real->_modal_open());
    EXPECT_FALSE(world.paused());
}

TEST_F(MerchantPanelTest, ExactlyTheClubsPriceBuysItAndThenTheBowIsRefused) {
    start(80);
    ASSERT_TRUE(open());
    // Taken before the purchase because the starting bag need not be empty; later checks count
    // from here.
    size_t bag = status().inventory().size();
    ASSERT_TRUE(buy("club"));
    // A price equal to the gold is enough: 80 - 80 leaves 0.
    EXPECT_EQ(status().gold(), 0);
    ASSERT_EQ(status().inventory().size(), bag + 1);
    const auto* club = std::get_if<MainWeapon>(&status().inventory().back());
    ASSERT_TRUE(club);
    EXPECT_EQ(club->kind, "club");
    // How the roll divides the slots between bases and affixes may vary, so only their sum is
    // fixed.
    EXPECT_EQ(int64_t(club->bases.size() + club->affixes.size()), MAIN_WEAPON_SLOTS);
    // Not put in hand: the starting club is still held.
    EXPECT_TRUE(status().equipped_main()->bases.empty() && status().equipped_main()->affixes.empty());
    EXPECT_EQ(last_notice().first, "买到 木棍，去背包点它装备为主武器");
    EXPECT_EQ(last_notice().second, Hud::TOAST_DEFAULT_COLOR);
    // Built again with the new gold, without a running frame.
    EXPECT_EQ(panel_name(), MerchantPanel::NAME);
    EXPECT_EQ(gold_line(), "金币：0");
    EXPECT_EQ(world.pause_reasons(), std::vector<std::string>{std::string(PAUSE_PANEL)});

    ASSERT_TRUE(buy("bow"));
    // The same text serves both reasons for a refusal. Here it is the gold, which is 0 against a
    // price of 120.
    EXPECT_EQ(last_notice().first, "金币不足或背包已满");
    EXPECT_EQ(last_notice().second, MerchantPanel::REFUSED_COLOR);
    EXPECT_EQ(status().inventory().size(), bag + 1);
    EXPECT_EQ(gold_line(), "金币：0");
}

TEST_F(MerchantPanelTest, AFullBagRefusesEitherKindAndKeepsTheGold) {
    start(500);
    // The rings fill the bag exactly to INVENTORY_SIZE. 500 gold would pay for either weapon, so
    // only the full bag can cause the refusals below.
    set_fields([](PlayerStatus::Fields& f) {
        while (int64_t(f.inventory.size()) < INVENTORY_SIZE)
            f.inventory.emplace_back(EquipmentItem{"ring", "normal", "普通戒指", {}, {}});
    });
    ASSERT_TRUE(open());
    for (const char* kind : {"club", "bow"}) {
        ASSERT_TRUE(buy(kind)) << kind;
        EXPECT_EQ(last_notice().first, "金币不足或背包已满") << kind;
        EXPECT_EQ(status().gold(), 500) << kind;
        EXPECT_EQ(int64_t(status().inventory().size()), INVENTORY_SIZE) << kind;
    }
}

TEST_F(MerchantPanelTest, TwoPurchasesInARowEachRollTheirOwnWeapon) {
    start(240);
    ASSERT_TRUE(open());
    // The two weapons differ in their bases, so a single roll used twice, or the two stored in
    // swapped order, would fail the last checks.
    std::vector<MainWeapon> rolled{MainWeapon{"bow", "弓箭", {"fast"}, {}, false, {}, {}},
                                   MainWeapon{"bow", "弓箭", {"split", "split"}, {}, false, {}, {}}};
    size_t next = 0;
    // The callback holds references to rolled and next, so both must live as long as it can be
    // called. A third roll would make at() throw.
    status().set_roll_main_weapon([&](std::string_view) { return rolled.at(next++); });
    ASSERT_TRUE(buy("bow"));
    EXPECT_EQ(gold_line(), "金币：120");
    ASSERT_TRUE(buy("bow"));
    EXPECT_EQ(gold_line(), "金币：0");
    ASSERT_EQ(weapons_in_bag(), 2);
    size_t n = status().inventory().size();
    // Purchases are appended, so the first bow is second from the end and the second bow is last.
    // The gold goes 240, 120, 0.
    EXPECT_EQ(std::get<MainWeapon>(status().inventory()[n - 2]).bases, rolled[0].bases);
    EXPECT_EQ(std::get<MainWeapon>(status().inventory()[n - 1]).bases, rolled[1].bases);
}

}  // namespace
}  // namespace eh::game::testing
