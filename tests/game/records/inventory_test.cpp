/*
 * Exercises the operations of PlayerStatus that move armour, weapons and gems between the ground,
 * the two bags, the body, the hand and the sockets. A test sets the scene through set_fields or
 * the fill helpers, calls one operation after another, and compares the return value, the record,
 * the derived stats and the captured notices. The revision count tells a change from a refusal, so
 * it is read after the scene is set and before the call. Notices pile up over a test, so a check
 * of their number covers the calls made so far unless the list was cleared.
 */
#include <gtest/gtest.h>

#include <type_traits>
#include <variant>

#include "case_names.h"
#include "fixtures/records_fixture.h"

namespace eh::game::testing {
namespace {

using test_cases::PrintTo;

// The bag holds armour and weapons only: a gem, which also has a kind, cannot become an entry.
static_assert(!std::is_constructible_v<InventoryEntry, Gem>);
// Checked as well because a silent conversion would let a gem pass wherever a weapon is taken,
// add_main_weapon included.
static_assert(!std::is_convertible_v<Gem, MainWeapon>);

// Reduces the bag to its names in order, so one comparison checks both what is left and where it
// stands. The generic lambda serves armour and weapons alike, as both have a name.
std::vector<std::string> bag_names(const PlayerStatus& s) {
    std::vector<std::string> names;
    for (const InventoryEntry& e : s.inventory())
        names.push_back(std::visit([](const auto& r) { return r.name; }, e));
    return names;
}

// ---------------------------------------------------------------- taking armour in

struct PickupCase {
    const char* name;
    // The auto-sell rarity in force when the piece is picked up.
    const char* threshold;
    const char* rarity;
    size_t bag_before;
    // True for a piece kept and for one sold on the spot; false when it stays on the ground.
    bool taken;
    int64_t gold;      // gained
    // The whole bag after the pickup, not the difference: a piece sold into a bag of 30 leaves 30.
    size_t bag_after;  // entries
    int notices;       // item notices sent
};

class Pickup : public StatusTest, public ::testing::WithParamInterface<PickupCase> {};

// Sets the threshold, fills the bag, then offers one ring. A sale needs no room in the bag, so the
// threshold has to be looked at before the limit of 30.
TEST_P(Pickup, AutoSellSellsAtOrBelowTheThresholdEvenWithAFullBag) {
    const PickupCase& c = GetParam();
    status.set_auto_sell_rarity(c.threshold);
    fill_bag(c.bag_before);
    // Read only now, so that setting the threshold and filling the bag cannot pass for a change
    // made by the pickup.
    const uint64_t before = status.revision();
    EXPECT_EQ(status.add_to_inventory(piece("ring", c.rarity, {atk(2)})), c.taken);
    EXPECT_EQ(status.gold(), c.gold);
    EXPECT_EQ(status.inventory().size(), c.bag_after);
    // Fatal, because the first notice is read next.
    ASSERT_EQ(notices.items.size(), size_t(c.notices));
    if (c.notices) {
        // In this table a sale always brings at least 1 gold, so gold gained stands for sold.
        EXPECT_EQ(notices.items[0].recycled, c.gold > 0);
    }
    // A piece kept or sold is a change; one left on the ground is none.
    EXPECT_EQ(status.revision() != before, c.taken);
    // Taken without gold means kept, and a kept piece goes to the end of the bag.
    if (c.taken && c.gold == 0) {
        ASSERT_FALSE(status.inventory().empty());
        EXPECT_EQ(std::get<EquipmentItem>(status.inventory().back()).rarity, c.rarity);
    }
}

// Normal pays 2, magic 5 and rare 10. With the threshold at magic and 30 entries, a normal or
// magic ring is sold and the bag stays at 30, while a rare one ranks higher, needs a place and is
// refused. From 29 the same rare ring is kept, which fixes the limit at 30.
INSTANTIATE_TEST_SUITE_P(
    Table, Pickup,
    ::testing::Values(PickupCase{"off_keeps", "", "normal", 0, true, 0, 1, 1},
                      PickupCase{"off_full_refuses", "", "normal", 30, false, 0, 30, 0},
                      PickupCase{"magic_sells_normal_into_full_bag", "magic", "normal", 30, true, 2, 30, 1},
                      PickupCase{"magic_sells_magic_into_full_bag", "magic", "magic", 30, true, 5, 30, 1},
                      PickupCase{"magic_refuses_rare_with_full_bag", "magic", "rare", 30, false, 0, 30, 0},
                      PickupCase{"magic_keeps_rare", "magic", "rare", 29, true, 0, 30, 1},
                      PickupCase{"normal_keeps_magic", "normal", "magic", 3, true, 0, 4, 1},
                      PickupCase{"rare_sells_rare", "rare", "rare", 0, true, 10, 0, 1},
                      // An unknown rarity ranks below every threshold and is worth 1.
                      PickupCase{"unknown_rarity_sells_for_one", "normal", "epic", 0, true, 1, 0, 1}),
    test_cases::ByName());

TEST_F(StatusTest, AutoSellEmptiesTheBagOfArmourAtOrBelowOnlyAndKeepsOrder) {
    set_fields([](PlayerStatus::Fields& f) {
        f.inventory = {piece("ring", "normal"),   weapon("bow"),
                       piece("belt", "rare"),     piece("boots", "magic"),
                       piece("helmet", "normal"), weapon("club")};
        // Normal armour, which the threshold would sell if it lay in the bag; worn, it must
        // outlast both sales below.
        f.equipped.emplace_back("chest", piece("chest", "normal"));
    });
    uint64_t before = status.revision();
    EXPECT_EQ(status.auto_sell_inventory(), 0);  // off
    EXPECT_EQ(status.inventory().size(), 6u);
    EXPECT_EQ(status.revision(), before);

    status.set_auto_sell_rarity("magic");
    // The normal ring, the magic boots and the normal helmet go. The rare belt ranks above the
    // threshold, and weapons are passed over whatever the threshold is.
    EXPECT_EQ(status.auto_sell_inventory(), 2 + 5 + 2);
    EXPECT_EQ(status.gold(), 9);
    EXPECT_EQ(bag_names(status), (std::vector<std::string>{"弓箭", "稀有腰带", "木棍"}));

    status.set_auto_sell_rarity("rare");
    EXPECT_EQ(status.auto_sell_inventory(), 10);
    EXPECT_EQ(bag_names(status), (std::vector<std::string>{"弓箭", "木棍"}));
    ASSERT_NE(status.equipped_in("chest"), nullptr);  // worn armour is never sold
    before = status.revision();
    EXPECT_EQ(status.auto_sell_inventory(), 0);  // nothing left to sell: no change
    EXPECT_EQ(status.revision(), before);
    // Selling out of the bag sends no item notice, unlike a piece sold as it is picked up.
    EXPECT_TRUE(notices.items.empty());
}

// ---------------------------------------------------------------- armour on and off

TEST_F(StatusTest, EquippingSwapsThroughTheEndOfTheBagEvenWhenFull) {
    // The bare attack is 1, so a ring with 4 gives the 5 checked below.
    set_fields([](PlayerStatus::Fields& f) { f.inventory.emplace_back(piece("ring", "magic", {atk(4)})); });
    ASSERT_TRUE(status.equip_item(0));
    EXPECT_TRUE(status.inventory().empty());
    EXPECT_EQ(status.attack_damage(), 5);
    EXPECT_EQ(status.health(), 10);
    EXPECT_EQ(status.max_health(), 10);

    // 29 entries and the rare ring put in at index 3 make a full bag, with the magic ring still
    // worn.
    fill_bag(29);
    set_fields([](PlayerStatus::Fields& f) {
        f.inventory.insert(f.inventory.begin() + 3, piece("ring", "rare", {atk(9), hp(20)}));
    });
    ASSERT_EQ(status.inventory().size(), 30u);
    // The rare ring has to leave the bag before the magic one is added at the end; the other way
    // round the bag would need 31 places.
    ASSERT_TRUE(status.equip_item(3));
    EXPECT_EQ(status.inventory().size(), 30u);
    EXPECT_EQ(std::get<EquipmentItem>(status.inventory().back()).name, "魔法戒指");
    EXPECT_EQ(status.equipped_in("ring")->name, "稀有戒指");
    EXPECT_EQ(status.equipped().size(), 1u);
    // 1 + 9: the 4 of the ring taken off no longer counts.
    EXPECT_EQ(status.attack_damage(), 10);
    EXPECT_EQ(status.max_health(), 30);
    // Health was full at 10 and rises with the maximum to 30, rather than staying at 10 of 30.
    EXPECT_EQ(status.health(), 30);
}

TEST_F(StatusTest, EquipRefusesWhatIsNotAPieceWithASlot) {
    EquipmentItem slotless = piece("", "normal");
    set_fields([&](PlayerStatus::Fields& f) { f.inventory = {weapon("bow"), slotless}; });
    const uint64_t before = status.revision();
    // -1, 2 and 99 lie outside the bag of two, 0 is the bow and 1 the slotless piece.
    for (int64_t index : {-1, 2, 99, 0, 1}) {
        EXPECT_FALSE(status.equip_item(index)) << index;
        EXPECT_EQ(status.inventory().size(), 2u);
        EXPECT_TRUE(status.equipped().empty());
    }
    EXPECT_EQ(status.revision(), before);
}

TEST_F(StatusTest, UnequipReturnsThePieceLastAndRefusesEmptySlotsAndAFullBag) {
    set_fields([](PlayerStatus::Fields& f) {
        f.inventory = {piece("gloves", "rare", {atk(7)}), piece("helmet", "normal")};
    });
    ASSERT_TRUE(status.equip_item(0));
    EXPECT_EQ(status.attack_damage(), 8);
    EXPECT_FALSE(status.unequip_item("ring"));
    EXPECT_FALSE(status.unequip_item(""));

    // The helmet is still in the bag, so this brings the total to 30. The gloves then have nowhere
    // to go and must stay worn.
    fill_bag(30);
    EXPECT_FALSE(status.unequip_item("gloves"));
    EXPECT_NE(status.equipped_in("gloves"), nullptr);

    // One free place is enough, and the gloves come back as the last entry.
    set_fields([](PlayerStatus::Fields& f) { f.inventory.pop_back(); });
    ASSERT_TRUE(status.unequip_item("gloves"));
    EXPECT_EQ(std::get<EquipmentItem>(status.inventory().back()).name, "稀有手套");
    EXPECT_EQ(status.equipped_in("gloves"), nullptr);
    // Back to the bare 1, so the 7 of the gloves went with them.
    EXPECT_EQ(status.attack_damage(), 1);
}

TEST_F(StatusTest, SellingArmourPaysItsRarityAndLeavesWeaponsToTheirOwnSale) {
    set_fields([](PlayerStatus::Fields& f) {
        f.inventory = {piece("ring", "normal"), piece("ring", "magic"), piece("ring", "rare"), weapon("bow"),
                       piece("ring", "epic")};
    });
    // A refused sale returns 0 and leaves the bag as it was, so the indices used below still hold.
    EXPECT_EQ(status.sell_item(3), 0);  // a weapon
    EXPECT_EQ(status.sell_item(5), 0);  // past the end
    EXPECT_EQ(status.sell_item(-1), 0);
    // Sold from the back to the front, so that a sale does not shift the entries still to be sold.
    // An unknown rarity pays 1, which makes the total 1 + 10 + 5 + 2 = 18.
    EXPECT_EQ(status.sell_item(4), 1);
    EXPECT_EQ(status.sell_item(2), 10);
    EXPECT_EQ(status.sell_item(1), 5);
    EXPECT_EQ(status.sell_item(0), 2);
    EXPECT_EQ(status.gold(), 18);
    EXPECT_EQ(bag_names(status), (std::vector<std::string>{"弓箭"}));
}

// ---------------------------------------------------------------- weapons

struct WeaponNoticeCase {
    const char* name;
    MainWeapon weapon;
    const char* text;
    Color color;
};

class WeaponNotice : public StatusTest, public ::testing::WithParamInterface<WeaponNoticeCase> {};

TEST_P(WeaponNotice, AWeaponPickedUpIsNamedInItsColour) {
    const WeaponNoticeCase& c = GetParam();
    ASSERT_TRUE(status.add_main_weapon(c.weapon));
    // Fatal, because the first toast is read next.
    ASSERT_EQ(notices.toasts.size(), 1u);
    EXPECT_EQ(notices.toasts[0].text, c.text);
    EXPECT_EQ(notices.toasts[0].color, c.color);
    EXPECT_EQ(status.inventory().size(), 1u);
}

// A bow without a name but with a colour of its own: the toast shows a question mark for the name
// and still uses the colour.
MainWeapon nameless_bow() {
    MainWeapon w = weapon("bow");
    w.name.clear();
    w.color = Color{0.2f, 0.9f, 0.3f};
    return w;
}

// A dark weapon gets a different wording with a star and DARK_WEAPON_COLOR, while an ordinary one
// gets the plain wording.
INSTANTIATE_TEST_SUITE_P(
    Table, WeaponNotice,
    ::testing::Values(
        WeaponNoticeCase{"plain", weapon("club", {"double"}), "获得主武器：木棍", {1.0f, 0.85f, 0.4f}},
        WeaponNoticeCase{"coloured_nameless", nameless_bow(), "获得主武器：?", {0.2f, 0.9f, 0.3f}},
        WeaponNoticeCase{"dark", weapon("bow", {"pierce"}, true), "★ 获得暗金武器：暗金弓箭",
                         DARK_WEAPON_COLOR}),
    test_cases::ByName());

// The notices of the gem operations and of the refusals for want of room, in the order sent. A
// refusal changes nothing, and the change count moves only with a change.
struct GemNoticeCase {
    const char* name;
    // Changes the record before the snapshot is taken, so nothing it does counts as an effect of
    // act.
    std::function<void(PlayerStatus::Fields&)> scene;
    std::function<bool(PlayerStatus&)> act;
    // What act returns, and with it whether the record and the revision must have changed.
    bool done;
    std::vector<std::string> texts;
    // Shared by all toasts of a case. Where no text is expected it is not compared with anything.
    Color color;
};

class GemNotice : public StatusTest, public ::testing::WithParamInterface<GemNoticeCase> {};

TEST_P(GemNotice, SaysWhatMovedOrWhyNothingDid) {
    const GemNoticeCase& c = GetParam();
    set_fields(c.scene);
    // Taken after the scene and before the call, so the comparison below sees the effect of act
    // alone.
    const PlayerStatus::Fields fields = status.fields();
    const uint64_t before = status.revision();
    EXPECT_EQ(c.act(status), c.done);
    std::vector<std::string> texts;
    for (const Toast& t : notices.toasts) {
        texts.push_back(t.text);
        EXPECT_EQ(t.color, c.color) << t.text;
    }
    EXPECT_EQ(texts, c.texts);
    // Holds in both directions: a refusal must leave the record equal, and a success must make it
    // differ.
    EXPECT_EQ(status.fields() == fields, !c.done);
    EXPECT_EQ(status.revision() == before, !c.done);
}

void full_bag(PlayerStatus::Fields& f) {
    while (f.inventory.size() < 30) f.inventory.emplace_back(piece("helmet", "normal"));
}

// A dark bow with a split gem in its second socket and a fast gem in the gem bag.
void set_bow(PlayerStatus::Fields& f) {
    f.equipped_main = weapon("bow", {}, true);
    f.equipped_main->sockets = {std::nullopt, gem("bow", "split", "分裂"), std::nullopt, std::nullopt};
    f.rune_inventory = {gem("bow", "fast", "快速")};
}

// Starts from set_bow, so gem 0 and the split gem in socket 1 are the same as in the cases with
// room.
void full_gem_bag(PlayerStatus::Fields& f) {
    set_bow(f);
    while (f.rune_inventory.size() < 30) f.rune_inventory.push_back(gem("bow", "fast", "快速"));
}

// With a full gem bag a swap still works, because the gem going in frees the place that the old
// one takes; taking a gem out frees none and is refused. A swap sends two toasts, the gem taken
// out first. In the weapon case it is the starting club that cannot come off.
INSTANTIATE_TEST_SUITE_P(
    Table, GemNotice,
    ::testing::Values(GemNoticeCase{"socketed",
                                    set_bow,
                                    [](PlayerStatus& s) { return s.socket_gem(0, 0); },
                                    true,
                                    {"已镶嵌：快速"},
                                    GEM_COLOR},
                      GemNoticeCase{"swapped",
                                    set_bow,
                                    [](PlayerStatus& s) { return s.socket_gem(0, 1); },
                                    true,
                                    {"已取下：分裂", "已镶嵌：快速"},
                                    GEM_COLOR},
                      GemNoticeCase{"swapped_with_a_full_gem_bag",
                                    full_gem_bag,
                                    [](PlayerStatus& s) { return s.socket_gem(0, 1); },
                                    true,
                                    {"已取下：分裂", "已镶嵌：快速"},
                                    GEM_COLOR},
                      GemNoticeCase{"taken_out",
                                    set_bow,
                                    [](PlayerStatus& s) { return s.unsocket_gem(1); },
                                    true,
                                    {"已取下：分裂"},
                                    GEM_COLOR},
                      GemNoticeCase{"discarded",
                                    set_bow,
                                    [](PlayerStatus& s) { return s.discard_gem(0); },
                                    true,
                                    {"已丢弃：快速"},
                                    GEM_COLOR},
                      GemNoticeCase{"weapon_off_into_a_full_bag",
                                    full_bag,
                                    [](PlayerStatus& s) { return s.unequip_main(); },
                                    false,
                                    {"背包已满"},
                                    REFUSED_COLOR},
                      GemNoticeCase{"gem_out_into_a_full_gem_bag",
                                    full_gem_bag,
                                    [](PlayerStatus& s) { return s.unsocket_gem(1); },
                                    false,
                                    {"宝石背包已满"},
                                    REFUSED_COLOR},
                      // Refusals that are no want of room stay silent: the panel decides what to say.
                      GemNoticeCase{"free_socket_taken_out",
                                    set_bow,
                                    [](PlayerStatus& s) { return s.unsocket_gem(0); },
                                    false,
                                    {},
                                    REFUSED_COLOR}),
    test_cases::ByName());

TEST_F(StatusTest, AddingAWeaponRefusesARecordWithoutKindAndAFullBag) {
    EXPECT_FALSE(status.add_main_weapon(MainWeapon{}));
    // Complete but for its kind, which shows that the kind alone decides here.
    MainWeapon kindless = weapon("club", {"double"});
    kindless.kind.clear();
    EXPECT_FALSE(status.add_main_weapon(kindless));
    fill_bag(30);
    EXPECT_FALSE(status.add_main_weapon(weapon("bow")));
    EXPECT_EQ(status.inventory().size(), 30u);
    // For want of room add_main_weapon only returns false, whereas unequip_main also sends a
    // toast.
    EXPECT_TRUE(notices.toasts.empty());
}

TEST_F(StatusTest, TheHandAndTheBagTradeWeaponsFrontAndBack) {
    set_fields([](PlayerStatus::Fields& f) {
        f.inventory = {piece("ring", "normal"), weapon("bow", {"double_arrow"})};
    });
    // Taking the club off puts it first; equipping from the bag sends the one in hand last.
    ASSERT_TRUE(status.unequip_main());
    EXPECT_FALSE(status.equipped_main());
    EXPECT_EQ(bag_names(status), (std::vector<std::string>{"木棍", "普通戒指", "弓箭"}));
    EXPECT_FALSE(status.unequip_main());  // nothing in hand

    // Index 2 is the bow, since the club taken off moved the other two entries back by one.
    ASSERT_TRUE(status.equip_main_from_inventory(2));  // nothing in hand: nothing comes back
    EXPECT_EQ(status.equipped_main()->kind, "bow");
    EXPECT_EQ(bag_names(status), (std::vector<std::string>{"木棍", "普通戒指"}));

    // The club leaves index 0 first and the bow from the hand is added last, so the ring ends up
    // in front.
    ASSERT_TRUE(status.equip_main_from_inventory(0));
    EXPECT_EQ(status.equipped_main()->kind, "club");
    EXPECT_EQ(bag_names(status), (std::vector<std::string>{"普通戒指", "弓箭"}));

    // Armour and indices outside the bag are refused.
    for (int64_t index : {-1, 0, 2}) EXPECT_FALSE(status.equip_main_from_inventory(index)) << index;
    EXPECT_EQ(status.equipped_main()->kind, "club");

    // With no place for it the club must stay in hand rather than be lost.
    fill_bag(30);
    EXPECT_FALSE(status.unequip_main());
    EXPECT_TRUE(status.equipped_main());
}

TEST_F(StatusTest, EquippingAWeaponRecalculatesAndPadsADarkOnesSockets) {
    // The dark bow brings attack and the ordinary club brings range, so each exchange shows in a
    // different stat.
    MainWeapon dark = weapon("bow", {"pierce"}, true);
    dark.affixes = {atk(10)};
    set_fields([&](PlayerStatus::Fields& f) { f.inventory = {dark, weapon("club", {"range"})}; });
    // The starting club goes to the end of the bag and the dark bow stays at index 0 for the next
    // exchange.
    ASSERT_TRUE(status.equip_main_from_inventory(1));
    EXPECT_EQ(status.attack_range(), 70.0 + 160.0);
    EXPECT_TRUE(status.equipped_main()->sockets.empty());  // ordinary weapons have none
    ASSERT_TRUE(status.equip_main_from_inventory(0));
    // The bow had no sockets in the bag; putting it in the hand gives it SOCKET_SLOTS free ones.
    EXPECT_EQ(status.equipped_main()->sockets.size(), size_t(SOCKET_SLOTS));
    EXPECT_EQ(status.attack_damage(), 11);
    // Back to 70: the 160 belonged to the club that has just left the hand.
    EXPECT_EQ(status.attack_range(), 70.0);
}

TEST_F(StatusTest, WeaponsSellByKindOrDarknessAndTheirGemsGoWithThem) {
    MainWeapon dark = weapon("bow", {"pierce"}, true);
    // Two gems sit in the sockets, so the empty gem bag checked below shows that a sale does not
    // hand them back.
    dark.sockets = {gem("bow", "explode"), std::nullopt, gem("bow", "split"), std::nullopt};
    MainWeapon odd = weapon("spear");
    set_fields([&](PlayerStatus::Fields& f) {
        f.inventory = {piece("ring", "rare"), weapon("bow"), dark, odd};
    });
    // sell_main_weapon turns down armour, as sell_item turns down weapons; index 4 is one past the
    // end.
    EXPECT_EQ(status.sell_main_weapon(0), 0);  // armour
    EXPECT_EQ(status.sell_main_weapon(4), 0);
    EXPECT_EQ(status.sell_main_weapon(3), 40);  // a kind not in the table
    // Being dark sets the price: this bow pays 300 and the ordinary one 60. With the 40 for the
    // spear that makes 400.
    EXPECT_EQ(status.sell_main_weapon(2), 300);
    EXPECT_EQ(status.sell_main_weapon(1), 60);
    EXPECT_EQ(status.gold(), 400);
    EXPECT_TRUE(status.rune_inventory().empty());
    EXPECT_EQ(bag_names(status), (std::vector<std::string>{"稀有戒指"}));

    // The starting club taken off sells for 40.
    ASSERT_TRUE(status.unequip_main());
    // A weapon taken off goes to the front of the bag, so the club is at index 0 and the ring
    // behind it.
    EXPECT_EQ(status.sell_main_weapon(0), 40);
    EXPECT_EQ(status.gold(), 440);
}

// One purchase: the gold and the number of bag entries beforehand, and what is left of the gold. A
// refused purchase must leave the gold untouched.
struct BuyCase {
    const char* name;
    const char* kind;
    int64_t gold;
    size_t bag;
    bool bought;
    int64_t gold_after;
};

class Buy : public StatusTest, public ::testing::WithParamInterface<BuyCase> {};

// The roll is replaced by one that notes the kind it is asked for and returns a weapon with a
// known base, so the test can tell whether it ran and whether its result reached the bag.
TEST_P(Buy, PaysTheKindsPriceForARolledWeaponInTheBag) {
    const BuyCase& c = GetParam();
    // Captured by reference, so it has to outlive the purchase made below.
    std::vector<std::string> rolled;
    status.set_roll_main_weapon([&](std::string_view kind) {
        rolled.emplace_back(kind);
        return weapon(std::string(kind), {"fast"});
    });
    status.add_gold(c.gold);
    fill_bag(c.bag);
    EXPECT_EQ(status.buy_main_weapon(c.kind), c.bought);
    EXPECT_EQ(status.gold(), c.gold_after);
    // Fatal: the bag's last entry is read below only once it is known to be the purchase.
    ASSERT_EQ(status.inventory().size(), c.bag + (c.bought ? 1 : 0));
    // Price and room are settled before the roll, so a refused purchase rolls nothing.
    EXPECT_EQ(rolled.size(), c.bought ? 1u : 0u);
    if (c.bought) {
        const auto* w = std::get_if<MainWeapon>(&status.inventory().back());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->kind, c.kind);
        EXPECT_EQ(w->bases, (std::vector<std::string>{"fast"}));
        EXPECT_EQ(status.equipped_main()->name, "木棍");  // to the bag, not the hand
    }
}

// A bow costs 120, a club 80 and a kind not in the table 100. 119 gold is one short for a bow, 120
// leaves nothing, and 29 entries leave room for just one more. With a full bag even 500 gold buys
// nothing and all of it is kept.
INSTANTIATE_TEST_SUITE_P(Table, Buy,
                         ::testing::Values(BuyCase{"bow_short_by_one", "bow", 119, 0, false, 119},
                                           BuyCase{"bow_fills_the_bag", "bow", 120, 29, true, 0},
                                           BuyCase{"full_bag", "club", 500, 30, false, 500},
                                           BuyCase{"club", "club", 80, 0, true, 0},
                                           BuyCase{"unlisted_kind_costs_100", "spear", 100, 0, true, 0},
                                           BuyCase{"unlisted_kind_short", "spear", 99, 0, false, 99}),
                         test_cases::ByName());

// No roll is set here, so buy_main_weapon has to come up with the weapon by itself instead of
// calling an empty function.
TEST_F(StatusTest, BuyingWithoutARollStillGivesThePlainWeaponOfTheKind) {
    status.add_gold(120);
    ASSERT_TRUE(status.buy_main_weapon("bow"));
    ASSERT_FALSE(status.inventory().empty());
    const auto* w = std::get_if<MainWeapon>(&status.inventory().back());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->kind, "bow");
    EXPECT_EQ(w->name, "弓箭");
}

