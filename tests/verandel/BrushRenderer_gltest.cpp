// The brush renderer drawn into a frame buffer and read back: the skip flag, the speed
// cross-fade of the two point sets and the turned copies of the latched set.
#include "test_paint_gl.h"

#include "kit/ofFbo.h"
#include "kit/ofGraphics.h"
#include "verandel/BrushRenderer.h"
#include "verandel/GlowPass.h"

namespace {

using painttest::channel_distance;
using painttest::describe;

constexpr int kPaintSide = 200;
const ofColor kBackground(30, 40, 50);

class BrushRendererTest : public painttest::GlTest
{
protected:
    void SetUp() override
    {
        mPalette.setColors(default_palette_colors());
        mCanvas.allocate(kPaintSide, kPaintSide, GL_RGB);
        mCanvas.begin();
        ofClear(kBackground);
        mCanvas.end();
    }

    // One line per set, resting at its point: a Dotted-like dab of 9 pixels, opaque, white.
    BrushFrame restingFrame(float speed) const
    {
        BrushFrame frame;
        frame.values.lineCount = 1;
        frame.values.dabCount = 1;
        frame.values.segmentFraction = 0.0;
        frame.values.opacity = 255;
        frame.values.aspect = 1.0;
        frame.dabSize = 9.0f;
        frame.pointerSpeed = speed;
        frame.speedThreshold = 12.0f;
        frame.paintW = kPaintSide;
        frame.paintH = kPaintSide;
        frame.gradientPosition = WHITE_POSITION;
        return frame;
    }

    ofPixels draw(const BrushFrame& frame)
    {
        mCanvas.begin();
        ofFill();
        ofSetCircleResolution(16);
        draw_brush_dabs(mFollowers, frame, mPalette, mDabs);
        mCanvas.end();
        ofSetColor(255);
        ofPixels pixels;
        mCanvas.readToPixels(pixels);
        return pixels;
    }

