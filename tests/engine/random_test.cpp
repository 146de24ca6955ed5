/*
 * Checks what the random source promises its callers: the limits and spread of each kind of draw,
 * repeatability from a seed, and a queue of scripted values that stands in for the generator. A
 * queued value acts as the unit draw u in [0, 1), from which integer, real and shuffle results are
 * computed, so a test can foretell an exact outcome. The statistical checks use fixed seeds, and
 * their tolerances leave wide room around the expected counts.
 */
#include "engine/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace eh {
namespace {

TEST(RandomDraws, IntRangeHitsBothEndsAndNothingOutside) {
    struct Case {
        int64_t a, b;
    };
    // Reversed ends must mean the same range, so {6, 1} has to yield 1 to 6; {3, 3} is a range of
    // one value.
    const Case cases[] = {{1, 6}, {6, 1}, {-3, 3}, {0, 1}, {3, 3}, {-10, -8}};
    Random r(12345);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + ".." + std::to_string(c.b));
        int64_t lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        std::map<int64_t, int> seen;
        const int draws = 20000;
        for (int i = 0; i < draws; ++i) {
            int64_t v = r.randi_range(c.a, c.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            ++seen[v];
        }
        ASSERT_EQ(seen.size(), static_cast<std::size_t>(hi - lo + 1));
        // Loose: catches a skewed end (e.g. a half-weighted last value), not chance wobble.
        double expected = static_cast<double>(draws) / static_cast<double>(seen.size());
        // For {1, 6} the expected count is 20000 / 6, about 3333, give or take 333. A last value
        // of half weight would come up about 1818 times and fail.
        for (auto [value, count] : seen) EXPECT_NEAR(count, expected, expected * 0.1) << value;
    }
}

TEST(RandomDraws, IntRangeCopesWithTheWidestSpan) {
    Random r(1);
    constexpr int64_t MIN = std::numeric_limits<int64_t>::min();
    constexpr int64_t MAX = std::numeric_limits<int64_t>::max();
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        // This span holds 2^64 values, so a plain hi - lo + 1 would wrap to 0 even in unsigned
        // 64-bit arithmetic.
        int64_t v = r.randi_range(MAX, MIN);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
    EXPECT_EQ(r.randi_range(MAX, MAX), MAX);
}

TEST(RandomDraws, UnitDrawStaysBelowOne) {
    Random r(99);
    double lowest = 1.0, highest = 0.0, sum = 0.0;
    const int draws = 200000;
    for (int i = 0; i < draws; ++i) {
        double u = r.randf();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        lowest = std::min(lowest, u);
        highest = std::max(highest, u);
        sum += u;
    }
    EXPECT_LT(lowest, 0.001);
    EXPECT_GT(highest, 0.999);
    // The mean of 200000 uniform draws strays by about 0.0006, so 0.01 only catches a real bias.
    EXPECT_NEAR(sum / draws, 0.5, 0.01);
}

TEST(RandomDraws, RealRangeReachesBothEnds) {
    Random r(7);
    // Between two neighbouring doubles the only results are the ends themselves.
    const double a = 3.0, b = std::nextafter(3.0, 4.0);
    std::set<double> seen;
    for (int i = 0; i < 1000; ++i) {
        double v = r.randf_range(a, b);
        ASSERT_TRUE(v == a || v == b) << v;
        seen.insert(v);
    }
    // Both ends must turn up: a real range includes its top, although the unit draw stays below 1.
    EXPECT_EQ(seen.size(), 2u);

    for (int i = 0; i < 1000; ++i) {
        double v = r.randf_range(5.0, -5.0);  // reversed ends
        ASSERT_GE(v, -5.0);
        ASSERT_LE(v, 5.0);
    }
    EXPECT_EQ(r.randf_range(3.0, 3.0), 3.0);
}

TEST(RandomSeed, SameSeedSameSequence) {
    // Mixes the three kinds of draw, so two generators must also agree on how much state each kind
    // uses up.
    auto sequence = [](Random& r) {
        std::vector<double> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(r.randf());
            out.push_back(r.randf_range(-2.0, 9.0));
            out.push_back(static_cast<double>(r.randi_range(0, 1000)));
        }
        return out;
    };
    Random a(42), b;
    b.seed(42);
    auto first = sequence(a);
    EXPECT_EQ(first, sequence(b));
    a.seed(42);  // reseeding starts over
    EXPECT_EQ(first, sequence(a));
    Random c(43);
    EXPECT_NE(first, sequence(c));
}

