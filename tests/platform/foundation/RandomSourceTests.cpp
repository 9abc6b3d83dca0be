/*
 * Checks that RandomSource repeats its sequence for a given seed, that reseeding restarts the
 * sequence, and that uniform and nextBool draws fall where expected.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/RandomSource.h"

namespace {

TEST(RandomSourceTest, ASeedRepeatsItsNumbersAndDrawsStayInTheirClosedRange) {
    foundation::RandomSource a(42), b(42), other(43);
    std::vector<std::uint64_t> first, second;
    for (int i = 0; i < 5; ++i) {
        first.push_back(a.next());
        second.push_back(b.next());
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first.front(), other.next());
    // SplitMix64's published first output for seed 0.
    EXPECT_EQ(foundation::RandomSource(0).next(), 0xe220a8397b1dcdafULL);

    // With the seed fixed, these 2000 draws are the same on every run. Both ends of [383, 393]
    // must be reached within 0.1, and heads must land within 100 of the expected 1000.
    int heads = 0;
    double lowest = 1e9, highest = -1e9;
    for (int i = 0; i < 2000; ++i) {
        const double x = a.uniform(383, 393);
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
        heads += a.nextBool() ? 1 : 0;
    }
    EXPECT_GE(lowest, 383);
    EXPECT_LE(highest, 393);
    EXPECT_LT(lowest, 383.1);
    EXPECT_GT(highest, 392.9);
    EXPECT_GT(heads, 900);
    EXPECT_LT(heads, 1100);
    // A zero-width range and a reversed range (5, 4) both return the first bound.
    EXPECT_EQ(a.uniform(5, 5), 5);
    EXPECT_EQ(a.uniform(5, 4), 5);

    // Reseeding after many draws must restart exactly where a fresh RandomSource(42) begins.
    a.seed(42);
    EXPECT_EQ(a.next(), first.front());
}

} // namespace
