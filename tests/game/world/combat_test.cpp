/*
 * Drives the player's automatic attack through whole frames and checks what comes out of it: melee
 * hits, thrown clubs, arrow volleys, cooldowns, animation and the swing drawing. A typical test
 * writes a weapon and stats into the player's status, places recording targets around the player
 * and steps one frame, in which the attack is both decided and carried out. The status must
 * therefore be set before that step. Results are read from the targets' hits, the damage numbers,
 * the projectiles under the main node and the player's fields. Later tests bring in a real tree, a
 * real enemy and socketed gems.
 */
#include <algorithm>
#include <cmath>

#include "case_names.h"
#include "fixtures/combat_fixture.h"
#include "game/world/club_throw.h"
#include "game/world/enemy.h"
#include "game/world/main_arrow.h"
#include "game/world/player.h"
#include "game/world/tree.h"

namespace eh::game {
// A weapon prints as its kind and effects; internal, as other test files may print weapons too.
[[maybe_unused]] static void PrintTo(const MainWeapon& w, std::ostream* os) {
    *os << w.kind << " [" << test_cases::joined(w.bases, ", ") << "]";
}
}  // namespace eh::game

namespace eh::game::testing {
namespace {

using test_cases::PrintTo;

MainWeapon plain_weapon(std::string kind, std::vector<std::string> bases) {
    MainWeapon w;
    w.kind = std::move(kind);
    // Looks the name up by w.kind, because the parameter has already been moved from.
    w.name = std::string(MAIN_WEAPON_KIND_NAMES[w.kind]);
    w.bases = std::move(bases);
    return w;
}

// The dark bow as the weapon tables make it, affixes aside.
MainWeapon dark_bow_weapon() {
    MainWeapon w = plain_weapon("bow", {"pierce"});
    w.name = "穿云";
    w.dark = true;
    w.color = DARK_WEAPON_COLOR;
    return w;
}

// Offset from the player at an angle in degrees, 0 pointing right and 90 down. For example,
// polar(46, 50) is about {34.7, 36.0}, just outside a 45 degree half sector.
Vec2 polar(float deg, float r) {
    return Vec2::from_angle(deg_to_rad(deg)) * r;
}

// ---------------------------------------------------------------- effective effects

TEST_F(CombatTest, EffectiveEffectsAddSocketedGemsAndPadDarkSockets) {
    start_quiet();
    MainWeapon bow = dark_bow_weapon();
    // Three entries with a gap in the middle: the empty socket must add nothing to the effects,
    // and the gems must follow the bow's own "pierce" in socket order. The status then hands the
    // weapon back with SOCKET_SLOTS entries, so the padding is done on the stored record and not
    // by the caller.
    bow.sockets = {Gem{"bow", "explode", "爆炸箭矢", GEM_COLOR}, std::nullopt,
                   Gem{"bow", "double_arrow", "双重箭矢", GEM_COLOR}};
    set_fields([&](PlayerStatus::Fields& f) { f.equipped_main = bow; });
    EXPECT_EQ(player()->_effective_effects(),
              (std::vector<std::string>{"pierce", "explode", "double_arrow"}));
    EXPECT_EQ(status().equipped_main()->sockets.size(), size_t(SOCKET_SLOTS));
}

struct SumCase {
    const char* name;
    std::optional<MainWeapon> weapon;
    // Pointer to the member to add up, so one test body can cover every numeric effect.
    int64_t WeaponBase::*field;
    int64_t expected;
};

class EffectSums : public CombatTest, public ::testing::WithParamInterface<SumCase> {};

TEST_P(EffectSums, NumericEffectsAddUpInTheWeaponsOwnPool) {
    start_quiet();
    set_fields([&](PlayerStatus::Fields& f) { f.equipped_main = GetParam().weapon; });
    // Each effect is looked up among the bases of the weapon's kind, and repeats count again: two
    // "split" on a bow give 4 + 4 = 8, while "pierce" on a club finds no entry and gives 0.
    // "range" between two "double" adds no extra hit.
    EXPECT_EQ(player()->_sum_effect(GetParam().field), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Weapons, EffectSums,
    ::testing::Values(SumCase{"two_doubles", plain_weapon("club", {"double", "range", "double"}),
                              &WeaponBase::extra_hits, 2},
                      SumCase{"no_kind_reads_the_club_pool", plain_weapon("", {"double"}),
                              &WeaponBase::extra_hits, 1},
                      SumCase{"bow_effect_on_a_club", plain_weapon("club", {"pierce", "split"}),
                              &WeaponBase::pierce_targets, 0},
                      SumCase{"split_twice", plain_weapon("bow", {"split", "split"}), &WeaponBase::split, 8},
                      SumCase{"no_weapon", std::nullopt, &WeaponBase::extra_hits, 0}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// ---------------------------------------------------------------- the decision and melee

TEST_F(CombatTest, NothingInReachMeansNoAttackUntilTheFirstBodyArrives) {
    start_quiet();
    auto* stone = main_node()->make_child<StaticBody>("Stone");  // in reach, but cannot be struck
    stone->set_collision_layer(LAYER_ENEMIES_AND_TREES);
    stone->add_shape(CircleShape{10});
    stone->set_position(player()->position() + Vec2{30, 0});
    StrikeTarget* far = place("enemies", {200, 0});
    frames(30);
    // An idle frame must not start the cooldown. If it did, the body placed below could arrive in
    // the middle of a wait and would not be struck in its first frame.
    EXPECT_EQ(player()->_attack_timer, 0.0);
    EXPECT_EQ(player()->sprite()->animation(), "idle");
    EXPECT_TRUE(damage_hud->numbers.empty());
    EXPECT_TRUE(far->hits.empty());

    StrikeTarget* near = place("enemies", {50, 0});
    frames(1);
    ASSERT_EQ(near->hits.size(), 1u);
    // The timer holds the full cooldown at the end of the striking frame; counting down starts
    // with the next one.
    EXPECT_EQ(player()->_attack_timer, status().attack_cooldown());
    EXPECT_EQ(player()->sprite()->animation(), "attack");
    EXPECT_TRUE(player()->_last_attack_melee);
}

struct SectorCase {
    const char* name;
    Vec2 other;  // the nearest body stands 30 to the right
    // Gives the club the "sweep" effect, which lifts the angle limit so that even a body behind
    // the player is struck.
    bool sweep;
    bool struck;
};

class MeleeSector : public CombatTest, public ::testing::WithParamInterface<SectorCase> {};

TEST_P(MeleeSector, BodiesWithinFortyFiveDegreesOfTheAimAreStruck) {
    const SectorCase& c = GetParam();
    start_quiet();
    set_fields([&](PlayerStatus::Fields& f) {
        f.equipped_main =
            plain_weapon("club", c.sweep ? std::vector<std::string>{"sweep"} : std::vector<std::string>{});
    });
    // Must stay nearer than every other body in the table, the closest of which is 40 away,
    // because the nearest one sets the aim to {1, 0} from which the angles are measured.
    StrikeTarget* nearest = place("enemies", {30, 0});
    StrikeTarget* other = place("trees", c.other);
    frames(1);
    EXPECT_EQ(player()->_last_aim_dir, Vec2(1, 0));
    EXPECT_EQ(nearest->hits.size(), 1u);
    // The edge itself counts: {35, 35} lies at exactly 45 degrees and is struck, while 46 degrees
    // is out without "sweep".
    ASSERT_EQ(other->hits.size(), c.struck ? 1u : 0u);
    if (c.struck) {
        // The push runs from the player to each body rather than along the aim, so {35, 35} is
        // pushed along about {0.71, 0.71}.
        EXPECT_NEAR(other->hits[0].knockback.x, c.other.normalized().x, 1e-6);
        EXPECT_NEAR(other->hits[0].knockback.y, c.other.normalized().y, 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(Angles, MeleeSector,
                         ::testing::Values(SectorCase{"edge_below", {35, 35}, false, true},
                                           SectorCase{"edge_above", {35, -35}, false, true},
                                           SectorCase{"past_edge", polar(46, 50), false, false},
                                           SectorCase{"behind", {-40, 0}, false, false},
                                           SectorCase{"past_edge_sweep", polar(46, 50), true, true},
                                           SectorCase{"behind_sweep", {-40, 0}, true, true}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

struct HitsCase {
    std::vector<std::string> bases;
    // One for the strike itself plus one for each "double"; the other effects in the table leave
    // the count alone.
    size_t hits;
};

void PrintTo(const HitsCase& c, std::ostream* os) {
    *os << "[" << test_cases::joined(c.bases, ", ") << "]: " << c.hits << " hits";
}

class MeleeHits : public CombatTest, public ::testing::WithParamInterface<HitsCase> {};

TEST_P(MeleeHits, EveryTargetTakesOnePlusExtraHitsEachWithItsNumber) {
    start_quiet();
    set_fields([&](PlayerStatus::Fields& f) {
        f.equipped_main = plain_weapon("club", GetParam().bases);
        f.attack_damage = 7;
    });
    StrikeTarget* a = place("enemies", {40, 0});
    // About 42.4 away and on the 45 degree edge of the sector, so the enemy at 40 stays the nearer
    // body and sets the aim.
    StrikeTarget* b = place("trees", {30, 30});
    frames(1);
    for (StrikeTarget* t : {a, b}) {
        // Extra hits arrive as separate full hits, not as one larger one: with two "double" each
        // body records three hits of 7, not one of 21.
        ASSERT_EQ(t->hits.size(), GetParam().hits);
        Vec2 push = (t->position() - player()->position()).normalized();
        for (const Hit& h : t->hits) {
            EXPECT_EQ(h.amount, 7.0);
            EXPECT_NEAR(h.knockback.distance_to(push), 0.0f, 1e-6f);
        }
        // In melee the number appears at the body that was struck, whereas a thrown club puts it
        // at its own position.
        EXPECT_EQ(damage_hud->numbers_at(t->position()), GetParam().hits);
    }
    for (const auto& n : damage_hud->numbers) EXPECT_EQ(n.value, 7);
}

INSTANTIATE_TEST_SUITE_P(Doubles, MeleeHits,
                         ::testing::Values(HitsCase{{}, 1}, HitsCase{{"double"}, 2},
                                           HitsCase{{"double", "double"}, 3},
                                           HitsCase{{"range", "double", "sweep", "double"}, 3}),
                         [](const auto& case_info) {
                             return test_cases::joined(case_info.param.bases, "_", "plain");
                         });

class PlainClub : public CombatTest, public ::testing::WithParamInterface<std::optional<MainWeapon>> {};

// An empty weapon slot must not disable the attack. It has to act as a club without effects: the
// body behind is spared, so there is no sweep, and no projectile appears.
TEST_P(PlainClub, TheEmptyWeaponStrikesLikeTheStartingClub) {
    start_quiet();
    set_fields([&](PlayerStatus::Fields& f) { f.equipped_main = GetParam(); });
    StrikeTarget* ahead = place("enemies", {30, 0});
    StrikeTarget* behind = place("enemies", {-40, 0});
    frames(1);
    EXPECT_EQ(ahead->hits.size(), 1u);
    EXPECT_TRUE(behind->hits.empty());
    EXPECT_TRUE(player()->_last_attack_melee);
    EXPECT_TRUE(children_of_type<MainArrow>().empty());
    EXPECT_TRUE(children_of_type<ClubThrow>().empty());
}

INSTANTIATE_TEST_SUITE_P(Weapons, PlainClub, ::testing::Values(starting_club(), std::nullopt),
                         [](const auto& case_info) {
                             return case_info.param ? "starting_club" : "no_weapon";
                         });

// Both bodies are 40 away and the first one placed wins the aim, which leaves the other directly
// behind the player and outside the sector. Ties go the other way in _ordered_nearest_target,
// where the later member wins.
TEST_F(CombatTest, MeleeAimsAtTheFirstReportedOfTwoEquallyNearBodies) {
    start_quiet();
    StrikeTarget* first = place("enemies", {0, 40});
    StrikeTarget* second = place("enemies", {0, -40});
    frames(1);
    EXPECT_EQ(player()->_last_aim_dir, Vec2(0, 1));
    EXPECT_EQ(first->hits.size(), 1u);
    EXPECT_TRUE(second->hits.empty());
}

struct RangedCase {
    const char* name;
    MainWeapon weapon;
    bool arrow;
};

class RangedNeverMelee : public CombatTest, public ::testing::WithParamInterface<RangedCase> {};

TEST_P(RangedNeverMelee, ThrowingClubsAndBowsIgnoreABodyTouchingThePlayer) {
    start_quiet();
    set_fields([&](PlayerStatus::Fields& f) { f.equipped_main = GetParam().weapon; });
    // Well within the reach of a club strike, so any fallback to melee at close range would show
    // up as a hit here.
    StrikeTarget* touching = place("enemies", {20, 0});
    frames(1);
    EXPECT_TRUE(touching->hits.empty());  // the projectile has not flown yet
    EXPECT_FALSE(player()->_last_attack_melee);
    EXPECT_EQ(player()->_swing_flash, 0.0);
    EXPECT_EQ(children_of_type<MainArrow>().size(), GetParam().arrow ? 1u : 0u);
    // "double" adds melee hits but no second projectile, so the throwing weapon still sends out a
    // single club.
    EXPECT_EQ(children_of_type<ClubThrow>().size(), GetParam().arrow ? 0u : 1u);
    EXPECT_EQ(player()->sprite()->animation(), "attack");
}

INSTANTIATE_TEST_SUITE_P(
    Weapons, RangedNeverMelee,
    ::testing::Values(RangedCase{"throw", plain_weapon("club", {"throw", "double", "sweep"}), false},
                      RangedCase{"bow", plain_weapon("bow", {}), true}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

struct CooldownCase {
    double cooldown;
    // The cooldown times 60 frames per second: 0.4 s gives 24 and 0.1 s gives 6.
    int frames_between;
};

void PrintTo(const CooldownCase& c, std::ostream* os) {
    *os << c.cooldown << " s: every " << c.frames_between << " frames";
}

class Cooldown : public CombatTest, public ::testing::WithParamInterface<CooldownCase> {};

TEST_P(Cooldown, AttacksComeOncePerCooldownOnWholeFrames) {
    start_quiet();
    set_fields([&](PlayerStatus::Fields& f) { f.attack_cooldown = GetParam().cooldown; });
    StrikeTarget* t = place("enemies", {40, 0});
    frames(1);
    ASSERT_EQ(t->hits.size(), 1u);
    // Stops one frame short of the next attack. Together with the single frame below this pins the
    // interval from both sides: rounding in the countdown may make it neither 23 nor 25 frames for
    // 0.4 s.
    frames(GetParam().frames_between - 1);
    EXPECT_EQ(t->hits.size(), 1u);
    frames(1);
    EXPECT_EQ(t->hits.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Timers, Cooldown, ::testing::Values(CooldownCase{0.4, 24}, CooldownCase{0.1, 6}),
                         [](const auto& case_info) {
                             return "every_" + test_cases::number_part(case_info.param.cooldown) + "_s";
                         });

TEST_F(CombatTest, AnAttackLetsARunningAttackAnimationRunOnAndRestartsAFinishedOne) {
    start_quiet();
    set_fields([&](PlayerStatus::Fields& f) { f.attack_cooldown = 0.25; });
    place("enemies", {40, 0});
    frames(1);
    // Changed only after the first strike has started its timer, so that wait still ends after
    // 0.25 s, and the new value applies from the second attack on.
    set_fields([&](PlayerStatus::Fields& f) { f.attack_cooldown = 0.5; });
    frames(15);  // the second attack, while the first animation is half way
    EXPECT_EQ(player()->_attack_timer, 0.5);
    EXPECT_TRUE(player()->sprite()->is_playing());
    // A restart by the second attack would show frame 0 here.
    EXPECT_EQ(player()->sprite()->frame(), 3);
    // 44 frames after the first strike. The second attack came at frame 15 and set 0.5 s, which is
    // 30 frames, so the third is due at frame 45.
    frames(29);  // the animation ended at 0.5 s; the third attack is one frame away
    EXPECT_EQ(player()->sprite()->animation(), "idle");
    frames(1);
    EXPECT_EQ(player()->sprite()->animation(), "attack");
    EXPECT_EQ(player()->sprite()->frame(), 0);
}

// ---------------------------------------------------------------- the swing drawing

TEST_F(CombatTest, TheSwingSweepsClockwiseFromMinusFortyFiveDegrees) {
    start_quiet();
    // Straight to the right, so the aim is 0 degrees and the swing runs from -45 to 45.
    place("enemies", {40, 0});
    frames(1);
    {
        // First frame: no sector yet, every stick at the start angle.
        RecordingCanvas c;
        player()->_draw(c);
        EXPECT_TRUE(c.polygons.empty());
        ASSERT_EQ(c.lines.size(), 6u);
        for (const LineCall& l : c.lines) {
            expect_near_vec(l.a, polar(-45, 8));
            expect_near_vec(l.b, polar(-45, 70));
        }
    }
    frames(3);  // a third of the way
    RecordingCanvas c;
    player()->_draw(c);
    ASSERT_EQ(c.polygons.size(), 1u);
    const auto& sector = c.polygons[0];
    // The centre plus 25 points on the arc, which make 24 equal pieces. Three frames are 0.05 of
    // the swing's 0.15 s, so the arc has opened to 30 of its 90 degrees.
    ASSERT_EQ(sector.size(), 26u);
    EXPECT_EQ(sector[0], Vec2(0, 0));
    for (int i = 0; i <= 24; ++i)
        expect_near_vec(sector[size_t(i) + 1], polar(-45.0f + 30.0f * float(i) / 24.0f, 70));
    EXPECT_EQ(c.polygon_colors[0], Color(0.4f, 0.65f, 1.0f, 0.06f));

    ASSERT_EQ(c.lines.size(), 6u);
    // Five trailing sticks divide the angle covered so far into sixths and grow stronger towards
    // the front: the first stands at -40 degrees with alpha 0.35 / 6, about 0.06, the fifth at -20
    // degrees with about 0.29.
    for (int i = 0; i < 5; ++i) {
        float f = float(i + 1) / 6.0f;
        const LineCall& l = c.lines[size_t(i)];
        expect_near_vec(l.a, polar(-45.0f + 30.0f * f, 8));
        expect_near_vec(l.b, polar(-45.0f + 30.0f * f, 70));
        EXPECT_EQ(l.width, 9.0f);
        EXPECT_EQ(l.color, Color(0.5f, 0.75f, 1.0f, 0.35f * f));
    }
    // The leading stick is drawn last, so it lies over its trail.
    const LineCall& stick = c.lines[5];
    expect_near_vec(stick.a, polar(-15, 8));
    expect_near_vec(stick.b, polar(-15, 70));
    EXPECT_EQ(stick.width, 12.0f);
    EXPECT_EQ(stick.color, Color(0.8f, 0.95f, 1.0f, 0.9f));
    ASSERT_EQ(c.circles.size(), 1u);
    expect_near_vec(c.circles[0].center, polar(-15, 70));
    EXPECT_EQ(c.circles[0].radius, 6.0f);
    EXPECT_EQ(c.circles[0].color, Color(1, 1, 1, 0.9f));

    frames(6);  // 0.15 s after the strike
    RecordingCanvas done;
    player()->_draw(done);
    EXPECT_TRUE(done.empty());
}

TEST_F(CombatTest, AVolleyRightAfterASwingHidesTheSwing) {
    start_quiet();
    place("enemies", {40, 0});
    frames(1);
    set_fields([&](PlayerStatus::Fields& f) { f.equipped_main = plain_weapon("bow", {}); });
    // Lets the bow shoot in the very next frame. Waiting out the club's cooldown would outlast the
    // 0.15 s swing, and nothing would be left to hide.
    player()->_attack_timer = 0;
    frames(1);
    ASSERT_EQ(children_of_type<MainArrow>().size(), 1u);
    // The flash is still running, so the drawing cannot depend on that timer alone; the kind of
    // the last attack has to count as well.
    EXPECT_GT(player()->_swing_flash, 0.0);
    RecordingCanvas c;
    player()->_draw(c);
    EXPECT_TRUE(c.empty());
}

// ---------------------------------------------------------------- the volley

struct VolleyCase {
    const char* name;
    std::vector<std::string> bases;
    Vec2 target;
    // Expected flight directions in degrees, in the order in which the arrows are created.
    std::vector<float> angles;
};

class Volley : public CombatTest, public ::testing::WithParamInterface<VolleyCase> {};

TEST_P(Volley, ArrowsFanOutNineDegreesApartAroundTheAim) {
    const VolleyCase& c = GetParam();
    start_quiet();
    set_fields([&](PlayerStatus::Fields& f) {
        f.equipped_main = plain_weapon("bow", c.bases);
        f.attack_damage = 4;
    });
    place("enemies", c.target);
    frames(1);
    auto arrows = children_of_type<MainArrow>();
    ASSERT_EQ(arrows.size(), c.angles.size());
    for (size_t i = 0; i < arrows.size(); ++i) {
        // With n arrows, arrow i flies at the aim plus (i - (n - 1) / 2) * 9 degrees. Two arrows
        // give -4.5 and 4.5, with none on the aim itself; three aimed down at 90 give 81, 90 and
        // 99.
        EXPECT_NEAR(angle_deg(arrows[i]->flight.direction), c.angles[i], 1e-3);
        EXPECT_NEAR(arrows[i]->flight.direction.length(), 1.0f, 1e-6f);
        // Arrows start on the player and do not move in the frame that fires them; a thrown club
        // starts ten units ahead instead.
        EXPECT_EQ(arrows[i]->position(), player()->position());
        EXPECT_EQ(arrows[i]->damage, 4);
    }
    EXPECT_EQ(player()->_attack_timer, status().attack_cooldown());
}

INSTANTIATE_TEST_SUITE_P(
    Counts, Volley,
    ::testing::Values(VolleyCase{"one", {}, {300, 0}, {0}},
                      VolleyCase{"two", {"double_arrow"}, {300, 0}, {-4.5f, 4.5f}},
                      VolleyCase{"three", {"double_arrow", "fast", "double_arrow"}, {300, 0}, {-9, 0, 9}},
                      VolleyCase{
                          "three_aimed_down", {"double_arrow", "double_arrow"}, {0, 300}, {81, 90, 99}}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

struct PayloadCase {
    const char* name;
    MainWeapon weapon;
    double explode;
    int64_t split;
    int64_t pierce;
};

class VolleyPayload : public CombatTest, public ::testing::WithParamInterface<PayloadCase> {};

TEST_P(VolleyPayload, ArrowsCarryTheWeaponsEffects) {
    const PayloadCase& c = GetParam();
    start_quiet();
    set_fields([&](PlayerStatus::Fields& f) { f.equipped_main = c.weapon; });
    place("enemies", {300, 0});
    frames(1);
    auto arrows = children_of_type<MainArrow>();
    ASSERT_EQ(arrows.size(), 1u);
    // These values are copied onto the arrow when it is fired. The dark bow's single "pierce"
    // gives 2 further targets, and an "explode" gem adds the radius of 100 without changing that.
    EXPECT_EQ(arrows[0]->explode_radius, c.explode);
    EXPECT_EQ(arrows[0]->split_count, c.split);
    EXPECT_EQ(arrows[0]->pierce_left, c.pierce);
}

MainWeapon dark_bow_with_explode_gem() {
    MainWeapon w = dark_bow_weapon();
    // The first socket is left empty on purpose: the gem in the second one must still count.
    w.sockets = {std::nullopt, Gem{"bow", "explode", "爆炸箭矢", GEM_COLOR}};
    return w;
}

INSTANTIATE_TEST_SUITE_P(
    Effects, VolleyPayload,
    ::testing::Values(PayloadCase{"plain", plain_weapon("bow", {}), 0, 0, 0},
                      PayloadCase{"explode", plain_weapon("bow", {"explode"}), 100, 0, 0},
                      PayloadCase{"split_twice", plain_weapon("bow", {"split", "split"}), 0, 8, 0},
                      PayloadCase{"dark", dark_bow_weapon(), 0, 0, 2},
                      PayloadCase{"dark_with_gem", dark_bow_with_explode_gem(), 100, 0, 2}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

struct CombatReachCase {
    const char* name;
    MainWeapon weapon;
    Vec2 enemy;
    std::optional<Vec2> tree;
    std::optional<Vec2> aim;  // none: no attack at all
};

class RangedReach : public CombatTest, public ::testing::WithParamInterface<CombatReachCase> {};

TEST_P(RangedReach, AnyEnemyInRangeBeatsEveryTreeAndTheBoundaryCounts) {
    const CombatReachCase& c = GetParam();
    start_quiet();
    set_fields([&](PlayerStatus::Fields& f) { f.equipped_main = c.weapon; });
    place("enemies", c.enemy);
    if (c.tree) place("trees", *c.tree);
    frames(1);
    // Counts both kinds of projectile, so one test body serves the bow and the throwing club.
    size_t shots = children_of_type<MainArrow>().size() + children_of_type<ClubThrow>().size();
    if (!c.aim) {
        EXPECT_EQ(shots, 0u);
        // A target out of range must leave the timer untouched, so that the shot comes as soon as
        // something enters the range.
        EXPECT_EQ(player()->_attack_timer, 0.0);
        EXPECT_EQ(player()->sprite()->animation(), "idle");
        return;
    }
    ASSERT_EQ(shots, 1u);
    // Enemy and tree stand in different directions, so the aim tells which of them was chosen. An
    // enemy at 700 beats a tree at 60 for the bow, but at 701 it is out of range and the tree is
    // taken. For the throwing club the limit is 400.
    EXPECT_EQ(player()->_last_aim_dir, *c.aim);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, RangedReach,
    ::testing::Values(
        CombatReachCase{"bow_at_700", plain_weapon("bow", {}), {700, 0}, std::nullopt, Vec2{1, 0}},
        CombatReachCase{"bow_at_701", plain_weapon("bow", {}), {701, 0}, std::nullopt, std::nullopt},
        CombatReachCase{
            "bow_prefers_the_far_enemy", plain_weapon("bow", {}), {0, -700}, Vec2{60, 0}, Vec2{0, -1}},
        CombatReachCase{
            "bow_falls_back_to_a_tree", plain_weapon("bow", {}), {701, 0}, Vec2{0, 60}, Vec2{0, 1}},
        CombatReachCase{
            "throw_at_the_tree", plain_weapon("club", {"throw"}), {420, 0}, Vec2{0, 50}, Vec2{0, 1}},
        CombatReachCase{"throw_at_400", plain_weapon("club", {"throw"}), {400, 0}, Vec2{0, 50}, Vec2{1, 0}},
        CombatReachCase{
            "throw_at_401", plain_weapon("club", {"throw"}), {401, 0}, std::nullopt, std::nullopt}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(CombatTest, AThrowLeavesTenUnitsAheadAlongTheAim) {
    start_quiet();
    set_fields([&](PlayerStatus::Fields& f) {
        f.equipped_main = plain_weapon("club", {"throw", "double"});
        f.attack_damage = 3;
    });
    place("enemies", {0, 200});
    frames(1);
    auto clubs = children_of_type<ClubThrow>();
    ASSERT_EQ(clubs.size(), 1u);
    // Exact equality holds because the club does not fly yet in the frame that throws it.
    EXPECT_EQ(clubs[0]->position(), player()->position() + Vec2(0, 10));
    EXPECT_EQ(clubs[0]->flight.direction, Vec2(0, 1));
    EXPECT_EQ(clubs[0]->damage, 3);
    EXPECT_EQ(clubs[0]->flight.range, THROW_RANGE);
}

TEST_F(CombatTest, OrderedNearestTargetTakesTheLaterOfTwoEquallyNearMembers) {
    start_quiet();
    auto* ghost = main_node()->make_child<Node2D>("Ghost");  // a member that cannot take damage
    ghost->add_to_group("enemies");
    // The nearest member by far at 10 units, yet it must be passed over rather than end the search
    // or be returned.
    ghost->set_position(player()->position() + Vec2{10, 0});
    place("enemies", {100, 0});
    StrikeTarget* later = place("enemies", {-100, 0});
    // Called directly, without stepping a frame. Both targets are exactly 100 away, so this checks
    // that the limit is included and that the later member wins the tie; at 99.5 neither is in
    // range and the result is null.
    EXPECT_EQ(player()->_ordered_nearest_target({"enemies", "trees"}, 100), later);
    EXPECT_EQ(player()->_ordered_nearest_target({"enemies", "trees"}, 99.5), nullptr);
}

// ---------------------------------------------------------------- with the real enemy and tree

TEST_F(CombatTest, TheClubFellsANearbyTreeInFiveStrikes) {
    start_quiet();
    auto* tree = main_node()->add(std::make_unique<Tree>());
    tree->set_position(player()->position() + Vec2{40, 0});
    // Strikes fall in frames 1, 25, 49 and 73, one per 24-frame cooldown, so four have landed by
    // now, each taking 1 health.
    frames(1 + 3 * 24);
    EXPECT_EQ(tree->health, TREE_HEALTH - 4);
    frames(24);
    // The fifth strike fells the tree, so the test asks the group and no longer touches the tree
    // pointer.
    EXPECT_TRUE(world.group("trees").empty());
    EXPECT_EQ(damage_hud->numbers.size(), size_t(TREE_HEALTH));
}

TEST_F(CombatTest, AMeleeStrikePushesARealEnemyAway) {
    start_quiet();
    auto enemy = std::make_unique<Enemy>();
    // Set up and placed before it joins the tree; the unique_ptr gives up ownership on the way in,
    // so the checks use the pointer that add returns.
    enemy->setup(1.0, false);
    enemy->set_position(player()->position() + Vec2{0, 40});
    Enemy* e = main_node()->add(std::move(enemy));
    frames(1);
    EXPECT_EQ(e->health, Enemy::BASE_HEALTH - 1);
    EXPECT_GT(e->_knockback.y, 0.0f);
    // The enemy stands straight below the player, so the push has no sideways part.
    EXPECT_EQ(e->_knockback.x, 0.0f);
}

// ---------------------------------------------------------------- socketed gems

// The dark bow with gems set into its sockets through the record, as the socket panel sets them:
// each gem's effect counts as if the bow carried it.
struct SocketedCase {
    const char* name;
    std::vector<Gem> gems;  // offered to the sockets in order
    size_t socketed;        // how many of them the record takes
    // One plus the number of "double_arrow" gems in the sockets, so four of them give 5.
    size_t arrows;          // per volley
    int64_t split;          // child arrows per impact
    int volley_gap;         // frames from one volley to the next
};

class SocketedBow : public CombatTest, public ::testing::WithParamInterface<SocketedCase> {
protected:
    // The dark bow taken in hand from the bag, then each gem found and set into the next socket.
    void hold_dark_bow_with(const std::vector<Gem>& gems) {
        // A failed assertion in here leaves only this helper, not the calling test, so the test
        // checks the held weapon again before it goes on.
        PlayerStatus& s = status();
        ASSERT_TRUE(s.add_main_weapon(*make_dark_weapon("chuan_yun")));
        ASSERT_TRUE(s.equip_main_from_inventory(0));
        int64_t socket = 0;
        for (const Gem& g : gems) {
            ASSERT_TRUE(s.add_gem(g)) << g.base_id;
            // The gem just added is the last in the bag, hence size - 1. The socket index advances
            // only on success, so a refused gem stays in the bag and leaves its socket free for
            // the next one. After four gems the index points past the last socket and a fifth is
            // refused.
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
    // Gems that were not taken must not be lost: of five offered and four socketed, one is still
    // in the bag.
    EXPECT_EQ(status().rune_inventory().size(), c.gems.size() - c.socketed);

    // No enemy in reach: the bow shoots the tree, where no piercing keeps an arrow going.
    StrikeTarget* tree = place("trees", {150, 0});
    frames(1);
    EXPECT_EQ(arrows().size(), c.arrows);

    // The first impact's children, spared the tree they came from.
    int64_t children = 0;
    // Child arrows are told from the volley's own by the body they spare, the tree. The loop stops
    // at the first frame that has any, so later impacts do not add to the count; without "split"
    // it runs its full 30 frames and the count stays 0.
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
        // The timer only falls between volleys, so a rise marks a new one. That is why before is
        // refreshed every frame.
        if (player()->_attack_timer > before) {
            gap = i;
            break;
        }
        before = player()->_attack_timer;
    }
    // The impact loop above runs for a varying number of frames, so gap covers just the rest of a
    // cooldown already under way and is only required to be positive. It brings the test to the
    // frame of a volley, and from there since_last measures one whole interval. The limit of 60
    // frames is well above the longest, 22.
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
    // The reductions add up before they are applied: 0.4 * (1 - 0.1 - 0.5) is 0.16 s, or 9.6
    // frames, which rounds up to 10. Applied one after the other they would leave 0.18 s and 11
    // frames.
    EXPECT_EQ(since_last, c.volley_gap);
}

Gem bow_gem_record(const char* id) {
    return make_gem("bow", id);
}

// The bow's own affix takes a tenth off the 0.4 s interval: 0.36 s, 22 frames. "fast" takes half
// more (0.16 s, 10 frames); a second one would go below the 0.1 s floor (6 frames).
INSTANTIATE_TEST_SUITE_P(
    Gems, SocketedBow,
    ::testing::Values(
        SocketedCase{"no_gem", {}, 0, 1, 0, 22},
        SocketedCase{"double_arrow", {bow_gem_record("double_arrow")}, 1, 2, 0, 22},
        SocketedCase{"four_double_arrows",
                     {bow_gem_record("double_arrow"), bow_gem_record("double_arrow"),
                      bow_gem_record("double_arrow"), bow_gem_record("double_arrow")},
                     4,
                     5,
                     0,
                     22},
        SocketedCase{"split", {bow_gem_record("split")}, 1, 1, 4, 22},
        SocketedCase{"two_splits", {bow_gem_record("split"), bow_gem_record("split")}, 2, 1, 8, 22},
        SocketedCase{"fast", {bow_gem_record("fast")}, 1, 1, 0, 10},
        SocketedCase{"fast_twice_at_the_floor", {bow_gem_record("fast"), bow_gem_record("fast")}, 2, 1, 0, 6},
        // A club gem never goes into the bow and changes nothing; a fifth gem finds no socket.
        SocketedCase{"club_gem_refused", {make_gem("club", "double")}, 0, 1, 0, 22},
        SocketedCase{"fifth_gem_stays_in_the_bag",
                     {bow_gem_record("split"), bow_gem_record("fast"), bow_gem_record("double_arrow"),
                      bow_gem_record("double_arrow"), bow_gem_record("split")},
                     4,
                     3,
                     4,
                     10}),
    test_cases::ByName{});

}  // namespace
}  // namespace eh::game::testing