// ---------------------------------------------------------------- gems

TEST_F(StatusTest, GemsNeedABaseIdAndRoomInTheGemBag) {
    EXPECT_FALSE(status.add_gem(Gem{}));
    EXPECT_FALSE(status.add_gem(gem("bow", "")));
    // No gem carries a dark weapon's own effect: its maker gives the empty record.
    EXPECT_FALSE(status.add_gem(make_gem("bow", "pierce")));
    EXPECT_TRUE(notices.toasts.empty());
    ASSERT_TRUE(status.add_gem(gem("bow", "explode", "爆炸宝石")));
    ASSERT_EQ(notices.toasts.size(), 1u);
    EXPECT_EQ(notices.toasts[0].text, "获得宝石：爆炸宝石");
    EXPECT_EQ(notices.toasts[0].color, GEM_COLOR);
    ASSERT_TRUE(status.add_gem(gem("club", "range", "")));
    EXPECT_EQ(notices.toasts.back().text, "获得宝石：?");
    // Two gems are in already, so this brings the bag to 30, the number at which add_gem refuses.
    fill_gem_bag(30);
    EXPECT_FALSE(status.add_gem(gem("bow", "split")));
    EXPECT_EQ(status.rune_inventory().size(), 30u);
    EXPECT_TRUE(status.inventory().empty());  // gems never enter the item bag
}

