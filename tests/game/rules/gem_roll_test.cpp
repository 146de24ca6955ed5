// Skill gems are made from the weapon pools; the rolls are checked over many seeded draws.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/random.h"
#include "game/rules/game_data.h"

namespace eh::game {
namespace {

// Seeding before each test makes its draws independent of the tests run earlier, and clearing
// afterwards keeps unused scripted draws from reaching the next one, even when an assertion ends a
// test early.
class GemRoll : public ::testing::Test {
protected:
    void SetUp() override { rng().seed(20261230); }
    void TearDown() override { rng().clear_queue(); }
};

TEST_F(GemRoll, MakeGemNamesTheEffectOrFallsBackToTheId) {
    struct Case {
        const char* kind;
        const char* id;
        const char* name;
    };
    const Case cases[] = {
        {"bow", "split", "分裂箭矢"},
        {"bow", "double_arrow", "双重箭矢"},
        {"club", "throw", "投掷"},
        // Effects are looked up in their own kind's pool only.
        {"club", "split", "split"},
        {"bow", "no_such_effect", "no_such_effect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.id);
        // Kind and id are kept as asked even when the lookup fails; only the name falls back.
        Gem g = make_gem(c.kind, c.id);
        EXPECT_EQ(g.kind, c.kind);
        EXPECT_EQ(g.base_id, c.id);
        EXPECT_EQ(g.name, c.name);
        EXPECT_EQ(g.color, (Color{0.4f, 0.9f, 1.0f}));
    }
}

TEST_F(GemRoll, ADarkOnlyEffectMakesNoGem) {
    // Unlike an unknown id, which still makes a gem named after itself, a known dark-only effect
    // gives the default record.
    Gem g = make_gem("bow", "pierce");
    EXPECT_EQ(g, Gem{});
    EXPECT_TRUE(g.base_id.empty());
}

TEST_F(GemRoll, EachKindRollsEveryEffectButTheDarkOnesEvenly) {
    constexpr int ROLLS = 8000;
    const std::map<std::string, std::set<std::string>> rollable = {
        {"club", {"range", "double", "sweep", "throw"}},
        {"bow", {"double_arrow", "explode", "fast", "split"}},
    };
    for (const auto& [kind, ids] : rollable) {
        // Given a known kind, roll_any_gem must behave just as roll_gem does, so both go through
        // the same checks.
        for (bool through_any : {false, true}) {
            SCOPED_TRACE(kind + (through_any ? " through roll_any_gem" : " through roll_gem"));
            std::map<std::string, int> seen;
            for (int i = 0; i < ROLLS; ++i) {
                Gem g = through_any ? roll_any_gem(kind) : roll_gem(kind);
                ASSERT_EQ(g.kind, kind);
                // Rebuilding the gem from its id checks the name and colour along with the kind.
                ASSERT_EQ(g, make_gem(kind, g.base_id));
                ++seen[g.base_id];
            }
            std::set<std::string> keys;
            for (const auto& [id, n] : seen) {
                keys.insert(id);
                // With four effects the expected share is 0.25; over 8000 rolls the tolerance is
                // about five standard deviations, so only a real bias should trip it.
                EXPECT_NEAR(double(n) / ROLLS, 1.0 / double(ids.size()), 0.025) << id;
            }
            // The loop above sees only ids that came up, so this comparison is what catches an
            // effect that never does.
            EXPECT_EQ(keys, ids);
        }
    }
}

TEST_F(GemRoll, NoKindOrAnUnknownOneGivesEitherKindAboutEqually) {
    constexpr int ROLLS = 6000;
    // "Bow" is here because kinds match by exact case: it counts as unknown.
    for (const char* kind : {"", "spear", "Bow"}) {
        SCOPED_TRACE(std::string("kind '") + kind + "'");
        std::map<std::string, int> kinds;
        for (int i = 0; i < ROLLS; ++i) {
            Gem g = roll_any_gem(kind);
            ASSERT_FALSE(g.base_id.empty());
            ASSERT_NE(g.base_id, "pierce");
            ASSERT_TRUE(find_main_base(g.kind, g.base_id)) << g.kind << " " << g.base_id;
            ++kinds[g.kind];
        }
        EXPECT_EQ(kinds.size(), 2u);
        EXPECT_NEAR(double(kinds["club"]) / ROLLS, 0.5, 0.03);
    }
    // The default argument is the empty kind.
    rng().queue_values({0.2, 0.0});
    // 0.2 is under one half and picks the club, then 0.0 picks the first effect of its pool.
    EXPECT_EQ(roll_any_gem(), make_gem("club", "range"));
}

TEST_F(GemRoll, TheDrawPicksTheKindThenTheEffectInPoolOrder) {
    struct Case {
        std::vector<double> draws;
        const char* kind_asked;
        Gem expected;
    };
    // The effect index is the draw times four, cut to a whole number: 0.7499 gives 2, "fast", and
    // 0.25 gives exactly 1, "double". A known kind takes one draw, an empty one takes two.
    const Case cases[] = {
        // A chance draw under one half is a club.
        {{0.4999, 0.0}, "", make_gem("club", "range")},
        {{0.5, 0.0}, "", make_gem("bow", "double_arrow")},
        // Four bow effects: the last quarter is "split", never the dark-only "pierce" after it.
        {{0.9999}, "bow", make_gem("bow", "split")},
        {{0.7499}, "bow", make_gem("bow", "fast")},
        {{0.25}, "club", make_gem("club", "double")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("kind '") + c.kind_asked + "' draw " + std::to_string(c.draws.back()));
        rng().clear_queue();
        rng().queue_values(c.draws);
        EXPECT_EQ(roll_any_gem(c.kind_asked), c.expected);
        EXPECT_EQ(rng().queued(), 0u);
    }
}

// roll_gem has no fallback to another kind; that belongs to roll_any_gem alone.
TEST_F(GemRoll, AKindWithNoPoolRollsTheEmptyRecord) {
    EXPECT_EQ(roll_gem(""), Gem{});
    EXPECT_EQ(roll_gem("spear"), Gem{});
}

TEST_F(GemRoll, OnlySocketsHoldingAGemAddTheirEffect) {
    MainWeapon w = *make_dark_weapon("chuan_yun");
    // A socket can be empty in two ways, no value or a default gem, and both must be skipped. The
    // weapon's own "pierce" comes first, then the gems in socket order.
    w.sockets = {make_gem("bow", "split"), std::nullopt, Gem{}, make_gem("bow", "fast")};
    EXPECT_EQ(effective_effects(w), (std::vector<std::string>{"pierce", "split", "fast"}));
}

}  // namespace
}  // namespace eh::game