    Palette mPalette;
    DabMesh mDabs;
    FollowerLines mFollowers;
    ofFbo mCanvas;
};

// The grey level a white dab of the given opacity leaves over the background's red channel.
int red_after(int opacity)
{
    return kBackground.r + (255 - kBackground.r) * opacity / 255;
}

TEST_F(BrushRendererTest, SkipFlagLeavesTheCanvasUnchanged)
{
    mFollowers.reset(LATCHED_SET, 60.0f, 40.0f);
    mFollowers.reset(FREE_SET, 100.0f, 100.0f);
    for (const float speed : {0.0f, 18.0f, 100.0f}) {
        BrushFrame frame = restingFrame(speed);
        frame.values.skipDabs = 1;
        frame.values.dabCount = 50;
        const ofPixels pixels = draw(frame);
        for (int y = 0; y < kPaintSide; y += 3) {
            for (int x = 0; x < kPaintSide; x += 3) {
                ASSERT_EQ(pixels.getColor(x, y), kBackground)
                    << "speed " << speed << " at " << x << ", " << y;
            }
        }
    }
}

TEST_F(BrushRendererTest, SetsCrossFadeWithSpeedAndTurnedCopiesLandAboutTheCentre)
{
    const ofVec2f latched(60.0f, 40.0f);
    const ofVec2f free(100.0f, 110.0f);
    // (x, y) turned about the centre of the 200 x 200 canvas: (200 - y, x), (y, 200 - x), (200 - x, 200 - y).
    const ofVec2f copies[] = {{160.0f, 60.0f}, {40.0f, 140.0f}, {140.0f, 160.0f}};
    struct Case
    {
        float speed;
        int freeOpacity;
        int latchedOpacity;
    };
    // Threshold 12: only the free set below 12, only the latched set from 24, half and half at 18.
    const Case cases[] = {
        {0.0f, 255, 0}, {12.0f, 255, 0}, {18.0f, 127, 127}, {24.0f, 0, 255}, {100.0f, 0, 255}};
    for (const Case& c : cases) {
        SetUp();
        mFollowers.reset(LATCHED_SET, latched.x, latched.y);
        mFollowers.reset(FREE_SET, free.x, free.y);
        const ofPixels pixels = draw(restingFrame(c.speed));
        painttest::save_preview(pixels, "brush_speed_" + std::to_string(int(c.speed)));
        const auto expect_red = [&](const ofVec2f& p, int opacity, const char* what) {
            const int got = pixels.getColor(int(p.x), int(p.y)).r;
            EXPECT_NEAR(got, red_after(opacity), 2)
                << what << " at speed " << c.speed << ", pixel (" << p.x << ", " << p.y << ") "
                << describe(pixels.getColor(int(p.x), int(p.y)));
        };
        expect_red(free, c.freeOpacity, "free set");
        expect_red(latched, c.latchedOpacity, "latched set");
        for (const ofVec2f& p : copies) {
            expect_red(p, 255, "turned copy");
        }
        // The dab is 9 pixels wide: nothing 8 pixels away from any dab.
        expect_red(latched + ofVec2f(8.0f, 0.0f), 0, "beside the latched dab");
        expect_red({20.0f, 180.0f}, 0, "empty corner");
    }
}

TEST_F(BrushRendererTest, DabsFollowTheCurveOfTheLastFourPositions)
{
    // A line moving right by 20 pixels per frame: the curve from p1 to p2 is straight, and ten
    // dabs cover it evenly.
    mFollowers.reset(LATCHED_SET, 0.0f, 0.0f);
    mFollowers.reset(FREE_SET, 0.0f, 0.0f);
    const float xs[] = {40.0f, 60.0f, 80.0f, 100.0f};
    mFollowers.mFollowerPrev3X[FREE_SET][0] = xs[0];
    mFollowers.mFollowerPrev2X[FREE_SET][0] = xs[1];
    mFollowers.mFollowerPrevX[FREE_SET][0] = xs[2];
    mFollowers.mFollowerX[FREE_SET][0] = xs[3];
    for (float* y : {&mFollowers.mFollowerPrev3Y[FREE_SET][0], &mFollowers.mFollowerPrev2Y[FREE_SET][0],
                     &mFollowers.mFollowerPrevY[FREE_SET][0], &mFollowers.mFollowerY[FREE_SET][0]}) {
        *y = 150.0f;
    }
    BrushFrame frame = restingFrame(0.0f);
    frame.values.dabCount = 10;
    frame.values.segmentFraction = 1.0;
    frame.dabSize = 4.0f;
    const ofPixels pixels = draw(frame);
    for (int x = 60; x < 80; ++x) {
        EXPECT_EQ(pixels.getColor(x, 150).r, 255) << "along the segment at x " << x;
    }
    EXPECT_EQ(pixels.getColor(84, 150).r, kBackground.r) << "past p2";
    EXPECT_EQ(pixels.getColor(55, 150).r, kBackground.r) << "before p1";
}

TEST_F(BrushRendererTest, OpacityTablesOfTheCrossFade)
{
    struct Case
    {
        float speed;
        int freeOpacity, latchedOpacity;
    };
    const Case cases[] = {{0.0f, 20, 0}, {15.0f, 15, 5}, {23.9f, 0, 19}, {30.0f, 0, 20}};
    for (const Case& c : cases) {
        EXPECT_EQ(free_set_opacity(c.speed, 12.0f, 20), c.freeOpacity) << "speed " << c.speed;
        EXPECT_EQ(latched_set_opacity(c.speed, 12.0f, 20), c.latchedOpacity) << "speed " << c.speed;
    }
}

TEST_F(BrushRendererTest, CircleMaskIsOpaqueOutsideAndClearInsideTheDisc)
{
    ofFbo mask;
    mask.allocate(300, 200, GL_RGBA);
    const ofColor maskColor = circle_mask_color(ofColor(100, 50, 0), 1.0f);
    draw_circle_mask(mask, maskColor, 300, 200, 200);
    ofPixels pixels;
    mask.readToPixels(pixels);
    EXPECT_LE(channel_distance(pixels.getColor(5, 5), ofColor(200, 100, 0, 255)), 0)
        << describe(pixels.getColor(5, 5));
    EXPECT_EQ(pixels.getColor(150, 100).a, 0) << "centre";
    EXPECT_EQ(pixels.getColor(150, 2).a, 0) << "inside, near the top: radius 99.5";
    EXPECT_EQ(pixels.getColor(40, 100).a, 255) << "left of the disc";
}

} // namespace
