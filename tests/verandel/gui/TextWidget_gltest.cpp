/*
 * Draws a TextWidget into an offscreen canvas with a shared font. It checks how fitToText sizes
 * the rectangle around the text, that the text follows its layer's opacity, and that rotation
 * turns both background and text about the rectangle's centre. It also checks that drawing leaves
 * the transform as it found it. The font helper loads the font once and hands the same object to
 * every test.
 */
#include "test_gl_canvas.h"
#include "verandel/gui/GUIManager.h"
#include "verandel/gui/TextWidget.h"
#include "verandel/gui/WidgetLayer.h"

#include "kit/ofGraphics.h"
#include "kit/ofTrueTypeFont.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
ofTrueTypeFont& font()
{
    // Static, so the font is loaded once per run; ensureWindow runs before that load, on the first
    // call only.
    static ofTrueTypeFont f;
    if (!f.isLoaded()) {
        guitest::ensureWindow();
        f.load("sans-serif", 24);
    }
    return f;
}

// The brightest red channel among the pixels of a rectangle.
int brightestRed(const ofPixels& pixels, const ofRectangle& box)
{
    int best = 0;
    // Rows and columns start at the box's corner cut to integers and stop before its bottom and
    // right edges.
    for (int y = static_cast<int>(box.y); y < box.getBottom(); ++y)
        for (int x = static_cast<int>(box.x); x < box.getRight(); ++x)
            best = std::max(best, static_cast<int>(pixels.getColor(x, y).r));
    return best;
}
} // namespace

TEST(TextWidget, FitToTextKeepsTheCentreAndAddsThePadding)
{
    ASSERT_TRUE(font().isLoaded());
    TextWidget label;
    label.setFont(&font());
    label.setText("99");
    // fitToText takes this point as the centre: with text w wide the rectangle grows to w + 20 and
    // its x becomes 200 − (w + 20) / 2, so w 30 gives width 50 at x 175.
    label.setRect({200, 100, 0, 0});
    label.fitToText();
    const float w = font().stringWidth("99");
    const float h = font().stringHeight("99");
    const ofRectangle r = label.getRect();
    EXPECT_FLOAT_EQ(r.width, w + 20);
    EXPECT_FLOAT_EQ(r.height, h + 20);
    EXPECT_FLOAT_EQ(r.x, 200 - (w + 20) / 2) << "text " << w << " x " << h;
    EXPECT_FLOAT_EQ(r.y, 100 - (h + 20) / 2) << "text " << w << " x " << h;
}

TEST(TextWidget, TextFadesWithTheLayerAndSitsInsideThePaddedRectangle)
{
    GUIManager manager;
    auto layer = manager.createLayer();
    auto label = std::make_shared<TextWidget>();
    layer->addWidget(label);
    label->setFont(&font());
    label->setText("HH");
    label->setTextColor(ofColor(255, 0, 0, 255));
    label->setRect({20, 20, 0, 0});
    label->fitToText();
    const ofRectangle r = label->getRect();
    const ofPixels full = guitest::render(160, 120, [&] { manager.draw(); });
    layer->setAlpha(0.5);
    const ofPixels half = guitest::render(160, 120, [&] { manager.draw(); });
    // Inset 8 px from each edge, which still leaves 2 px of the 10 px padding around the text, so
    // all of its reds fall inside.
    const ofRectangle inner(r.x + 8, r.y + 8, r.width - 16, r.height - 16);
    EXPECT_GE(brightestRed(full, inner), 250);
    // Alpha int(255 x 0.5) = 127 over black.
    EXPECT_NEAR(brightestRed(half, inner), 127, 2);
    EXPECT_EQ(brightestRed(full, ofRectangle(0, 0, 160, r.y)), 0) << "nothing above the rectangle";
}

TEST(TextWidget, RotationTurnsBackgroundAndTextAboutTheCentre)
{
    TextWidget label;
    label.setFont(&font());
    label.setText("HH");
    label.setTextColor(ofColor(255, 0, 0, 0));
    label.setFillColor(ofColor(0, 255, 0, 255));
    // The centre is (80, 80). Unturned, the bar spans x 40 to 120 at y 70 to 90, so (50, 80) lies
    // inside it and must be empty once it stands upright.
    label.setRect({40, 70, 80, 20});
    label.setRotation(90);
    const ofPixels pixels = guitest::render(160, 160, [&] { label.draw(); });
    // Turned by 90 degrees about (80, 80) the bar stands upright: 20 wide, 80 high.
    EXPECT_TRUE(guitest::rgbNear(pixels, 80, 45, ofColor(0, 255, 0), 0));
    EXPECT_TRUE(guitest::rgbNear(pixels, 80, 115, ofColor(0, 255, 0), 0));
    EXPECT_TRUE(guitest::rgbNear(pixels, 50, 80, ofColor(0, 0, 0), 0));
    EXPECT_EQ(brightestRed(pixels, ofRectangle(0, 0, 160, 160)), 0)
        << "a text colour of alpha 0 draws no text";
}

TEST(TextWidget, DrawingLeavesTheMatrixStackAsItWas)
{
    TextWidget label;
    label.setFont(&font());
    label.setText("A");
    label.setRect({10, 10, 40, 40});
    // Checked at rotation 0 and 30, so the rotated drawing path is covered too; a push without its
    // matching pop would show as a changed matrix.
    for (double rotation : {0.0, 30.0}) {
        label.setRotation(rotation);
        ofMatrix4x4 before, after;
        guitest::render(60, 60, [&] {
            before = ofGetCurrentMatrix();
            label.draw();
            after = ofGetCurrentMatrix();
        });
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                EXPECT_FLOAT_EQ(after(i, j), before(i, j)) << "rotation " << rotation;
    }
}
