/*
 * Checks the seeded random generator and the rounding of halves to even. RandSeed restarts a
 * generator shared by all callers, so each test seeds it before drawing.
 */
#include "platform/random.h"
#include "platform/rounding.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

TEST(RandomGenerator, TheSameSeedGivesTheSameSequence) {
    auto draw = [](std::uint32_t seed) {
        RandSeed(seed);
        std::vector<int> values;
        for (int i = 0; i < 20; ++i)
            values.push_back(Random(1000));
        return values;
    };
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));
}

TEST(RandomGenerator, DrawsCoverTheRangeAndStayInIt) {
    RandSeed(42);
    std::set<int> seen;
    // With 2000 draws, missing one of six values by chance is practically impossible.
    for (int i = 0; i < 2000; ++i) {
        const int value = Random(6);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 6);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 6u);
    // A bound of 1 leaves just 0; zero and negative bounds also give 0.
    EXPECT_EQ(Random(1), 0);
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(Random(-3), 0);
}

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    // 62.5 goes down to 62 but 63.5 up to 64, and -2.5 to -2.
    const std::pair<double, int> cases[] = {
        {62.5, 62},  {63.5, 64},   {0.5, 0},          {1.5, 2},          {2.5, 2},
        {2.4999, 2}, {2.5001, 3},  {99.5, 100},       {-2.5, -2},        {-3.5, -4},
        {-0.4, 0},   {100.0, 100}, {200.0 / 3.0, 67}, {100.0 / 3.0, 33},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(RoundHalfEven(value), expected) << value;
}