TEST(RandomQueue, QueuedValuesDriveEachDrawInOrder) {
    Random r(5);
    r.queue_values({0.25, 0.5, 0.0, 0.999999, 0.5, 0.1499, 0.15, 0.0, 0.999999, 0.75});
    EXPECT_EQ(r.randf(), 0.25);
    EXPECT_EQ(r.randf_range(2.0, 4.0), 3.0);
    // An integer draw is lo + floor(u * count): for 1 to 6, 0.0 gives 1, 0.999999 gives 1 + 5 = 6
    // and 0.5 gives 1 + 3 = 4.
    EXPECT_EQ(r.randi_range(1, 6), 1);
    EXPECT_EQ(r.randi_range(1, 6), 6);
    EXPECT_EQ(r.randi_range(1, 6), 4);
    // A chance of 0.15 is met by 0.1499 and missed by 0.15.
    EXPECT_TRUE(r.randf() < 0.15);
    EXPECT_FALSE(r.randf() < 0.15);
    // A range of one value still uses up a queued value; otherwise the draws after it would be off
    // by one.
    EXPECT_EQ(r.randi_range(3, 3), 3);
    EXPECT_EQ(r.randi_range(6, 1), 6);  // swapped ends: u near 1 still lands on the top
    EXPECT_EQ(r.randf_range(10.0, 20.0), 17.5);
    EXPECT_EQ(r.queued(), 0u);
}

TEST(RandomQueue, QueueDoesNotDisturbTheGenerator) {
    Random scripted(11), plain(11);
    scripted.queue_values({0.3, 0.6});
    scripted.randf();
    scripted.randi_range(0, 9);
    // Equality from the first draw on shows that the two queued draws did not advance the
    // generator.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(scripted.randf(), plain.randf());
}

TEST(RandomQueue, OutOfRangeValuesAreClampedAndClearEmpties) {
    Random r(3);
    r.queue_values({1.0, -0.5, std::nan(""), 1.0});
    EXPECT_LT(r.randf(), 1.0);
    EXPECT_EQ(r.randf(), 0.0);
    // NaN counts as the bottom of the range, and 1.0 is held just below 1, so it lands on 5 and
    // not on 6.
    EXPECT_EQ(r.randi_range(-5, 5), -5);
    EXPECT_EQ(r.randi_range(-5, 5), 5);

    r.queue_values({0.5, 0.5});
    r.queue_values({0.0});  // appended
    EXPECT_EQ(r.queued(), 3u);
    r.clear_queue();
    EXPECT_EQ(r.queued(), 0u);
    Random fresh(3);
    r.seed(3);
    EXPECT_EQ(r.randf(), fresh.randf());  // back on the generator
}

TEST(RandomShuffle, PermutesAndCanBeScripted) {
    Random r(8);
    std::vector<int> items{1, 2, 3, 4, 5, 6, 7, 8};
    r.shuffle(items);
    std::vector<int> sorted = items;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));

    std::set<std::vector<int>> orders;
    for (int i = 0; i < 600; ++i) {
        std::vector<int> three{1, 2, 3};
        r.shuffle(three);
        orders.insert(three);
    }
    EXPECT_EQ(orders.size(), 6u);

    // Two swaps: the last element with index 0, then the middle one with itself.
    std::vector<int> three{1, 2, 3};
    // Shuffling n elements takes n - 1 draws: 0.0 swaps 3 with 1, giving {3, 2, 1}, and 0.99 picks
    // index 1 for index 1.
    r.queue_values({0.0, 0.99});
    r.shuffle(three);
    EXPECT_EQ(three, (std::vector<int>{3, 2, 1}));

    std::vector<int> empty;
    r.shuffle(empty);  // no draw, no crash
    EXPECT_TRUE(empty.empty());
}

TEST(RandomShared, OneInstance) {
    EXPECT_EQ(&rng(), &rng());
    double u = rng().randf();
    EXPECT_GE(u, 0.0);
    EXPECT_LT(u, 1.0);
}

}  // namespace
}  // namespace eh