// Adds one scene to StatusTest: a dark club in hand and two gems in the bag. The tests rely on the
// order of the gems: gem 0 is for bows and does not fit, gem 1 is for clubs and does.
class Sockets : public StatusTest {
protected:
    void with_dark_club() {
        set_fields([](PlayerStatus::Fields& f) {
            f.equipped_main = weapon("club", {}, true);
            f.rune_inventory = {gem("bow", "explode", "爆炸"), gem("club", "range", "范围")};
        });
    }
};

TEST_F(Sockets, OnlyADarkWeaponTakesGemsAndOnlyOfItsKind) {
    // The gem suits the club in hand, so the refusal can only come from the club not being dark.
    set_fields([](PlayerStatus::Fields& f) { f.rune_inventory = {gem("club", "range", "范围")}; });
    EXPECT_FALSE(status.socket_gem(0, 0));  // the plain club has no sockets
    EXPECT_FALSE(status.unsocket_gem(0));
    set_fields([](PlayerStatus::Fields& f) { f.equipped_main.reset(); });
    EXPECT_FALSE(status.socket_gem(0, 0));
    EXPECT_EQ(status.rune_inventory().size(), 1u);

    with_dark_club();
    EXPECT_FALSE(status.socket_gem(0, 0));  // a bow gem in a club
    // Gem index first, socket index second. The gem bag holds two and a weapon has four sockets,
    // so 2 and 4 are each one too many. The bad sockets go with gem 1, which fits, so that nothing
    // but the socket can be the reason.
    for (auto [g, s] : {std::pair<int64_t, int64_t>{2, 0}, {-1, 0}, {1, 4}, {1, -1}})
        EXPECT_FALSE(status.socket_gem(g, s)) << g << " " << s;
    EXPECT_EQ(status.rune_inventory().size(), 2u);
    EXPECT_TRUE(notices.toasts.empty());
}

