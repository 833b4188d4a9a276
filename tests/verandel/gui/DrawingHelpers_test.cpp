// The scalar drawing helpers.
#include "verandel/gui/DrawingHelpers.h"

#include "kit/ofMath.h"

#include <gtest/gtest.h>

namespace {

TEST(DrawingHelpers, LerpDoesNotClamp)
{
    struct Case
    {
        double a, b, t, expected;
    };
    // Values of t outside 0 to 1 extrapolate: t 1.5 between 2 and 4 gives 2 + 1.5 × 2 = 5, and t
    // −1 gives 0; reversed ends 4 to 2 at 0.5 give 3.
    const Case cases[] = {{2, 4, 0, 2},   {2, 4, 1, 4},  {2, 4, 0.25, 2.5},
                          {2, 4, 1.5, 5}, {2, 4, -1, 0}, {4, 2, 0.5, 3}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(lerp(c.a, c.b, c.t), c.expected)
            << "lerp(" << c.a << ", " << c.b << ", " << c.t << ")";
}

TEST(DrawingHelpers, DistanceIsEuclidean)
{
    EXPECT_DOUBLE_EQ(distance(1, 2, 4, 6), 5);
    EXPECT_DOUBLE_EQ(distance(4, 6, 1, 2), 5);
    // Differences of 3 and 4 make a 3-4-5 triangle across the origin, so the distance is 5.
    EXPECT_DOUBLE_EQ(distance(-3, 0, 0, -4), 5);
    EXPECT_DOUBLE_EQ(distance(7, 7, 7, 7), 0);
}

TEST(DrawingHelpers, AngleConversions)
{
    EXPECT_DOUBLE_EQ(radToDeg(3.141592653589793), 180);
    EXPECT_DOUBLE_EQ(degToRad(90), 1.5707963267948966);
    // Converting to degrees and back returns the same radians.
    EXPECT_DOUBLE_EQ(degToRad(radToDeg(0.5)), 0.5);
}

TEST(DrawingHelpers, RandomUpToStaysWithinItsRange)
{
    // A fixed seed makes the 2000 draws the same on every run.
    ofSeedRandom(7);
    double smallest = 10;
    double largest = 0;
    for (int i = 0; i < 2000; ++i) {
        const double value = randomUpTo(10);
        ASSERT_GE(value, 0) << "draw " << i;
        ASSERT_LE(value, 10) << "draw " << i;
        smallest = std::min(smallest, value);
        largest = std::max(largest, value);
    }
    // Spread over the whole range, not squeezed into half of it.
    EXPECT_LT(smallest, 0.5);
    EXPECT_GT(largest, 9.5);
}

} // namespace
