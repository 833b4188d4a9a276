// The application object's canvas allocation in a real OpenGL context.
#include "test_paint_gl.h"

#include "kit/ofGLHeaders.h"
#include "verandel/ofApp.h"

#include <climits>
#include <vector>

namespace {

using AppCanvasTest = painttest::GlTest;

TEST_F(AppCanvasTest, UnusableSizesTakeTheFallbackInsteadOfFailing)
{
    GLint maxTexture = 0;
    // The limit is queried from the current context, so the oversize cases are exactly one texel
    // past what this driver allows.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    struct Case
    {
        bw::Size size;
        bool exact;
        bool allocated;
    };
    // Each case pairs a requested size and an exact flag with the expected result. Zero, negative
    // and too-large dimensions must return false, whichever flag is given.
    const Case cases[] = {
        {{200, 100}, false, true},
        {{10, 10}, true, true},
        {{0, 0}, false, false},
        {{0, 100}, false, false},
        {{100, -3}, true, false},
        {{-1, -1}, false, false},
        {{maxTexture + 1, 100}, false, false},
        {{100, maxTexture + 1}, true, false},
        {{INT_MAX, INT_MAX}, false, false},
    };
    // One application object serves every case, so the failing sizes are tried after a canvas has
    // already been allocated.
    ofApp app;
    for (const Case& c : cases) {
        bool allocated = false;
        // A throw would leave allocated false; EXPECT_NO_THROW reports it separately from a plain
        // false result.
        EXPECT_NO_THROW(allocated = app.allocateCanvas(c.size, c.exact))
            << c.size.width << " x " << c.size.height;
        EXPECT_EQ(allocated, c.allocated) << c.size.width << " x " << c.size.height;
    }
}

TEST_F(AppCanvasTest, BrushAndSymmetryTypesOutOfRangeFallBackToTheDefaults)
{
    struct Case
    {
        int requested;
        int brush;
        int symmetry;
    };
    // The same requested number goes to both setters. For example, 5 is too large for a brush and
    // gives BRUSH_NORMAL, while the symmetry comes out as KALEIDO_HEXAGON.
    const Case cases[] = {
        {0, BRUSH_NORMAL, CIRCLE},
        {2, BRUSH_DASHED, KALEIDO_SQUARE},
        {4, BRUSH_CALLIGRAPHIC, SQUARE},
        {5, BRUSH_NORMAL, KALEIDO_HEXAGON},
        {-1, BRUSH_NORMAL, KALEIDO_HEXAGON},
        {INT_MIN, BRUSH_NORMAL, KALEIDO_HEXAGON},
        {INT_MAX, BRUSH_NORMAL, KALEIDO_HEXAGON},
    };
    ofApp app;
    for (const Case& c : cases) {
        // A different brush and symmetry are set first, so a result that matches the default
        // cannot just be the previous value left in place.
        app.setBrushType(BRUSH_HAIRY);
        app.setBrushType(c.requested);
        EXPECT_EQ(app.brushType(), c.brush) << "brush type requested " << c.requested;
        app.setSymmetryType(HEXAGON);
        app.setSymmetryType(c.requested);
        EXPECT_EQ(app.symmetryType(), c.symmetry) << "symmetry type requested " << c.requested;
    }
}

TEST_F(AppCanvasTest, PaletteOptionsSetTheGradientPosition)
{
    struct Case
    {
        int requested;
        int index;
        double position;
    };
    // Options 5 and 6 are the black and white swatches; anything else unknown selects option 0.
    const Case cases[] = {
        {0, 0, 0.0},  {2, 2, 100.0}, {4, 4, 200.0}, {5, 5, -2.0},
        {6, 6, -1.0}, {7, 0, 0.0},   {-1, 0, 0.0},  {INT_MAX, 0, 0.0},
    };
    ofApp app;
    for (const Case& c : cases) {
        // Option 3 is selected first, so an unknown request is seen to reset the choice to option
        // 0 rather than keep 3.
        app.selectColor(3);
        app.selectColor(c.requested);
        EXPECT_EQ(app.colorIndex(), c.index) << "option requested " << c.requested;
        EXPECT_EQ(app.gradientPosition(), c.position) << "option requested " << c.requested;
    }
}

TEST_F(AppCanvasTest, PaletteTakesColoursAndRebuildsTheGradient)
{
    const std::vector<ofColor> colours = {
        {5, 0, 204}, {153, 0, 204}, {204, 0, 102}, {0, 204, 51}, {0, 102, 204}};
    ofApp app;
    // The second argument is false in every palette call of this test.
    app.setPalette(colours, false);
    const std::vector<ofColor> got = app.paletteColors();
    ASSERT_EQ(got.size(), colours.size());
    for (size_t i = 0; i < colours.size(); ++i) {
        EXPECT_EQ(painttest::describe(got[i]), painttest::describe(colours[i])) << "colour " << i;
    }
    // 79 is halfway between the red values of the first two colours, (5 + 153) / 2, while green
    // and blue are equal in both.
    EXPECT_EQ(app.palette().gradientEntry(25), (RgbInt{79, 0, 204}));

    // An empty list keeps the palette.
    app.setPalette({}, false);
    EXPECT_EQ(painttest::describe(app.paletteColors()[1]), painttest::describe(colours[1]));

    // Each triple is hue, saturation and value on a 0 to 255 scale, and the expected colour is
    // built the same way with full alpha.
    const std::vector<MultipleColorPicker::HSV> triples = {
        {0, 255, 255}, {85, 255, 255}, {170, 255, 255}, {0, 0, 255}, {0, 0, 0}};
    app.setPaletteColors(triples, false);
    const std::vector<ofColor> fromTriples = app.paletteColors();
    ASSERT_EQ(fromTriples.size(), triples.size());
    for (size_t i = 0; i < triples.size(); ++i) {
        const ofColor expected = ofColor::fromHsb(float(triples[i].hue), float(triples[i].saturation),
                                                  float(triples[i].value), 255.0f);
        EXPECT_EQ(painttest::describe(fromTriples[i]), painttest::describe(expected)) << "triple " << i;
    }
}

TEST_F(AppCanvasTest, BackgroundColourSetsTheGlowOnlyWhenItChanges)
{
    struct Case
    {
        ofColor colour;
        bool adjustGlow;
        float glow;
    };
    // Start: black background, glow 1.
    const Case steps[] = {
        {{255, 255, 255}, false, 1.0f},                          // no glow adjustment asked
        {{0, 0, 0}, true, 1.0f},                                 // black glows
        {{100, 50, 0}, true, 0.0f},                              // any other colour starts without glow
        {{0, 0, 0}, false, 0.0f},       {{0, 0, 0}, true, 0.0f}, // an unchanged colour leaves the glow
        {{255, 255, 255}, true, 0.0f},  {{0, 0, 0}, true, 1.0f},
    };
    ofApp app;
    // The steps run against an allocated canvas.
    ASSERT_TRUE(app.allocateCanvas({200, 100}, false));
    for (const Case& c : steps) {
        app.setBackgroundColor(c.colour, true, c.adjustGlow, false);
        EXPECT_EQ(painttest::describe(app.backgroundColor()), painttest::describe(c.colour));
        // The glow is compared for exact equality because it is only ever set to 0 or 1 here.
        EXPECT_EQ(app.glowIntensity(), c.glow)
            << painttest::describe(c.colour) << " adjustGlow " << c.adjustGlow;
    }
}

} // namespace