TEST_F(Sockets, SocketingMovesTheGemInAndRecalculates) {
    with_dark_club();
    ASSERT_TRUE(status.socket_gem(1, 2));
    // Socketing first brings the weapon up to its full number of sockets, which is why socket 2
    // exists.
    EXPECT_EQ(status.equipped_main()->sockets.size(), size_t(SOCKET_SLOTS));
    ASSERT_TRUE(status.equipped_main()->sockets[2]);
    EXPECT_EQ(status.equipped_main()->sockets[2]->base_id, "range");
    EXPECT_EQ(status.rune_inventory().size(), 1u);
    // The same 230 that a club with this effect among its bases reaches: a gem counts like a base.
    EXPECT_EQ(status.attack_range(), 70.0 + 160.0);  // the gem's effect counts now
    ASSERT_EQ(notices.toasts.size(), 1u);
    EXPECT_EQ(notices.toasts[0].text, "已镶嵌：范围");
    EXPECT_EQ(notices.toasts[0].color, GEM_COLOR);
}

TEST_F(Sockets, AGemOntoAnOccupiedSocketSwapsInPlaceEvenWithAFullGemBag) {
    with_dark_club();
    ASSERT_TRUE(status.socket_gem(1, 2));
    // The explode gem is still in the bag. With the double gem put before it and split gems
    // behind, the bag is full and gem 0 is the one to be socketed.
    set_fields([](PlayerStatus::Fields& f) {
        f.rune_inventory.insert(f.rune_inventory.begin(), gem("club", "double", "双击"));
        while (f.rune_inventory.size() < 30) f.rune_inventory.push_back(gem("bow", "split"));
    });
    // Drops the toast of the first socketing, so only the two of the swap are counted.
    notices.toasts.clear();

    ASSERT_TRUE(status.socket_gem(0, 2));
    EXPECT_EQ(status.equipped_main()->sockets[2]->base_id, "double");
    // The double gem leaves and 29 remain, then the range gem is added at the end. The limit of 30
    // is not passed at any point.
    ASSERT_EQ(status.rune_inventory().size(), 30u);
    EXPECT_EQ(status.rune_inventory().back().base_id, "range");  // the old one, last
    EXPECT_EQ(status.rune_inventory().front().base_id, "explode");
    EXPECT_EQ(status.attack_range(), 70.0);  // its effect left with it
    ASSERT_EQ(notices.toasts.size(), 2u);
    EXPECT_EQ(notices.toasts[0].text, "已取下：范围");
    EXPECT_EQ(notices.toasts[1].text, "已镶嵌：双击");
    for (const Toast& t : notices.toasts) EXPECT_EQ(t.color, GEM_COLOR);
}

