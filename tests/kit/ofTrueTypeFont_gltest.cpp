// Text sits on its baseline and its measured box matches the ink.
#include "test_gl_window.h"

#include "kit/ofFileUtils.h"
#include "kit/ofGraphics.h"
#include "kit/ofTrueTypeFont.h"

#include <algorithm>
#include <climits>
#include <filesystem>

namespace {

// Left and top start at INT_MAX and right and bottom at -1, so an image with no ink leaves right
// below 0.
struct Ink
{
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1; // inclusive
};

Ink inkOf(const ofPixels& pixels)
{
    Ink ink;
    for (int y = 0; y < pixels.getHeight(); ++y)
        for (int x = 0; x < pixels.getWidth(); ++x)
            if (pixels.getColor(x, y).r > 128) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

std::string fontPath()
{
    // The program's own font, in the checkout's data folder.
    const std::filesystem::path checkout =
        std::filesystem::path(VERANDEL_TEST_DATA_DIR).parent_path().parent_path().parent_path();
    return (checkout / "data/fonts/Questrial-Regular.ttf").string();
}

} // namespace

TEST(KitFont, TextSitsOnTheBaselineInsideItsBoundingBox)
{
    kittest::ensureWindow();
    // Runs once with a font file and once with a family name, so both ways of loading are
    // measured.
    for (const std::string& source : {fontPath(), std::string("sans-serif")}) {
        SCOPED_TRACE(source);
        ofTrueTypeFont font;
        ASSERT_TRUE(font.load(source, 20, true, true, false, 0.3f, 0));
        const float baseline = 60.0f;
        const ofPixels pixels = kittest::renderToPixels(200, 100, GL_RGB, 0, [&] {
            ofClear(0, 0, 0, 255);
            ofSetColor(255);
            font.drawString("HEH", 10, baseline);
        });
        kittest::savePreview(pixels, "text_baseline");
        const Ink ink = inkOf(pixels);
        ASSERT_GE(ink.right, 0) << "no text drawn";
        // Capitals rest on the baseline: their last row of ink is just above it.
        EXPECT_NEAR(ink.bottom, baseline - 1, 1);
        const ofRectangle box = font.getStringBoundingBox("HEH", 10, baseline);
        EXPECT_NEAR(box.getBottom(), baseline, 1);
        EXPECT_NEAR(box.getLeft(), ink.left, 1);
        // ink.right is inclusive, so the box's right edge lies one past it.
        EXPECT_NEAR(box.getRight(), ink.right + 1, 1);
        EXPECT_NEAR(box.getTop(), ink.top, 1);
        EXPECT_FLOAT_EQ(font.stringWidth("HEH"), box.width);
        EXPECT_FLOAT_EQ(font.stringHeight("HEH"), box.height);
        // 20 points at 96 dpi: capitals about 14 to 20 pixels tall.
        EXPECT_GT(box.height, 12);
        // The 12 to 22 window leaves a margin of 2 around the 14 to 20 range.
        EXPECT_LT(box.height, 22);
    }
}

TEST(KitFont, TextTakesTheCurrentColourAndMatrix)
{
    kittest::ensureWindow();
    ofTrueTypeFont font;
    ASSERT_TRUE(font.load("sans-serif", 30));
    const ofPixels pixels = kittest::renderToPixels(100, 100, GL_RGB, 0, [&] {
        ofClear(0, 0, 0, 255);
        ofSetColor(0, 255, 0);
        ofPushMatrix();
        ofTranslate(50, 0);
        font.drawString("I", 0, 50);
        ofPopMatrix();
    });
    // The text is pure green, so the red-channel box must stay empty with right still at -1.
    const Ink ink = inkOf(ofPixels(pixels)); // red channel: none expected
    EXPECT_LT(ink.right, 0);
    int greenLeft = INT_MAX;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (pixels.getColor(x, y).g > 128)
                greenLeft = std::min(greenLeft, x);
    // The translate of 50 moves the glyph's left edge from near 0 to at least 50. The upper bound
    // of 60 leaves room for the glyph's side bearing.
    EXPECT_GE(greenLeft, 50);
    EXPECT_LT(greenLeft, 60);
}

TEST(KitFont, MissingFontFailsAndMeasuresNothing)
{
    ofTrueTypeFont font;
    // This test makes no window, so a failed load must leave measuring at 0 and drawing with
    // nothing to do.
    EXPECT_FALSE(font.load("/no/such/folder/font.ttf", 12));
    EXPECT_FALSE(font.isLoaded());
    EXPECT_EQ(font.stringWidth("text"), 0.0f);
    font.drawString("text", 0, 0); // does nothing
}
