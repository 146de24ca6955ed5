// The dark bow fired on the playfield with gems set into its sockets through the record, as the
// socket panel sets them: each gem's effect counts as if the bow carried it.

#include <algorithm>

#include "case_names.h"
#include "fixtures/combat_fixture.h"
#include "game/world/main_arrow.h"
#include "game/world/player.h"

namespace eh::game::testing {
namespace {

struct SocketedCase {
    const char* name;
    std::vector<Gem> gems;  // offered to the sockets in order
    size_t socketed;        // how many of them the record takes
    size_t arrows;          // per volley
    int64_t split;          // child arrows per impact
    int volley_gap;         // frames from one volley to the next
};

class SocketedBow : public CombatTest, public ::testing::WithParamInterface<SocketedCase> {
protected:
    // The dark bow taken in hand from the bag, then each gem found and set into the next socket.
    void hold_dark_bow_with(const std::vector<Gem>& gems) {
        PlayerStatus& s = status();
        ASSERT_TRUE(s.add_main_weapon(*make_dark_weapon("chuan_yun")));
        ASSERT_TRUE(s.equip_main_from_inventory(0));
        int64_t socket = 0;
        for (const Gem& g : gems) {
            ASSERT_TRUE(s.add_gem(g)) << g.base_id;
            if (s.socket_gem(int64_t(s.rune_inventory().size()) - 1, socket)) ++socket;
        }
    }
    std::vector<MainArrow*> arrows() const { return children_of_type<MainArrow>(); }
};

TEST_P(SocketedBow, GemsChangeTheVolleyTheImpactAndTheInterval) {
    const SocketedCase& c = GetParam();
    start_quiet();
    hold_dark_bow_with(c.gems);
    const std::optional<MainWeapon>& held = status().equipped_main();
    ASSERT_TRUE(held && held->dark);
    EXPECT_EQ(size_t(std::count_if(held->sockets.begin(), held->sockets.end(),
                                   [](const std::optional<Gem>& g) { return g && !g->base_id.empty(); })),
              c.socketed);
    EXPECT_EQ(status().rune_inventory().size(), c.gems.size() - c.socketed);

    // No enemy in reach: the bow shoots the tree, where no piercing keeps an arrow going.
    StrikeTarget* tree = place("trees", {150, 0});
    frames(1);
    EXPECT_EQ(arrows().size(), c.arrows);

    // The first impact's children, spared the tree they came from.
    int64_t children = 0;
    for (int i = 0; i < 30 && children == 0; ++i) {
        frames(1);
        for (MainArrow* a : arrows()) children += a->spared_body == tree->body_id();
    }
    EXPECT_EQ(children, c.split);
    EXPECT_FALSE(tree->hits.empty());

    // Frames from this volley to the next: the attack timer starts again at each one.
    int gap = 0;
    double before = player()->_attack_timer;
    for (int i = 1; i <= 60; ++i) {
        frames(1);
        if (player()->_attack_timer > before) {
            gap = i;
            break;
        }
        before = player()->_attack_timer;
    }
    int since_last = 0;
    before = player()->_attack_timer;
    for (int i = 1; i <= 60; ++i) {
        frames(1);
        if (player()->_attack_timer > before) {
            since_last = i;
            break;
        }
        before = player()->_attack_timer;
    }
    EXPECT_GT(gap, 0);
    EXPECT_EQ(since_last, c.volley_gap);
}

Gem bow_gem(const char* id) {
    return make_gem("bow", id);
}

// The bow's own affix takes a tenth off the 0.4 s interval: 0.36 s, 22 frames. "fast" takes half
// more (0.16 s, 10 frames); a second one would go below the 0.1 s floor (6 frames).
INSTANTIATE_TEST_SUITE_P(
    Gems, SocketedBow,
    ::testing::Values(SocketedCase{"no_gem", {}, 0, 1, 0, 22},
                      SocketedCase{"double_arrow", {bow_gem("double_arrow")}, 1, 2, 0, 22},
                      SocketedCase{"four_double_arrows",
                                   {bow_gem("double_arrow"), bow_gem("double_arrow"), bow_gem("double_arrow"),
                                    bow_gem("double_arrow")},
                                   4,
                                   5,
                                   0,
                                   22},
                      SocketedCase{"split", {bow_gem("split")}, 1, 1, 4, 22},
                      SocketedCase{"two_splits", {bow_gem("split"), bow_gem("split")}, 2, 1, 8, 22},
                      SocketedCase{"fast", {bow_gem("fast")}, 1, 1, 0, 10},
                      SocketedCase{"fast_twice_at_the_floor", {bow_gem("fast"), bow_gem("fast")}, 2, 1, 0, 6},
                      // A club gem never goes into the bow and changes nothing; a fifth gem finds no socket.
                      SocketedCase{"club_gem_refused", {make_gem("club", "double")}, 0, 1, 0, 22},
                      SocketedCase{"fifth_gem_stays_in_the_bag",
                                   {bow_gem("split"), bow_gem("fast"), bow_gem("double_arrow"),
                                    bow_gem("double_arrow"), bow_gem("split")},
                                   4,
                                   3,
                                   4,
                                   10}),
    test_cases::ByName{});

}  // namespace
}  // namespace eh::game::testing