// A record in a socket that names no effect is a free socket, as an absent one is.
struct FreeSocketCase {
    const char* name;
    // Placed in socket 0 as it stands, with a real gem in socket 1 for contrast.
    std::optional<Gem> free;
};

class FreeSocket : public Sockets, public ::testing::WithParamInterface<FreeSocketCase> {};

// Goes through both directions: taking out of the free socket is refused without a change, and
// putting a gem in must not move the old record into the gem bag.
TEST_P(FreeSocket, TakesAGemWithoutGivingAnythingBackAndHasNothingToTakeOut) {
    with_dark_club();
    set_fields([](PlayerStatus::Fields& f) {
        f.equipped_main->sockets = {GetParam().free, gem("club", "double", "双击"), std::nullopt,
                                    std::nullopt};
    });
    EXPECT_FALSE(status.socketed(0));
    EXPECT_TRUE(status.socketed(1));
    const uint64_t before = status.revision();
    EXPECT_FALSE(status.unsocket_gem(0));
    EXPECT_EQ(status.revision(), before);
    EXPECT_EQ(status.rune_inventory().size(), 2u);

    ASSERT_TRUE(status.socket_gem(1, 0));
    EXPECT_EQ(status.equipped_main()->sockets[0]->base_id, "range");
    EXPECT_EQ(status.rune_inventory().size(), 1u);  // nothing came back
    ASSERT_EQ(notices.toasts.size(), 1u);
    EXPECT_EQ(notices.toasts[0].text, "已镶嵌：范围");
}

