// Trips to the other world: what leaves, what arrives, what comes back, and in which order.

#include <algorithm>

#include "engine/sprite.h"
#include "fixtures/playfield_fixture.h"
#include "game/playfield/main.h"
#include "game/world/enemy.h"
#include "game/world/loot.h"
#include "game/world/main_arrow.h"
#include "game/world/main_weapon_drop.h"
#include "game/world/npc_merchant.h"
#include "game/world/portal.h"
#include "game/world/projectile.h"
#include "game/world/resource_pickup.h"
#include "game/world/tower.h"
#include "game/world/tree.h"

namespace eh::game::testing {
namespace {

// Adds a quiet home world and the queries by which trips are judged. The queries for enemies and
// children skip nodes already queued for deletion, so they report what will remain.
class TripTest : public PlayfieldTest {
protected:
    // The home world with its trees, no waves, a recording HUD; the player linked.
    Main* start_home() {
        // With waves off, an enemy seen later was put there by a trip, which lets the tests count
        // packs exactly and expect none at home.
        start_with<RecordingHud>({.waves = false, .trees = true, .frames = 1});
        return main_node();
    }
    Tower* build_tower(Vec2 pos, int64_t level) {
        auto t = std::make_unique<Tower>();
        t->set_position(pos);
        // add() takes ownership and hands back a raw pointer. It is good only until the next trip,
        // which removes the tower and later builds a new one from the saved data.
        Tower* tower = main_node()->add(std::move(t));
        tower->set_level(level);
        return tower;
    }
    std::vector<Enemy*> enemies() const {
        std::vector<Enemy*> out;
        for (Node* n : world.group("enemies"))
            if (auto* e = dynamic_cast<Enemy*>(n); e && !e->is_queued_for_deletion()) out.push_back(e);
        return out;
    }
    template <class T>
    std::vector<T*> children_of_type() const {
        std::vector<T*> out;
        for (const auto& c : main_node()->children())
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->is_queued_for_deletion()) out.push_back(t);
        return out;
    }
    std::string background() const {
        // Relies on the child being a Sprite. The node itself outlives a switch of worlds; its
        // texture tells which world is shown.
        return static_cast<Sprite*>(main_node()->find_child("Background"))->texture();
    }
    // Kills the other world's boss and lets its drops arrive.
    Vec2 kill_other_boss() {
        Enemy* boss = main_node()->get_other_boss();
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded
        // here and the null is left by the early return.
        EXPECT_NE(boss, nullptr);
        if (!boss) return {};
        // Read before the blow, because the boss may be gone once the frame has run, and the drops
        // and the portal are checked as offsets from this place.
        Vec2 at = boss->global_position();
        boss->take_damage(1e12, {});
        frames(1);
        return at;
    }
    // Towers as (position, level), in a stable order.
    std::vector<std::pair<std::pair<float, float>, int64_t>> tower_places() const {
        std::vector<std::pair<std::pair<float, float>, int64_t>> out;
        for (Tower* t : children_of_type<Tower>())
            out.push_back({{t->position().x, t->position().y}, t->level});
        // Restored towers need not come back in the order they were built, so both lists are
        // sorted before they are compared.
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(TripTest, EntryTakesTheHomeWorldAwayBetweenFramesAndFillsLevelOne) {
    Main* m = start_home();
    build_tower({900, 900}, 2);
    m->spawn_portal();
    frames(1);
    m->enter_other_world(1);
    // Nothing changes inside the frame that asked.
    EXPECT_FALSE(m->is_in_other_world());
    EXPECT_TRUE(m->is_trip_pending());
    EXPECT_EQ(world.group_count("camp"), 1u);
    // No frame has both worlds: the packs arrive only once the camp is gone.
    EXPECT_TRUE(enemies().empty());
    frames(1);

    EXPECT_TRUE(m->is_in_other_world());
    EXPECT_FALSE(m->is_trip_pending());
    EXPECT_EQ(m->get_other_level(), 1);
    EXPECT_TRUE(m->wave_state().stop_spawning);
    EXPECT_EQ(background(), "assets/other_world.png");
    for (const char* gone : {"camp", "trees", "towers", "merchant", "portal"})
        EXPECT_EQ(world.group_count(gone), 0u) << gone;
    EXPECT_EQ(player()->global_position(), Main::OTHER_ENTRY);
    // The tower nodes are gone by now; what the return rebuilds them from is this list in the run.
    ASSERT_EQ(m->run().saved_towers.size(), 1u);
    EXPECT_EQ(m->run().saved_towers[0].level, 2);

    std::vector<Enemy*> all = enemies();
    int64_t rares = 0, bosses = 0;
    for (Enemy* e : all) {
        // The boss is asked for first, so one that was also marked rare would count once, as a
        // boss.
        if (e->is_boss) {
            ++bosses;
            EXPECT_EQ(e->global_position(), Main::OTHER_BOSS_POS);
            EXPECT_EQ(e->speed, 100);
            EXPECT_EQ(m->get_other_boss(), e);
        } else if (e->is_rare) {
            ++rares;
            EXPECT_EQ(e->speed, 150);
        } else {
            EXPECT_EQ(e->speed, 130);
            // No pack stands on the arriving character.
            EXPECT_GE(e->global_position().distance_to(Main::OTHER_ENTRY), Main::SPAWN_MIN_PLAYER_DISTANCE);
        }
    }
    EXPECT_EQ(bosses, 1);
    EXPECT_EQ(rares, 2);
    // Takes off the boss and the two rares. Eight packs of two to five leave 16 to 40 common
    // enemies, 19 to 43 in all.
    int64_t packs = int64_t(all.size()) - 3;
    EXPECT_GE(packs, 8 * 2);
    EXPECT_LE(packs, 8 * 5);
}

TEST_F(TripTest, ARoundTripLosesNothingAnyNumberOfTimes) {
    Main* m = start_home();
    build_tower({900, 900}, 1);
    build_tower({1500, 900}, 2);
    build_tower({1600, 300}, 3);
    camp()->set_level(2);
    // Left damaged on purpose of the check below: the camp comes back at its level but with its
    // full 150 health, so a trip keeps the level and not the damage.
    camp()->health = 40;
    // A tree with a fixed place must return under the same id at (500, 400), within TREE_COUNT and
    // not on top of it.
    m->run().tree_fixed_pos = {{900001, {500, 400}}};
    // Without a fixed place the portal falls back to its offset from the camp.
    m->run().portal_fixed_pos = {};
    m->spawn_portal();
    status().add_gold(123);
    status().add_wood(45);
    status().gain_exp(500);
    frames(1);
    // Taken after the frame, so the snapshot holds whatever the gold, wood and experience led to.
    // It is compared as a whole after each round.
    PlayerStatus::Fields before = status().fields();
    auto towers_before = tower_places();

    // Several rounds bring out errors that add up, such as a tower, tree or merchant that is lost
    // or doubled once per trip.
    for (int trip = 0; trip < 3; ++trip) {
        m->enter_other_world(1);
        // One frame carries out the switch; the second gives the new world a step of its own
        // before it is judged.
        frames(2);
        ASSERT_TRUE(m->is_in_other_world());
        m->return_to_camp();
        frames(2);
        ASSERT_FALSE(m->is_in_other_world()) << trip;

        EXPECT_EQ(tower_places(), towers_before) << trip;
        std::vector<int64_t> damage;
        // Levels 1, 2 and 3 must hit for 6, 12 and 20 again. This catches a restore that sets only
        // the level number, which tower_places() would let pass.
        for (Tower* t : children_of_type<Tower>()) damage.push_back(t->damage);
        std::sort(damage.begin(), damage.end());
        EXPECT_EQ(damage, (std::vector<int64_t>{6, 12, 20}));
        ASSERT_EQ(world.group_count("camp"), 1u);
        EXPECT_EQ(camp()->level, 2);
        EXPECT_EQ(camp()->health, 150);
        EXPECT_EQ(camp()->max_health, 150);
        EXPECT_EQ(camp()->position(), Main::CAMP_START);
        EXPECT_EQ(world.group_count("trees"), size_t(Main::TREE_COUNT));
        ASSERT_NE(m->_find_tree_by_id(900001), nullptr);
        EXPECT_EQ(m->_find_tree_by_id(900001)->position(), Vec2(500, 400));
        ASSERT_EQ(world.group_count("merchant"), 1u);
        EXPECT_EQ(world.first<NpcMerchant>("merchant")->position(), Main::CAMP_START + Main::MERCHANT_OFFSET);
        ASSERT_EQ(world.group_count("portal"), 1u);
        EXPECT_EQ(world.first<Portal>("portal")->position(), Main::CAMP_START + Main::HOME_PORTAL_OFFSET);
        EXPECT_EQ(enemies().size(), 0u);
        EXPECT_EQ(background(), "assets/background.png");
        EXPECT_FALSE(m->wave_state().stop_spawning);
        EXPECT_EQ(player()->global_position(), Main::PLAYER_START);
        EXPECT_TRUE(status().fields() == before) << trip;
    }
}

TEST_F(TripTest, AChangeOfWorldKeepsOnlyThePlayersShotsAndTheChest) {
    Main* m = start_home();
    auto pickup = [&](const char* kind) {
        auto p = std::make_unique<ResourcePickup>();
        p->setup(kind, 1, colors::WHITE);
        p->set_position({600, 600});
        return m->add(std::move(p));
    };
    ResourcePickup* chest = pickup("chest");
    pickup("wood");
    pickup("gold");
    auto arrow = std::make_unique<MainArrow>();
    arrow->setup({100, 100}, {1, 0}, 3);
    MainArrow* kept_arrow = m->add(std::move(arrow));
    m->add(std::make_unique<Loot>())->set_position({700, 700});
    // This is a shot too, but not one of the player's, so unlike the arrow it has to go.
    auto fireball = std::make_unique<Projectile>();
    fireball->setup({800, 800}, {1, 0}, 2);
    m->add(std::move(fireball));
    auto weapon = std::make_unique<MainWeaponDrop>();
    weapon->setup(roll_boss_main_weapon());
    m->add(std::move(weapon));
    // Taken while both nodes surely exist. Resolving to the very same pointers afterwards proves
    // that the nodes were carried over and not rebuilt.
    NodeId chest_id = chest->id(), arrow_id = kept_arrow->id();

    m->enter_other_world(1);
    frames(1);
    ASSERT_TRUE(m->is_in_other_world());
    EXPECT_EQ(world.resolve(chest_id), chest);
    EXPECT_EQ(world.resolve(arrow_id), kept_arrow);
    // Three pickups went in; the one left is the chest, whose id still resolves.
    EXPECT_EQ(children_of_type<ResourcePickup>().size(), 1u);
    EXPECT_TRUE(children_of_type<Loot>().empty());
    EXPECT_TRUE(children_of_type<Projectile>().empty());
    EXPECT_TRUE(children_of_type<MainWeaponDrop>().empty());
}

TEST_F(TripTest, LevelOnesBossOpensTheWayToLevelTwoAndItsDropIsLostThere) {
    Main* m = start_home();
    m->enter_other_world(1);
    frames(1);
    Vec2 at = kill_other_boss();

    EXPECT_EQ(m->get_other_boss(), nullptr);
    EXPECT_TRUE(m->is_other_level2_portal_waiting());
    auto drops = children_of_type<MainWeaponDrop>();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0]->position(), at + Main::BOSS_WEAPON_OFFSET);
    EXPECT_FALSE(drops[0]->is_gem());
    // The count covers the weapon on the ground and not the portal that appeared with it.
    EXPECT_EQ(m->drops_left_behind(), 1);
    ASSERT_EQ(world.group_count("portal"), 1u);
    EXPECT_EQ(world.first<Portal>("portal")->position(), at + Main::LEVEL2_PORTAL_OFFSET);
    EXPECT_TRUE(world.first<Portal>("portal")->is_golden());
    ASSERT_FALSE(hud->toasts.empty());
    EXPECT_EQ(hud->toasts.back().first, Main::LEVEL1_DONE_TEXT);
    EXPECT_EQ(hud->toasts.back().second, DARK_WEAPON_COLOR);

