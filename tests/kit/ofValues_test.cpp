/*
 * Checks small value types and math helpers against hand-worked numbers: ofRectangle's strict
 * inside test, vector rotation, normalizing and scaling, cubic Bézier evaluation, and the seeded
 * random generator's repeatability and ranges.
 */
#include "kit/ofMath.h"
#include "kit/ofRectangle.h"
#include "kit/ofVec2f.h"
#include "kit/ofVec3f.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ofRectangleTest, InsideIsStrict)
{
    const ofRectangle r(100, 100, 50, 20);
    struct Case
    {
        float x, y;
        bool inside;
    };
    // The rectangle spans x 100 to 150 and y 100 to 120. A point on any edge counts as outside, so
    // only interior points pass.
    const std::vector<Case> cases = {
        {125, 110, true},  {100.01f, 100.01f, true}, {100, 110, false}, {150, 110, false},
        {125, 100, false}, {125, 120, false},        {99, 110, false},  {125, 121, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.inside, r.inside(c.x, c.y)) << "(" << c.x << ", " << c.y << ")";
    }
    // A negative size spans the same area from the opposite corner, so (125, 110) is inside.
    EXPECT_TRUE(ofRectangle(150, 120, -50, -20).inside(125, 110)) << "negative size";
    EXPECT_FALSE(ofRectangle(10, 10, 0, 0).inside(10, 10)) << "empty rectangle";
    EXPECT_EQ(ofPoint(125, 110), r.getCenter());
}

TEST(ofVecTest, RotatesCounterClockwiseInDegrees)
{
    const ofVec2f turned = ofVec2f(3, 4).getRotated(90);
    EXPECT_NEAR(-4.0f, turned.x, 1e-5f);
    EXPECT_NEAR(3.0f, turned.y, 1e-5f);
    const ofVec2f sixty = ofVec2f(1, 0).getRotated(60);
    EXPECT_NEAR(0.5f, sixty.x, 1e-6f);
    EXPECT_NEAR(0.8660254f, sixty.y, 1e-6f);
}

TEST(ofVecTest, NormalizingKeepsZeroAndScalesOthers)
{
    // Zero stays zero instead of being divided by its zero length.
    EXPECT_EQ(ofVec2f(0, 0), ofVec2f(0, 0).getNormalized());
    EXPECT_EQ(ofVec2f(0.6f, 0.8f), ofVec2f(3, 4).getNormalized());
    // getScaled sets the length: (3, 4) has length 5, so scaling it to 10 gives (6, 8).
    EXPECT_EQ(ofVec2f(6, 8), ofVec2f(3, 4).getScaled(10));
    EXPECT_FLOAT_EQ(5.0f, ofVec2f(1, 1).distance(ofVec2f(4, 5)));
    // Converting a 3D point to 2D drops z.
    const ofVec2f dropped = ofPoint(1, 2, 3);
    EXPECT_EQ(ofVec2f(1, 2), dropped);
}

TEST(ofMathTest, BezierPointRunsFromStartToEnd)
{
    const ofVec2f a(0, 0), b(0, 1), c(1, 1), d(1, 0);
    EXPECT_EQ(a, ofBezierPoint(a, b, c, d, 0.0f));
    EXPECT_EQ(d, ofBezierPoint(a, b, c, d, 1.0f));
    const ofVec2f middle = ofBezierPoint(a, b, c, d, 0.5f);
    EXPECT_FLOAT_EQ(0.5f, middle.x);
    EXPECT_FLOAT_EQ(0.75f, middle.y) << "(0 + 3 + 3 + 0) / 8";
    // With 0, 0, 0, 2 at t = 0.5, only the last term counts: 2 × 0.5³ = 0.25.
    EXPECT_FLOAT_EQ(0.25f, ofBezierPoint(0.0f, 0.0f, 0.0f, 2.0f, 0.5f));
}

TEST(ofMathTest, RandomRepeatsAfterSeedingAndStaysInRange)
{
    ofSeedRandom(42);
    std::vector<float> first;
    for (int i = 0; i < 100; ++i) {
        first.push_back(ofRandomf());
    }
    // Reseeding with the same value must replay the same 100 draws.
    ofSeedRandom(42);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(first[i], ofRandomf()) << "draw " << i;
    }
    for (int i = 0; i < 1000; ++i) {
        const float f = ofRandomf();
        ASSERT_TRUE(f >= -1.0f && f <= 1.0f) << f;
        const float r = ofRandom(360.0f);
        ASSERT_TRUE(r >= 0.0f && r <= 360.0f) << r;
        // Bounds given high first must still give values between them.
        const float between = ofRandom(5.0f, -5.0f);
        ASSERT_TRUE(between >= -5.0f && between <= 5.0f) << between;
    }
}
