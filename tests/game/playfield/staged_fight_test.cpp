/*
 * Checks that stage_fight() sets up a fight on a playfield that neither side loses, and that it
 * refuses a root of another type without spawning anything.
 */
#include "game/playfield/staged_fight.h"

#include <gtest/gtest.h>

#include "fixtures/playfield_fixture.h"
#include "game/world/camp.h"
#include "game/world/enemy.h"
#include "game/world/player.h"

namespace eh::game::testing {
namespace {

class StagedFightTest : public PlayfieldTest {};

TEST_F(StagedFightTest, StagesAnEndlessFightOnAPlayfield) {
    start_playfield(options(QUIET), 1);
    const size_t before = world.group_count("enemies");
    ASSERT_TRUE(stage_fight(world, 12));
    frames(1);
    EXPECT_EQ(world.group_count("enemies"), before + 12);
    EXPECT_TRUE(player()->god_mode);
    EXPECT_EQ(status().equipped_main()->kind, "bow");
    // The whole group is counted, so 12 / 4 = 3 holds only if no enemy from before the staging is
    // ranged.
    int ranged = 0;
    for (Node* n : world.group("enemies")) ranged += static_cast<Enemy*>(n)->is_ranged ? 1 : 0;
    EXPECT_EQ(ranged, 3);  // every fourth
    // A long fight later neither side has fallen.
    player()->take_damage(int64_t(1000000000));
    frames(600);
    EXPECT_EQ(world.group_count("enemies"), before + 12);
    EXPECT_GT(camp()->health, 0);
    // The hit of 1000000000 came before the 600 frames, so health above zero shows that god_mode
    // absorbed it.
    EXPECT_GT(status().health(), 0);
}

TEST_F(StagedFightTest, RefusesARootThatIsNoPlayfield) {
    world.set_root(std::make_unique<Node2D>("root"));
    EXPECT_FALSE(stage_fight(world, 5));
    EXPECT_EQ(world.group_count("enemies"), 0u);
}

}  // namespace
}  // namespace eh::game::testing