// In two of the three cases the optional does hold a record, so testing the optional alone would
// call the socket taken.
INSTANTIATE_TEST_SUITE_P(
    Table, FreeSocket,
    ::testing::Values(FreeSocketCase{"absent", std::nullopt}, FreeSocketCase{"empty_record", Gem{}},
                      FreeSocketCase{"named_without_effect", Gem{"club", "", "空", GEM_COLOR}}),
    test_cases::ByName());

// A refused call must not even pad the sockets: the added free ones would make the record differ
// from the snapshot.
TEST_F(Sockets, RefusalsOnAnUnpaddedWeaponLeaveTheRecordAsItWas) {
    with_dark_club();  // no sockets yet
    const PlayerStatus::Fields fields = status.fields();
    const uint64_t before = status.revision();
    EXPECT_FALSE(status.unsocket_gem(0));   // free
    EXPECT_FALSE(status.socket_gem(0, 0));  // a bow gem in a club
    EXPECT_FALSE(status.socket_gem(1, 4));  // no such socket
    EXPECT_FALSE(status.discard_gem(2));
    EXPECT_EQ(status.revision(), before);
    EXPECT_EQ(status.fields(), fields);
}

TEST_F(Sockets, DiscardingAGemRemovesItForGood) {
    with_dark_club();
    EXPECT_FALSE(status.discard_gem(-1));
    EXPECT_FALSE(status.discard_gem(2));
    EXPECT_TRUE(notices.toasts.empty());
    const uint64_t before = status.revision();
    ASSERT_TRUE(status.discard_gem(0));
    // The revision only has to go up; by how much is left open.
    EXPECT_GT(status.revision(), before);
    ASSERT_EQ(status.rune_inventory().size(), 1u);
    // The range gem has moved from index 1 to 0.
    EXPECT_EQ(status.rune_inventory()[0].base_id, "range");
    ASSERT_EQ(notices.toasts.size(), 1u);
    EXPECT_EQ(notices.toasts[0].text, "已丢弃：爆炸");
    EXPECT_EQ(notices.toasts[0].color, GEM_COLOR);
}

