#include "random_generator.h"

#include <gtest/gtest.h>

TEST(RandomGenerator, FollowsTheTargetPlatformsSequence)
{
    // The first values of the target platform's C library after srand(1) and srand(0).
    SeedRandom(1);
    EXPECT_EQ(NextRandom(), 41);
    EXPECT_EQ(NextRandom(), 18467);
    EXPECT_EQ(NextRandom(), 6334);
    SeedRandom(0);
    EXPECT_EQ(NextRandom(), 38);
    EXPECT_EQ(NextRandom(), 7719);
    for (int i = 0; i < 1000; ++i) {
        int32_t value = NextRandom();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 32767);
    }
}
