/*
 * Tests the drop that carries either a main weapon or a skill gem: its look, which bag it goes
 * into, what it says when that bag is full, and how it ages. The flow is that of an equipment
 * drop: start the bags, place a drop near the player, step frames past the grace, then read the
 * group, the bags and the toasts. The kind of record decides the bag, and only that bag's room
 * matters. Refusals are told once per visit, so the tests count toasts as well as items.
 */
#include "game/world/main_weapon_drop.h"

#include <gtest/gtest.h>

#include "case_names.h"
#include "engine/sprite.h"
#include "fixtures/inventory_fixture.h"

namespace eh::game::testing {
namespace {

class MainWeaponDropTest : public InventoryTest {
protected:
    // A drop `offset` from the player, in the world from the next frame on.
    MainWeaponDrop* drop(Vec2 offset, MainWeaponDrop::Item item) {
        auto made = std::make_unique<MainWeaponDrop>();
        // The record goes in before the drop enters the world, so its look can be checked straight
        // after adding, with no frame in between.
        made->setup(std::move(item));
        auto* d = main_node()->add(std::move(made));
        d->set_position(player()->position() + offset);
        return d;
    }
    // A drop queued for deletion can still be in the group, so being in it is not enough to count
    // as lying there.
    bool lying(const MainWeaponDrop* d) const {
        for (Node* n : world.group("loot"))
            if (n == d && !n->is_queued_for_deletion()) return true;
        return false;
    }
    // Tops the bag up to n gems and leaves a fuller one as it is; gems already inside count
    // towards n.
    void fill_gem_bag(size_t n) {
        set_fields([n](PlayerStatus::Fields& f) {
            while (f.rune_inventory.size() < n) f.rune_inventory.push_back(gem("bow", "fast"));
        });
    }
    // The grace in frames: half a second at 60 a second. Tests step a few frames more or less to
    // stay clear of the exact end.
    static constexpr int GRACE_FRAMES = 30;
};

// One record and the look expected of it; the image is the same for all cases.
struct DropLookCase {
    const char* name;
    MainWeaponDrop::Item item;
    Color tint;
    float scale;
};

class DropLook : public MainWeaponDropTest, public ::testing::WithParamInterface<DropLookCase> {};

TEST_P(DropLook, TheRecordDecidesTintAndScaleOfTheOneImage) {
    start_bags();
    const DropLookCase& c = GetParam();
    MainWeaponDrop* d = drop({300, 0}, c.item);
    EXPECT_EQ(d->sprite()->texture(), "assets/skill_gem.png");
    EXPECT_EQ(d->sprite()->modulate(), c.tint);
    EXPECT_EQ(d->sprite()->scale(), Vec2(c.scale, c.scale));
    EXPECT_TRUE(lying(d));
}

// A dark weapon is told from a plain one by its flag alone. The plain one keeps the image's own
// colours, slightly see-through, at its natural size.
INSTANTIATE_TEST_SUITE_P(
    Table, DropLook,
    ::testing::Values(DropLookCase{"dark_weapon", weapon("bow", {}, true), DARK_WEAPON_COLOR, 1.6f},
                      DropLookCase{"gem", gem("bow", "explode"), GEM_COLOR, 1.3f},
                      DropLookCase{"plain_weapon", weapon("club"), Color{1, 1, 1, 0.9f}, 1.0f}),
    test_cases::ByName{});

TEST_F(MainWeaponDropTest, AGemGoesToTheGemBagAndAWeaponToTheBagAfterTheGrace) {
    Player* p = start_bags();
    MainWeaponDrop* g = drop({10, 0}, gem("bow", "explode", "爆炸宝石"));
    MainWeaponDrop* w = drop({-10, 0}, weapon("bow", {"fast"}, true));
    // Frame 28 is still within the grace, and frame 32 below is past it.
    frames(GRACE_FRAMES - 2);
    EXPECT_TRUE(lying(g));
    EXPECT_TRUE(lying(w));
    frames(4);
    EXPECT_FALSE(lying(g));
    EXPECT_FALSE(lying(w));
    ASSERT_EQ(p->status().rune_inventory().size(), 1u);
    EXPECT_EQ(p->status().rune_inventory()[0].base_id, "explode");
    ASSERT_EQ(p->status().inventory().size(), 1u);
    // The bag holds several kinds of item, so the weapon has to be asked for by type; a null here
    // means another kind was stored.
    const auto* held = std::get_if<MainWeapon>(&p->status().inventory()[0]);
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->dark);
    // One toast for each of the two pickups.
    ASSERT_EQ(notices->toasts.size(), 2u);
}

TEST_F(MainWeaponDropTest, OutOfReachItStays) {
    Player* p = start_bags();
    double reach = p->status().pickup_range();
    // Exactly at the reach, which does not count as inside; the reach is read from the status, so
    // the test follows a change of its value.
    MainWeaponDrop* edge = drop({float(reach), 0}, weapon("club"));
    frames(GRACE_FRAMES + 5);
    EXPECT_TRUE(lying(edge));
    EXPECT_TRUE(p->status().inventory().empty());
}

// A record, the bag to fill for it, and the refusal expected when that bag has no room.
struct FullBagCase {
    const char* name;
    MainWeaponDrop::Item item;
    bool fill_gem_bag;  // else the item bag
    const char* notice;
};

class FullBag : public MainWeaponDropTest, public ::testing::WithParamInterface<FullBagCase> {};

// Only the bag the record belongs to counts: the other one stands empty with room to spare.
TEST_P(FullBag, LeavesItUntilRoomIsMadeAndSaysWhyOncePerVisit) {
    const FullBagCase& c = GetParam();
    Player* p = start_bags();
    if (c.fill_gem_bag)
        fill_gem_bag(30);
    else
        fill_bag(30);
    // A reference to the live status, so the sizes read further down are the current ones.
    const PlayerStatus& s = p->status();
    MainWeaponDrop* d = drop({10, 0}, c.item);
    frames(GRACE_FRAMES + 60);
    EXPECT_TRUE(lying(d));
    // The drop was within reach and refused for about 60 frames, but only the first refusal is
    // told.
    ASSERT_EQ(notices->toasts.size(), 1u);
    EXPECT_EQ(notices->toasts[0].text, c.notice);
    EXPECT_EQ(notices->toasts[0].color, REFUSED_COLOR);
    EXPECT_EQ(s.inventory().size() + s.rune_inventory().size(), 30u);
    // Stepping away and back tells again.
    Vec2 home = p->position();
    // 500 away is out of reach. The two frames let the drop see the player gone, which ends the
    // visit and lets the next refusal be told.
    p->set_position(home + Vec2{500, 0});
    frames(2);
    p->set_position(home);
    frames(2);
    ASSERT_EQ(notices->toasts.size(), 2u);
    EXPECT_EQ(notices->toasts[1].text, c.notice);
    // Clears both refusals, so that the count at the end covers only what follows.
    notices->toasts.clear();
    set_fields([&c](PlayerStatus::Fields& f) {
        if (c.fill_gem_bag)
            f.rune_inventory.pop_back();
        else
            f.inventory.pop_back();
    });
    frames(1);
    EXPECT_FALSE(lying(d));
    // One place was freed and the drop took it: 29 + 1 = 30. The other bag must still be empty.
    EXPECT_EQ((c.fill_gem_bag ? s.rune_inventory().size() : s.inventory().size()), 30u);
    EXPECT_EQ((c.fill_gem_bag ? s.inventory().size() : s.rune_inventory().size()), 0u);
    // The pickup's own notice, no further refusal.
    ASSERT_EQ(notices->toasts.size(), 1u);
    EXPECT_NE(notices->toasts[0].text, c.notice);
}

INSTANTIATE_TEST_SUITE_P(Table, FullBag,
                         ::testing::Values(FullBagCase{"gem", gem("club", "range"), true, "宝石背包已满"},
                                           FullBagCase{"weapon", weapon("club"), false, "背包已满"},
                                           FullBagCase{"dark_weapon", weapon("bow", {}, true), false,
                                                       "背包已满"}),
                         test_cases::ByName{});

// A gem with the item bag full, and a weapon with the gem bag full, are taken at once.
TEST_F(MainWeaponDropTest, TheOtherBagBeingFullNeverStopsAPickup) {
    Player* p = start_bags();
    fill_bag(30);
    MainWeaponDrop* g = drop({10, 0}, gem("bow", "split"));
    frames(GRACE_FRAMES + 2);
    EXPECT_FALSE(lying(g));
    EXPECT_EQ(p->status().rune_inventory().size(), 1u);
    // Makes room for the weapon, since the item bag has been full up to here.
    set_fields([](PlayerStatus::Fields& f) { f.inventory.clear(); });
    fill_gem_bag(30);
    MainWeaponDrop* w = drop({10, 0}, weapon("bow"));
    frames(GRACE_FRAMES + 2);
    EXPECT_FALSE(lying(w));
    EXPECT_EQ(p->status().inventory().size(), 1u);
    // Both refusal notices contain this piece of text, so one search rules out either of them.
    for (const Toast& t : notices->toasts) EXPECT_EQ(t.text.find("已满"), std::string::npos) << t.text;
}

// A default weapon names no kind and is refused although there is room. The refusal stays silent,
// because the notice is only for a full bag.
TEST_F(MainWeaponDropTest, AWeaponWithoutAKindIsNeverTaken) {
    Player* p = start_bags();
    MainWeaponDrop* d = drop({10, 0}, MainWeapon{});
    frames(GRACE_FRAMES + 30);
    EXPECT_TRUE(lying(d));
    EXPECT_TRUE(p->status().inventory().empty());
    EXPECT_TRUE(notices->toasts.empty());  // the bag is not full
}

TEST_F(MainWeaponDropTest, LiesThirtySecondsAfterItsGraceFadingOverTheLastOne) {
    start_bags();
    MainWeaponDrop* d = drop({400, 0}, gem("bow", "fast"));
    frames(1);
    frames(GRACE_FRAMES - 1 + 60 * 29 - 6);  // the grace and 28.9 s
    EXPECT_TRUE(lying(d));
    EXPECT_EQ(d->modulate().a, 1.0f);
    // Frame 1800, or 30.0 s: half a second before the end at 30.5 s, so half the fade is done.
    frames(36);
    EXPECT_NEAR(d->modulate().a, 0.5f, 0.01f);
    EXPECT_EQ(d->sprite()->modulate(), GEM_COLOR);  // the fade is the whole drop's, the tint stays
    frames(31);
    EXPECT_FALSE(lying(d));
}

TEST_F(MainWeaponDropTest, APausedWorldNeitherAgesNorHandsItOver) {
    Player* p = start_bags();
    MainWeaponDrop* d = drop({10, 0}, weapon("bow"));
    frames(1);
    world.hold_pause("test");
    frames(120);
    EXPECT_TRUE(lying(d));
    // One frame ran before the pause, and only that one may be missing from the delay.
    EXPECT_DOUBLE_EQ(d->pickup_delay(), MainWeaponDrop::PICKUP_DELAY - FRAME);
    EXPECT_TRUE(p->status().inventory().empty());
    world.release_pause("test");
    frames(GRACE_FRAMES + 1);
    EXPECT_FALSE(lying(d));
}

}  // namespace
}  // namespace eh::game::testing