// Gems that would do nothing where they go: flags already set, an interval already at its floor.
struct AddsNothingCase {
    const char* name;
    // May be shorter than the four sockets of a dark weapon; the places left out count as free.
    std::vector<std::optional<Gem>> sockets;
    const char* gem;
    int64_t socket;
    // True only when the gem would change nothing. A socket that does not exist gives false, not
    // true.
    bool nothing;
};

class AddsNothing : public StatusTest, public ::testing::WithParamInterface<AddsNothingCase> {};

// The gem is weighed against the weapon with the chosen socket emptied, not against the weapon as
// it is. Otherwise replacing a gem by one of the same sort would always seem useless.
TEST_P(AddsNothing, ComparesTheWeaponWithTheSocketFreeAndWithTheGemInIt) {
    const AddsNothingCase& c = GetParam();
    set_fields([&](PlayerStatus::Fields& f) {
        // As the dark bow of the tables: its own affix shortens the interval by a tenth.
        f.equipped_main = weapon("bow", {"pierce"}, true);
        f.equipped_main->affixes = {aspd(-0.1)};
        f.equipped_main->sockets = c.sockets;
        f.rune_inventory = {gem("bow", c.gem)};
    });
    // The scene puts the weapon straight into the record, so the stats are worked out from it
    // here, before the snapshot and the question.
    status._recalculate_stats();
    const PlayerStatus::Fields fields = status.fields();
    EXPECT_EQ(status.socket_adds_nothing(0, c.socket), c.nothing);
    EXPECT_EQ(status.fields(), fields);  // asking changes nothing
}

