// The glow pass with the program's blur shaders, read back: over a uniform background it
// brightens to the circle mask's colour, and it spreads a dab into its surroundings.
#include "test_paint_gl.h"

#include "kit/ofFbo.h"
#include "kit/ofGraphics.h"
#include "kit/ofShader.h"
#include "verandel/GlowPass.h"

namespace {

using painttest::channel_distance;
using painttest::describe;

// The program's own shaders, from the data folder of the source tree.
const std::string kShaderFolder = VERANDEL_SOURCE_DATA_DIR "/shadersGL3/";
// Every buffer is kSide square, and the dab and sample points below assume 160: one texel is 1/160
// = 0.00625 in texture space.
constexpr int kSide = 160;

class GlowPassTest : public painttest::GlTest
{
protected:
    void SetUp() override
    {
        // ASSERT_TRUE ends SetUp if a shader fails to load, and the message prints the folder it
        // was looked for in.
        ASSERT_TRUE(mBlurX.load(kShaderFolder + "blurX")) << kShaderFolder;
        ASSERT_TRUE(mBlurY.load(kShaderFolder + "blurY")) << kShaderFolder;
        for (ofFbo* fbo : {&mCanvas, &mBlurred, &mResult}) {
            fbo->allocate(kSide, kSide, GL_RGB);
        }
    }

    // Runs one pass over whatever is already drawn in mCanvas, so callers fill mCanvas first; only
    // mResult is read back.
    ofPixels glow(float intensity)
    {
        GlowSettings settings;
        settings.intensity = intensity;
        // Blur offsets of one pixel in normalized coordinates, matching kSide.
        settings.onePixOffsetX = 1.0f / kSide;
        settings.onePixOffsetY = 1.0f / kSide;
        render_glow(mCanvas, mBlurred, mResult, mBlurX, mBlurY, settings);
        ofPixels pixels;
        mResult.readToPixels(pixels);
        return pixels;
    }

    ofShader mBlurX;
    ofShader mBlurY;
    ofFbo mCanvas;
    ofFbo mBlurred;
    ofFbo mResult;
};

TEST_F(GlowPassTest, UniformBackgroundGlowsToTheMaskColour)
{
    const ofColor backgrounds[] = {ofColor(0, 0, 0), ofColor(100, 50, 0), ofColor(60, 90, 120),
                                   ofColor(200, 10, 255)};
    for (const ofColor& background : backgrounds) {
        for (const float intensity : {0.2f, 0.6f, 1.0f, 1.4f, 2.0f}) {
            mCanvas.begin();
            ofClear(background);
            mCanvas.end();
            const ofPixels pixels = glow(intensity);
            // The expected mask takes the intensity squared: 1.4 gives 1.96.
            const ofColor mask = circle_mask_color(background, intensity * intensity);
            // A corner, the centre and the right edge: a uniform canvas must give the same colour
            // at the border as inside.
            for (const auto& [x, y] : {std::pair{0, 0}, std::pair{80, 80}, std::pair{159, 40}}) {
                const ofColor got = pixels.getColor(x, y);
                // Up to 2 per channel of difference is allowed.
                EXPECT_LE(channel_distance(got, ofColor(mask, 255)), 2)
                    << "background " << describe(background) << " glow " << intensity << " at " << x << ", "
                    << y << ": mask " << describe(mask) << ", glow " << describe(got);
            }
        }
    }
}

TEST_F(GlowPassTest, GlowSpreadsADabAndKeepsItsCore)
{
    mCanvas.begin();
    ofClear(0, 0, 0, 255);
    ofSetColor(200, 100, 40);
    // The 8 by 8 dab covers pixels 76 to 83 around (80, 80); (88, 80) lies 5 pixels past its right
    // edge, and (10, 10) is far from it.
    ofDrawRectangle(76, 76, 8, 8);
    mCanvas.end();
    ofSetColor(255);
    const ofPixels pixels = glow(1.0f);
    painttest::save_preview(pixels, "glow_dab");
    // The dab's own red is 200, so the core keeps at least that, while the halo must lie strictly
    // between 10 and 200.
    EXPECT_GE(pixels.getColor(80, 80).r, 200) << "core " << describe(pixels.getColor(80, 80));
    EXPECT_GT(pixels.getColor(88, 80).r, 10) << "halo " << describe(pixels.getColor(88, 80));
    EXPECT_LT(pixels.getColor(88, 80).r, 200) << "halo " << describe(pixels.getColor(88, 80));
    EXPECT_EQ(pixels.getColor(10, 10), ofColor(0, 0, 0)) << "far away";
}

} // namespace
