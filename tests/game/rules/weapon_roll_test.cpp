// The weapon rolls are checked for their rules over many draws, not for one seed's output.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/random.h"
#include "game/rules/game_data.h"

namespace eh::game {
namespace {

class WeaponRoll : public ::testing::Test {
protected:
    void SetUp() override { rng().seed(20261230); }
    void TearDown() override { rng().clear_queue(); }
};

int64_t count_of(const std::vector<std::string>& ids, std::string_view id) {
    return std::count(ids.begin(), ids.end(), id);
}

// The affix id a rolled affix came from, by its statistic and operation.
std::string affix_id_of(const Affix& a) {
    for (const auto& [id, def] : AFFIXES())
        if (def.stat == a.stat && def.op == a.op) return id;
    return "";
}

bool within_some_tier(const Affix& a) {
    std::optional<AffixDef> def = find_affix(affix_id_of(a));
    if (!def) return false;
    for (const AffixTier& t : def->tiers)
        if (a.value >= std::min(t.low, t.high) - 1e-9 && a.value <= std::max(t.low, t.high) + 1e-9)
            return true;
    return false;
}

TEST_F(WeaponRoll, OrdinaryWeaponsKeepTheirRulesOverManyRolls) {
    constexpr int ROLLS = 4000;
    for (std::string kind : {"club", "bow"}) {
        SCOPED_TRACE(kind);
        const std::vector<std::string>& stat_pool = MAIN_WEAPON_STAT_POOLS()[kind];
        std::map<std::string, int> effects_seen;
        std::set<std::string> affixes_seen;
        for (int i = 0; i < ROLLS; ++i) {
            MainWeapon w = roll_main_weapon(kind);
            ASSERT_EQ(w.kind, kind);
            ASSERT_EQ(w.name, MAIN_WEAPON_KIND_NAMES[kind]);
            ASSERT_EQ(int64_t(w.bases.size() + w.affixes.size()), MAIN_WEAPON_SLOTS);
            ASSERT_FALSE(w.dark);
            ASSERT_FALSE(w.color);
            ASSERT_TRUE(w.sockets.empty());
            for (const std::string& id : w.bases) {
                std::optional<WeaponBase> b = find_main_base(kind, id);
                ASSERT_TRUE(b) << id;
                ASSERT_FALSE(b->dark_only) << id;
                if (b->no_repeat) {
                    ASSERT_EQ(count_of(w.bases, id), 1) << id;
                }
                ++effects_seen[id];
            }
            for (const Affix& a : w.affixes) {
                std::string id = affix_id_of(a);
                ASSERT_NE(std::find(stat_pool.begin(), stat_pool.end(), id), stat_pool.end()) << a.stat;
                ASSERT_TRUE(within_some_tier(a)) << id << " " << a.value;
                if (a.op == "add") {
                    ASSERT_EQ(a.value, std::round(a.value)) << id;
                }
                affixes_seen.insert(id);
            }
        }
        // Every rollable effect and every affix of the pool comes up.
        for (const WeaponBase& b : MAIN_WEAPON_POOLS()[kind])
            EXPECT_EQ(effects_seen.count(b.id) > 0, !b.dark_only) << b.id;
        EXPECT_EQ(affixes_seen, std::set<std::string>(stat_pool.begin(), stat_pool.end()));
        // An effect is one roll in 44 (club) or 36 (bow) per effect: about a tenth of all rolls.
        int effects = 0;
        for (const auto& [id, n] : effects_seen) effects += n;
        double share = double(effects) / (ROLLS * MAIN_WEAPON_SLOTS);
        double expected = kind == "club" ? 4.0 / 44 : 4.0 / 36;
        EXPECT_NEAR(share, expected, 0.015);
    }
}

TEST_F(WeaponRoll, TheDrawWalksTheCandidatesByWeight) {
    // The candidates in order with where each one's bucket ends, in draws scaled by the total
    // weight: affixes weigh 8 and effects 1. Written out rather than computed from the constants,
    // so a wrong weight moves a draw next to an edge into the neighbouring bucket.
    struct Bucket {
        const char* affix;   // the first roll's affix id, or empty
        const char* effect;  // the first roll's effect id, or empty
        double end;
    };
    struct Kind {
        const char* kind;
        double total;
        std::vector<Bucket> buckets;
    };
    const Kind kinds[] = {
        {"club",
         44,
         {{"atk", "", 8},
          {"hp", "", 16},
          {"range", "", 24},
          {"aspd", "", 32},
          {"spd", "", 40},
          {"", "range", 41},
          {"", "double", 42},
          {"", "sweep", 43},
          {"", "throw", 44}}},
        {"bow",
         36,
         {{"atk", "", 8},
          {"hp", "", 16},
          {"aspd", "", 24},
          {"spd", "", 32},
          {"", "double_arrow", 33},
          {"", "explode", 34},
          {"", "fast", 35},
          {"", "split", 36}}},
    };
    // Just inside each end of every bucket; a draw on an edge itself goes to the bucket it closes.
    constexpr double INSIDE = 1e-6;
    for (const Kind& k : kinds) {
        double start = 0;
        for (const Bucket& b : k.buckets) {
            for (double scaled : {start + INSIDE, b.end - INSIDE}) {
                SCOPED_TRACE(std::string(k.kind) + " draw " + std::to_string(scaled) + " of " +
                             std::to_string(k.total));
                rng().clear_queue();
                // The first roll on the edge; every later draw 0, so the other three rolls are "atk"
                // affixes and the first roll's pick is the weapon's only other entry.
                std::vector<double> draws{scaled / k.total};
                draws.resize(1 + 3 * MAIN_WEAPON_SLOTS, 0.0);
                rng().queue_values(draws);
                MainWeapon w = roll_main_weapon(k.kind);
                ASSERT_EQ(int64_t(w.bases.size() + w.affixes.size()), MAIN_WEAPON_SLOTS);
                if (*b.effect) {
                    EXPECT_EQ(w.bases, std::vector<std::string>{b.effect});
                } else {
                    EXPECT_TRUE(w.bases.empty());
                    ASSERT_FALSE(w.affixes.empty());
                    EXPECT_EQ(affix_id_of(w.affixes.front()), b.affix);
                }
            }
            start = b.end;
        }
    }
    // Once the club has both no-repeat effects the total is 42 and the last candidate is "double".
    rng().clear_queue();
    rng().queue_values({42.5 / 44, 42.5 / 43, 41.5 / 42});
    MainWeapon w = roll_main_weapon("club");
    ASSERT_GE(w.bases.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(w.bases.begin(), w.bases.begin() + 3),
              (std::vector<std::string>{"sweep", "throw", "double"}));
}

TEST_F(WeaponRoll, AStatAffixComesFromAnyTier) {
    std::optional<AffixDef> atk = find_affix("atk");
    ASSERT_TRUE(atk);
    double lowest = 1e9, highest = -1e9;
    for (int i = 0; i < 3000; ++i) {
        Affix a = roll_stat_affix("atk");
        EXPECT_EQ(a.stat, atk->stat);
        EXPECT_EQ(a.name, atk->name);
        lowest = std::min(lowest, a.value);
        highest = std::max(highest, a.value);
    }
    EXPECT_EQ(lowest, atk->tiers[0].low);
    EXPECT_EQ(highest, atk->tiers[2].high);
    // A "mul" affix keeps its real value.
    Affix aspd = roll_stat_affix("aspd");
    EXPECT_EQ(aspd.op, "mul");
    EXPECT_NE(aspd.value, std::round(aspd.value));
    EXPECT_TRUE(roll_stat_affix("no_such_affix").stat.empty());
}

TEST_F(WeaponRoll, DarkWeaponsAreCopiesOfTheTable) {
    std::optional<MainWeapon> w = make_dark_weapon("chuan_yun");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->kind, "bow");
    EXPECT_EQ(w->name, "穿云");
    EXPECT_EQ(w->bases, std::vector<std::string>{"pierce"});
    ASSERT_EQ(w->affixes.size(), 4u);
    EXPECT_EQ(w->affixes[2].stat, "attack_cooldown");
    EXPECT_DOUBLE_EQ(w->affixes[2].value, -0.1);
    EXPECT_TRUE(w->dark);
    ASSERT_TRUE(w->color);
    EXPECT_EQ(*w->color, DARK_WEAPON_COLOR);
    EXPECT_TRUE(w->sockets.empty());
    w->bases.push_back("split");
    w->affixes[0].value = 99;
    EXPECT_EQ(make_dark_weapon("chuan_yun")->bases, std::vector<std::string>{"pierce"});
    EXPECT_EQ(DARK_MAIN_WEAPONS().front().affixes[0].value, 10);
    EXPECT_FALSE(make_dark_weapon("no_such_weapon"));
    EXPECT_FALSE(make_dark_weapon(""));
}

TEST_F(WeaponRoll, BossDropsAreDarkOneTimeInTenElseEitherKind) {
    constexpr int DROPS = 6000;
    int dark = 0, clubs = 0, bows = 0;
    for (int i = 0; i < DROPS; ++i) {
        MainWeapon w = roll_boss_main_weapon();
        if (w.dark) {
            ++dark;
            EXPECT_EQ(w.name, "穿云");
        } else {
            (w.kind == "club" ? clubs : bows) += 1;
            EXPECT_EQ(int64_t(w.bases.size() + w.affixes.size()), MAIN_WEAPON_SLOTS);
        }
    }
    EXPECT_NEAR(double(dark) / DROPS, DARK_DROP_CHANCE, 0.015);
    EXPECT_NEAR(double(clubs) / (clubs + bows), 0.5, 0.03);
    // The chance is tested with randf() < 0.1: a draw just under it gives the dark weapon.
    rng().queue_values({0.0999});
    EXPECT_TRUE(roll_boss_main_weapon().dark);
    rng().queue_values({0.1, 0.25});
    MainWeapon w = roll_boss_main_weapon();
    EXPECT_FALSE(w.dark);
    EXPECT_EQ(w.kind, "club");
}

}  // namespace
}  // namespace eh::game