    // With the golden portal waiting, using a portal leads onward and not home. It is a full
    // switch of worlds, so the weapon nobody picked up goes with level one.
    m->on_portal_used();
    frames(1);
    EXPECT_EQ(m->get_other_level(), 2);
    EXPECT_FALSE(m->is_other_level2_portal_waiting());
    EXPECT_TRUE(children_of_type<MainWeaponDrop>().empty());
    EXPECT_EQ(world.group_count("portal"), 0u);
    EXPECT_EQ(player()->global_position(), Main::OTHER_ENTRY);
    int64_t rares = 0;
    for (Enemy* e : enemies()) {
        rares += e->is_rare;
        // Common enemies are faster here, 135 against 130 on level one, and the rares double from
        // two to four.
        if (!e->is_rare && !e->is_boss) {
            EXPECT_EQ(e->speed, 135);
        }
    }
    EXPECT_EQ(rares, 4);

    kill_other_boss();
    EXPECT_TRUE(m->is_other_level2_cleared());
    EXPECT_EQ(hud->toasts.back().first, Main::LEVEL2_DONE_TEXT);
    EXPECT_EQ(world.group_count("portal"), 0u);  // home by the return button only
}

// The second level's boss leaves its weapon 40 below where it fell and a gem for the weapon in
// hand 40 above: 80 apart, the gem of either kind with an empty hand.
TEST_F(TripTest, LevelTwosBossLeavesAWeaponBelowAndAGemForTheHandAbove) {
    Main* m = start_home();
    for (const char* held : {"bow", "club", ""}) {
        SCOPED_TRACE(std::string("holding '") + held + "'");
        // The hand is cleared in every round, so the weapon of the round before cannot carry over
        // and decide the gem. The last round leaves it empty.
        status().edit([held](PlayerStatus::Fields& f) {
            f.equipped_main.reset();
            if (*held) {
                MainWeapon w;
                w.kind = held;
                f.equipped_main = w;
            }
        });
        m->enter_other_world(2);
        frames(1);
        ASSERT_EQ(m->get_other_level(), 2);
        Vec2 at = kill_other_boss();
        auto drops = children_of_type<MainWeaponDrop>();
        ASSERT_EQ(drops.size(), 2u);
        // The order of the two drops is not relied on: the weapon is moved to index 0 and the gem
        // to index 1. Two of the same sort would fail one of the next checks.
        if (drops[0]->is_gem()) std::swap(drops[0], drops[1]);
        EXPECT_FALSE(drops[0]->is_gem());
        EXPECT_EQ(drops[0]->position(), at + Vec2(0, 40));
        ASSERT_TRUE(drops[1]->is_gem());
        EXPECT_EQ(drops[1]->position(), at + Vec2(0, -40));
        EXPECT_EQ(drops[0]->position().distance_to(drops[1]->position()), 80.0f);
        // std::get throws if the item holds a weapon, which the is_gem() assertion above rules
        // out.
        const Gem& g = std::get<Gem>(drops[1]->item);
        if (*held)
            EXPECT_EQ(g.kind, held);
        else
            EXPECT_TRUE(g.kind == "club" || g.kind == "bow") << g.kind;
        // Making the gem anew from its kind and base id must give an equal one, so the drop has no
        // values beyond what that pair determines.
        EXPECT_EQ(g, make_gem(g.kind, g.base_id));
        // The next round has to start at home, because an entry asked for while abroad is ignored.
        m->return_to_camp();
        frames(1);
        EXPECT_TRUE(children_of_type<MainWeaponDrop>().empty());
    }
}

TEST_F(TripTest, LevelTwoIsOfferedFromHomeOnlyOnceClearedAndLevelOneAfterAnEarlyReturn) {
    Main* m = start_home();
    m->enter_other_world(1);
    frames(1);
    kill_other_boss();
    m->return_to_camp();
    frames(1);
    EXPECT_FALSE(m->is_other_level2_cleared());
    m->enter_other_world(1);
    frames(1);
    // The waiting portal of the last visit is gone: a fresh level 1.
    EXPECT_EQ(m->get_other_level(), 1);
    EXPECT_FALSE(m->is_other_level2_portal_waiting());
    EXPECT_NE(m->get_other_boss(), nullptr);
    m->return_to_camp();
    frames(1);

    // Winning level two sets this flag, as the boss test above shows; here it is set without the
    // fight. The entry call does not depend on it, since other tests enter level two from a fresh
    // home.
    m->run().other_level2_cleared = true;
    m->enter_other_world(2);
    frames(1);
    EXPECT_EQ(m->get_other_level(), 2);
    ASSERT_NE(m->get_other_boss(), nullptr);
    int64_t rares = 0;
    for (Enemy* e : enemies()) rares += e->is_rare;
    // Four rares tell level two from level one, which has two.
    EXPECT_EQ(rares, 4);
}

TEST_F(TripTest, EachStepRunsOnceHoweverOftenItIsAsked) {
    Main* m = start_home();
    build_tower({900, 900}, 3);
    frames(1);
    // A return at home would add a second camp and second trees.
    m->return_to_camp();
    frames(1);
    EXPECT_EQ(world.group_count("camp"), 1u);
    EXPECT_EQ(world.group_count("trees"), size_t(Main::TREE_COUNT));

    // Two presses in one frame: one trip, and the towers it saved are still there to restore.
    m->enter_other_world(1);
    m->enter_other_world(2);
    frames(1);
    // The first request of a frame wins; the later one for level two is dropped, not queued.
    EXPECT_EQ(m->get_other_level(), 1);
    // An entry while already abroad must do nothing. Carried out, it would save the towers again
    // when none are standing, and the empty list would replace the one the return needs.
    m->enter_other_world(1);
    frames(1);
    ASSERT_EQ(m->run().saved_towers.size(), 1u);
    m->return_to_camp();
    m->return_to_camp();
    frames(1);
    EXPECT_EQ(world.group_count("camp"), 1u);
    EXPECT_EQ(world.group_count("towers"), 1u);
    // The return itself has put the home portal back, so the two spawn_portal() calls below must
    // find it and add none.
    EXPECT_EQ(world.group_count("portal"), 1u);

    m->spawn_portal();
    m->spawn_portal();
    frames(1);
    EXPECT_EQ(world.group_count("portal"), 1u);
    // Level 2 only from a cleared level 1.
    m->enter_other_world(1);
    frames(1);
    // The boss of level one still lives, so the way onward is not open and even this direct call
    // has to be refused.
    m->enter_other_world_level2();
    frames(1);
    EXPECT_EQ(m->get_other_level(), 1);
}

TEST_F(TripTest, WhatTheLastFrameAbroadQueuedLeavesWithTheOtherWorld) {
    Main* m = start_home();
    m->enter_other_world(2);
    frames(1);
    // The return is asked first; the boss falls later in the same frame, its drop queued after.
    m->return_to_camp();
    // The death still counts as one abroad, because the switch is only pending. The drops are
    // queued after the request, so the clearing must also catch what was added since, or they
    // would end up lying at home.
    main_node()->get_other_boss()->take_damage(1e12, {});
    frames(1);
    EXPECT_FALSE(m->is_in_other_world());
    EXPECT_TRUE(m->is_other_level2_cleared());  // it fell abroad
    EXPECT_TRUE(children_of_type<MainWeaponDrop>().empty());
    EXPECT_TRUE(enemies().empty());
    EXPECT_EQ(world.group_count("portal"), 1u);  // the home one only
}

TEST_F(TripTest, TheBuildModeEndsOnEntrySoNoTowerTravels) {
    Main* m = start_home();
    build_tower({900, 900}, 1);
    status().add_wood(500);
    frames(1);
    m->start_build_mode();
    ASSERT_TRUE(m->is_build_mode());
    m->enter_other_world(1);
    // Both must hold before a frame has run: the mode ends with the request, not with the switch,
    // and leaves no pause behind.
    EXPECT_FALSE(m->is_build_mode());
    EXPECT_FALSE(world.paused());
    frames(1);
    EXPECT_EQ(m->build_preview(), nullptr);
    m->return_to_camp();
    frames(1);
    // Only the tower that was really built comes back; a preview saved along with it would make
    // two.
    EXPECT_EQ(world.group_count("towers"), 1u);
}

TEST_F(TripTest, TheReturnPutsTheCharacterBesideATowerStandingOnItsSpot) {
    Main* m = start_home();
    // The tower's footing covers the return spot.
    Tower* t = build_tower(Main::PLAYER_START - Tower::FOOT_OFFSET, 1);
    // Worked out now, as the trip removes the tower. The offset subtracted when it was built is
    // added back, so this is PLAYER_START itself.
    Vec2 foot = t->position() + Tower::FOOT_OFFSET;
    m->enter_other_world(1);
    frames(1);
    m->return_to_camp();
    frames(1);
    Vec2 at = player()->global_position();
    EXPECT_NE(at, Main::PLAYER_START);
    // Two circles stop overlapping at the sum of their radii. As the footing is centred on the
    // start spot, the limit of 80 below also bounds how far from the tower the character may be
    // put.
    EXPECT_GE(at.distance_to(foot), Tower::FOOT_RADIUS + Player::BODY_RADIUS);
    EXPECT_LT(at.distance_to(Main::PLAYER_START), 80.0f);
}

TEST_F(TripTest, InFreeModeATripTurnsTheSpawnSwitchOff) {
    Main* m = start_home();
    m->wave_state().free_mode = true;
    m->set_spawn_switch(true);
    m->enter_other_world(1);
    frames(1);
    m->return_to_camp();
    frames(1);
    // The mode outlasts the trip and only the switch goes off, so spawning has to be turned on
    // again after the return.
    EXPECT_TRUE(m->is_free_mode());
    EXPECT_FALSE(m->is_spawn_switch());
}

TEST_F(TripTest, ABossThatDiesAtHomeOpensNothingAbroad) {
    Main* m = start_home();
    // Calls the death handler with no trip under way. It has to look at where the run is, or it
    // would leave a weapon and a portal at (500, 500) in the home world.
    m->on_other_boss_died({500, 500});
    frames(1);
    EXPECT_FALSE(m->run().other_level2_portal);
    EXPECT_TRUE(children_of_type<MainWeaponDrop>().empty());
    EXPECT_EQ(world.group_count("portal"), 0u);
}

TEST_F(TripTest, ARevivalAbroadGivesAMomentsGrace) {
    start_home();
    Player* p = player();
    p->take_damage(int64_t(1000));
    p->revive(true);
    int64_t full = status().health();
    // Falls within the grace, so it must cost nothing.
    p->take_damage(int64_t(3));
    EXPECT_EQ(status().health(), full);
    // Steps just past the grace at 60 frames a second. The cast drops a fraction of a frame and
    // the extra one makes up for it: a grace of 1.51 would give 90 + 1 = 91.
    frames(int(Player::REVIVE_GRACE * 60) + 1);
    p->take_damage(int64_t(3));
    // The same hit now costs its full 3, so it was the grace that stopped the earlier one and not
    // some other protection.
    EXPECT_EQ(status().health(), full - 3);
}

}  // namespace
}  // namespace eh::game::testing
