/*
 * Tests a dropped piece of equipment from entering the world to leaving it by pickup, sale, expiry
 * or a change of world. A test starts the bags, puts a drop at an offset from the player, steps
 * whole frames at 60 a second and then looks at the "loot" group, the bag and the recorded
 * notices. Order matters: the player must exist before a drop is placed beside it, and nothing is
 * handed over until the grace of half a second has run out.
 */
#include "game/world/loot.h"

#include <gtest/gtest.h>

#include "engine/random.h"
#include "fixtures/inventory_fixture.h"

namespace eh::game::testing {
namespace {

class LootTest : public InventoryTest {
protected:
    // A drop `offset` from the player, in the world from the next frame on.
    Loot* drop(Vec2 offset, std::optional<EquipmentItem> item = piece("ring", "magic", {atk(3)})) {
        // The world takes ownership and hands back a plain pointer. A drop given no piece rolls
        // its own inside this call, before its position is set.
        auto* loot = main_node()->add(std::make_unique<Loot>(std::move(item)));
        loot->set_position(player()->position() + offset);
        return loot;
    }
    bool lying(const Loot* loot) const {
        // Only nodes still in the group are dereferenced, never the pointer passed in, so this may
        // be asked about a drop that has already been freed.
        for (Node* n : world.group("loot"))
            if (n == loot && !n->is_queued_for_deletion()) return true;
        return false;
    }
    // Frames covering the grace period.
    static constexpr int GRACE_FRAMES = 30;
};

TEST_F(LootTest, RollsItsPieceOnEnteringAndShowsTheSlotInTheRarityColour) {
    // 6.5 / 8 is the middle of the seventh of eight equal parts, so rounding cannot tip the pick
    // into a neighbouring slot.
    start_bags();
    // rare, the seventh slot (offhand), three affixes, then each affix's tier and value
    rng().queue_values({0.95, 6.5 / 8, 0.0, 0.9, 0.5, 0.9, 0.5, 0.9, 0.5});
    auto made = std::make_unique<Loot>();
    EXPECT_TRUE(made->equipment.slot.empty());  // nothing before it enters
    Loot* loot = main_node()->add(std::move(made));
    loot->set_position(player()->position() + Vec2{300, 0});
    EXPECT_EQ(loot->equipment.rarity, "rare");
    EXPECT_EQ(loot->equipment.slot, "offhand");
    EXPECT_EQ(loot->equipment.name, "稀有副手");
    EXPECT_EQ(loot->sprite()->texture(), "assets/offhand.png");
    EXPECT_EQ(loot->sprite()->modulate(), find_rarity("rare")->color);
    EXPECT_TRUE(lying(loot));

    Loot* ring = drop({300, 40}, piece("ring", "normal"));
    frames(1);
    EXPECT_EQ(ring->sprite()->texture(), "assets/ring.png");
    EXPECT_EQ(ring->sprite()->modulate(), (Color{0.75f, 0.75f, 0.75f}));
}

TEST_F(LootTest, CollectedAfterTheGraceWhenStrictlyInsideThePickupRange) {
    Player* p = start_bags();
    Loot* near = drop({79.9f, 0});
    Loot* edge = drop({0, 80.0f});
    // The range is 80 here: 79.9 is inside it, while 80.0 lies exactly on the limit and must not
    // count.
    frames(GRACE_FRAMES);
    EXPECT_TRUE(lying(near));  // still in its grace
    EXPECT_TRUE(p->status().inventory().empty());
    frames(2);
    EXPECT_FALSE(lying(near));
    EXPECT_TRUE(lying(edge));
    ASSERT_EQ(p->status().inventory().size(), 1u);
    EXPECT_EQ(std::get<EquipmentItem>(p->status().inventory()[0]).name, "魔法戒指");
    ASSERT_EQ(notices->items.size(), 1u);  // the player's notice, not the drop's
    EXPECT_FALSE(notices->items[0].recycled);
}

TEST_F(LootTest, AFullBagLeavesItUntilRoomIsMadeWhileStandingOnIt) {
    Player* p = start_bags();
    fill_bag(30);
    Loot* loot = drop({10, 0});
    frames(GRACE_FRAMES + 60);
    EXPECT_TRUE(lying(loot));
    EXPECT_TRUE(notices->items.empty());  // a full bag says nothing
    EXPECT_EQ(p->status().sell_item(0), 2);
    // One frame is enough: the grace is long over and the drop keeps trying while the player
    // stands on it.
    frames(1);
    EXPECT_FALSE(lying(loot));
    EXPECT_EQ(std::get<EquipmentItem>(p->status().inventory().back()).name, "魔法戒指");
}

TEST_F(LootTest, AutoSellTakesItIntoAFullBagAsGold) {
    Player* p = start_bags();
    fill_bag(30);
    // With this rarity set for automatic sale the piece needs no free place: the bag stays at 30
    // and the gold rises by 5.
    p->status().edit([&](PlayerStatus::Fields& f) { f.auto_sell_rarity = "magic"; });
    Loot* loot = drop({10, 0});
    frames(GRACE_FRAMES + 2);
    EXPECT_FALSE(lying(loot));
    EXPECT_EQ(p->status().gold(), 5);
    EXPECT_EQ(p->status().inventory().size(), 30u);
    ASSERT_EQ(notices->items.size(), 1u);
    EXPECT_TRUE(notices->items[0].recycled);
}

TEST_F(LootTest, LiesThirtySecondsAfterItsGraceFadingOverTheLastOne) {
    start_bags();
    Loot* loot = drop({400, 0});
    frames(1);
    const Color magic_blue = find_rarity("magic")->color;
    frames(GRACE_FRAMES - 1 + 60 * 29 - 6);  // the grace and 28.9 s
    EXPECT_TRUE(lying(loot));
    EXPECT_EQ(loot->sprite()->modulate(), magic_blue);
    // 1764 frames have passed, 29.4 s; these 36 make it 30.0 s. Grace and lifetime end together at
    // 30.5 s, so half of the fading second is left and alpha is 0.5.
    frames(36);
    EXPECT_TRUE(lying(loot));
    EXPECT_NEAR(loot->sprite()->modulate().a, 0.5f, 0.01f);
    EXPECT_EQ(loot->sprite()->modulate().with_alpha(1), magic_blue);
    // Frame 1831, just past the 1830 that make up 30.5 s.
    frames(31);
    EXPECT_FALSE(lying(loot));
}

TEST_F(LootTest, APausedWorldNeitherAgesNorHandsItOver) {
    Player* p = start_bags();
    Loot* loot = drop({10, 0});
    frames(1);
    world.hold_pause("test");
    frames(120);
    EXPECT_TRUE(lying(loot));
    // Only the single frame before the pause was taken off the delay; the 120 paused ones count
    // for nothing.
    EXPECT_DOUBLE_EQ(loot->pickup_delay(), Loot::PICKUP_DELAY - FRAME);
    EXPECT_TRUE(p->status().inventory().empty());
    world.release_pause("test");
    frames(GRACE_FRAMES + 1);
    EXPECT_FALSE(lying(loot));
    EXPECT_EQ(p->status().inventory().size(), 1u);
}

TEST_F(LootTest, AChangeOfWorldTakesEveryDropAway) {
    start_bags();
    drop({300, 0});
    drop({-300, 0}, std::nullopt);
    ASSERT_EQ(world.group_count("loot"), 2u);
    main_node()->_switch_world([] {});
    frames(2);
    EXPECT_EQ(world.group_count("loot"), 0u);
}

TEST_F(LootTest, WithoutAPlayerItOnlyAges) {
    start_bags();
    Loot* loot = drop({10, 0});
    player()->queue_free();
    // Ten frames past the grace a player this close would have taken it, so only the missing
    // player keeps it lying.
    frames(GRACE_FRAMES + 10);
    EXPECT_TRUE(lying(loot));
    EXPECT_LT(loot->lifetime(), Loot::LIFETIME);
}

}  // namespace
}  // namespace eh::game::testing