// Returns an optional so that the table can list it directly as the content of a socket.
std::optional<Gem> bow_gem(const char* id) {
    return gem("bow", id);
}

// A second explode beside the first adds nothing, but over the first it does, since that socket is
// emptied for the comparison. Two fast gems bring the interval to its floor, so a third adds
// nothing. Over the second of two, only one is left to compare with, and the new gem reaches the
// floor again.
INSTANTIATE_TEST_SUITE_P(
    Table, AddsNothing,
    ::testing::Values(
        AddsNothingCase{"first_explode", {}, "explode", 0, false},
        AddsNothingCase{"second_explode", {bow_gem("explode")}, "explode", 1, true},
        AddsNothingCase{"explode_over_the_explode", {bow_gem("explode")}, "explode", 0, false},
        AddsNothingCase{"second_fast_reaches_the_floor", {bow_gem("fast")}, "fast", 1, false},
        AddsNothingCase{"third_fast_past_the_floor", {bow_gem("fast"), bow_gem("fast")}, "fast", 2, true},
        AddsNothingCase{
            "fast_over_a_fast_at_the_floor", {bow_gem("fast"), bow_gem("fast")}, "fast", 1, false},
        AddsNothingCase{"arrows_always_add",
                        {bow_gem("double_arrow"), bow_gem("double_arrow")},
                        "double_arrow",
                        2,
                        false},
        AddsNothingCase{"split_always_adds", {bow_gem("split")}, "split", 3, false},
        AddsNothingCase{"no_such_socket", {}, "explode", 4, false}),
    test_cases::ByName());

TEST_F(Sockets, TakingAGemOutNeedsAGemThereAndRoomInTheGemBag) {
    with_dark_club();
    ASSERT_TRUE(status.socket_gem(1, 0));
    // Socket 1 exists but is free, while 4 and -1 do not exist; all three are refused.
    EXPECT_FALSE(status.unsocket_gem(1));  // free
    EXPECT_FALSE(status.unsocket_gem(4));
    EXPECT_FALSE(status.unsocket_gem(-1));

    // The explode gem is still in the bag, which now comes to 30, so the range gem has no place
    // and must stay in its socket.
    fill_gem_bag(30);
    EXPECT_FALSE(status.unsocket_gem(0));
    EXPECT_TRUE(status.equipped_main()->sockets[0]);

    // One free place is enough for the gem to come out, and it goes to the end of the bag.
    set_fields([](PlayerStatus::Fields& f) { f.rune_inventory.pop_back(); });
    ASSERT_TRUE(status.unsocket_gem(0));
    EXPECT_FALSE(status.equipped_main()->sockets[0]);
    ASSERT_FALSE(status.rune_inventory().empty());
    EXPECT_EQ(status.rune_inventory().back().base_id, "range");
    EXPECT_EQ(status.attack_range(), 70.0);
    ASSERT_FALSE(notices.toasts.empty());
    // The last toast is read because earlier ones, such as that of the socketing, are still in the
    // list.
    EXPECT_EQ(notices.toasts.back().text, "已取下：范围");
}

// Calls _ensure_sockets directly, on an ordinary bow, on dark bows with too few and too many
// sockets, and with an empty hand.
TEST_F(StatusTest, SocketsArePaddedOnlyOnADarkWeaponAndNeverCut) {
    set_fields([](PlayerStatus::Fields& f) { f.equipped_main = weapon("bow"); });
    status._ensure_sockets();
    EXPECT_TRUE(status.equipped_main()->sockets.empty());
    EXPECT_FALSE(status.is_dark_main());

    set_fields([](PlayerStatus::Fields& f) {
        f.equipped_main = weapon("bow", {}, true);
        // One entry only: padding must add three free sockets behind it and leave this gem in the
        // first.
        f.equipped_main->sockets = {gem("bow", "split")};
    });
    ASSERT_TRUE(status.is_dark_main());
    status._ensure_sockets();
    ASSERT_EQ(status.equipped_main()->sockets.size(), 4u);
    EXPECT_TRUE(status.equipped_main()->sockets[0]);
    EXPECT_FALSE(status.equipped_main()->sockets[3]);

    // Two more than the usual four. Cutting the list back would destroy any gems in the surplus
    // sockets, so its length must stay at six.
    set_fields([](PlayerStatus::Fields& f) { f.equipped_main->sockets.resize(6); });
    status._ensure_sockets();
    EXPECT_EQ(status.equipped_main()->sockets.size(), 6u);

    set_fields([](PlayerStatus::Fields& f) { f.equipped_main.reset(); });
    EXPECT_FALSE(status.is_dark_main());
    status._ensure_sockets();  // nothing in hand: nothing to pad
    EXPECT_FALSE(status.equipped_main());
}

}  // namespace
}  // namespace eh::game::testing
