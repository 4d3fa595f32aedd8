/*
 * Tests the seeded generator through its integer range, its float range and its unit draw. Each
 * test builds its own generators from fixed seeds, so a failure repeats exactly on the next run.
 * The first tests pin the sequence itself, by replay and against recorded numbers; the later ones
 * check bounds, coverage and evenness over many draws. Draws advance the generator, so the order
 * of calls within a test decides which numbers it sees.
 */
#include "engine/device/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace engine_test {

namespace {

using engine::Random;

// Takes the generator by reference, so the draws advance the caller's object and a second call
// continues where the first stopped.
std::vector<int> Ints(Random& random, int count) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) values.push_back(random.Range(0, 1000));
    return values;
}

TEST(Random, SameSeedReplaysTheSameSequence) {
    Random a(42);
    Random b(42);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(a.Range(-50, 50), b.Range(-50, 50));
        ASSERT_EQ(a.Range(0.0f, 10.0f), b.Range(0.0f, 10.0f));
        ASSERT_EQ(a.Value(), b.Value());
    }
    Random c(43);
    Random d(42);
    EXPECT_NE(Ints(c, 20), Ints(d, 20));
    // d has already drawn 20 numbers, so this shows that seeding again rewinds to the start of the
    // sequence.
    d.Seed(42);
    Random e(42);
    EXPECT_EQ(Ints(d, 20), Ints(e, 20));
}

TEST(Random, SequenceForASeedIsFixed) {
    // Recorded once: the mapping is our own so it must not change between builds or platforms.
    Random ints(1234);
    EXPECT_EQ(Ints(ints, 8), (std::vector<int>{472, 18, 550, 934, 375, 817, 137, 717}));
    Random floats(1234);
    EXPECT_EQ(floats.Value(), 0.94723165f);
    EXPECT_EQ(floats.Value(), 0.0522233285f);
    EXPECT_EQ(floats.Value(), 0.974318326f);
}

TEST(Random, EmptyIntRangeGivesItsLowEnd) {
    Random random(7);
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 2), 5);
    EXPECT_EQ(random.Range(-3, -3), -3);
    // The range from min up to but not including min + 1 holds a single value, so the result is
    // known without knowing the sequence.
    EXPECT_EQ(random.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::min() + 1), std::numeric_limits<int>::min());
}

TEST(Random, IntRangeExcludesItsHighEndAndReachesEveryValue) {
    struct Bounds {
        int lo;
        int hi;
    };
    for (Bounds b : {Bounds{0, 3}, Bounds{-5, -2}, Bounds{-1, 1}, Bounds{10, 11}}) {
        Random random(99);
        // One slot per allowed value: for -5..-2 there are three, and a draw of -5 lands in slot
        // 0, -3 in slot 2.
        std::vector<int> seen(static_cast<size_t>(b.hi - b.lo), 0);
        for (int i = 0; i < 3000; ++i) {
            const int v = random.Range(b.lo, b.hi);
            ASSERT_GE(v, b.lo);
            ASSERT_LT(v, b.hi);
            ++seen[static_cast<size_t>(v - b.lo)];
        }
        for (int count : seen) EXPECT_GT(count, 0) << b.lo << ".." << b.hi;
    }
    // The widest range must not overflow the span computation.
    Random random(5);
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        const int v = random.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        ASSERT_LT(v, std::numeric_limits<int>::max());
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, IntRangeIsEvenlySpread) {
    Random random(2024);
    std::array<int, 10> counts{};
    const int draws = 100'000;
    for (int i = 0; i < draws; ++i) ++counts[static_cast<size_t>(random.Range(0, 10))];
    for (int count : counts) {
        // With 100,000 draws each of the ten values is expected 10,000 times, and the limits come
        // to 9,500 and 10,500, about five standard deviations either way.
        EXPECT_GT(count, draws / 10 * 95 / 100);
        EXPECT_LT(count, draws / 10 * 105 / 100);
    }
}

TEST(Random, FloatRangeStaysInsideTheClosedRange) {
    struct Bounds {
        float lo;
        float hi;
    };
    for (Bounds b : {Bounds{0.1f, 0.7f}, Bounds{-1.0f, 1.0f}, Bounds{1e-7f, 3e-7f}, Bounds{-3.4e38f, 3.4e38f}, Bounds{100.0f, 100.5f}}) {
        Random random(11);
        // Both start at the opposite end, so the first draw replaces or equals them.
        float low = b.hi, high = b.lo;
        for (int i = 0; i < 20'000; ++i) {
            const float v = random.Range(b.lo, b.hi);
            ASSERT_GE(v, b.lo);
            ASSERT_LE(v, b.hi);
            low = std::min(low, v);
            high = std::max(high, v);
        }
        // The draws cover the range rather than bunching at one end.
        const double width = static_cast<double>(b.hi) - static_cast<double>(b.lo);
        // Taken in double because -3.4e38..3.4e38 is 6.8e38 wide, which a float cannot hold.
        EXPECT_LT(static_cast<double>(low) - static_cast<double>(b.lo), width * 0.01);
        EXPECT_LT(static_cast<double>(b.hi) - static_cast<double>(high), width * 0.01);
    }
    Random random(3);
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
    for (int i = 0; i < 1000; ++i) {
        const float v = random.Range(5.0f, 1.0f);  // reversed ends still stay between them
        ASSERT_GE(v, 1.0f);
        ASSERT_LE(v, 5.0f);
    }
}

TEST(Random, ValueIsBetweenZeroAndOne) {
    Random random(8);
    double sum = 0.0;
    const int draws = 100'000;
    for (int i = 0; i < draws; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += static_cast<double>(v);
    }
    EXPECT_NEAR(sum / draws, 0.5, 0.01);
}

}  // namespace

}  // namespace engine_test
