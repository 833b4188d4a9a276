#include "test_gl_canvas.h"
#include "verandel/gui/GUIManager.h"
#include "verandel/gui/Widget.h"
#include "verandel/gui/WidgetLayer.h"

#include <gtest/gtest.h>

// Fill and border colours compose with the layer's opacity.
TEST(WidgetDrawing, FillTakesTheOpacityOfWidgetAndLayer)
{
    GUIManager manager;
    auto layer = manager.createLayer();
    auto widget = std::make_shared<Widget>();
    layer->addWidget(widget);
    widget->setRect({10, 10, 40, 40});
    widget->setFillColor(ofColor(255, 0, 0, 200));
    layer->setAlpha(0.5);
    widget->setAlpha(0.5);
    const ofPixels pixels = guitest::render(60, 60, [&] { manager.draw(); });
    // int(200 x 0.25) = 50 over black.
    EXPECT_TRUE(guitest::rgbNear(pixels, 30, 30, ofColor(50, 0, 0), 1));
    EXPECT_TRUE(guitest::rgbNear(pixels, 5, 5, ofColor(0, 0, 0), 0));
}

TEST(WidgetDrawing, HiddenOrTransparentLayersDrawNothing)
{
    for (int hide = 0; hide < 2; ++hide) {
        GUIManager manager;
        auto layer = manager.createLayer();
        auto widget = std::make_shared<Widget>();
        layer->addWidget(widget);
        widget->setRect({0, 0, 20, 20});
        widget->setFillColor(ofColor(255, 255, 255, 255));
        if (hide)
            layer->setVisible(false);
        else
            layer->setAlpha(0.0);
        const ofPixels pixels = guitest::render(20, 20, [&] { manager.draw(); });
        EXPECT_TRUE(guitest::rgbNear(pixels, 10, 10, ofColor(0, 0, 0), 0))
            << (hide ? "hidden layer" : "layer at opacity 0");
    }
}

TEST(WidgetDrawing, BorderIsARingAroundTheInsetFill)
{
    Widget w;
    w.setRect({10, 10, 60, 40});
    w.setBorderWidth(6);
    w.setBorderColor(ofColor(0, 0, 255, 255));
    w.setFillColor(ofColor(255, 0, 0, 255));
    const ofPixels pixels = guitest::render(80, 60, [&] { w.draw(); });
    EXPECT_TRUE(guitest::rgbNear(pixels, 12, 30, ofColor(0, 0, 255), 0));
    EXPECT_TRUE(guitest::rgbNear(pixels, 40, 30, ofColor(255, 0, 0), 0));
    EXPECT_TRUE(guitest::rgbNear(pixels, 40, 13, ofColor(0, 0, 255), 0));
}

// On a 100 x 40 box a radius below the width rounds the corners (clamped to half the
// height: a stadium) and a radius of the width draws an ellipse; (8, 8) from the corner
// lies inside the stadium's cap and outside the ellipse.
TEST(WidgetDrawing, CornerRadiusChoosesRoundedRectangleOrEllipse)
{
    guitest::prepareDrawing();
    struct Case
    {
        float radius;
        bool cornerFilled, nearCornerFilled;
    };
    const Case cases[] = {{0, true, true}, {99, false, true}, {100, false, false}};
    for (const Case& c : cases) {
        Widget w;
        w.setRect({0, 0, 100, 40});
        w.setCornerRadius(c.radius);
        w.setFillColor(ofColor(255, 255, 255, 255));
        const ofPixels pixels = guitest::render(100, 40, [&] { w.draw(); });
        const int corner = c.cornerFilled ? 255 : 0;
        const int nearCorner = c.nearCornerFilled ? 255 : 0;
        EXPECT_TRUE(guitest::rgbNear(pixels, 0, 0, ofColor(corner), 30)) << "radius " << c.radius;
        EXPECT_TRUE(guitest::rgbNear(pixels, 8, 8, ofColor(nearCorner), 30)) << "radius " << c.radius;
        EXPECT_TRUE(guitest::rgbNear(pixels, 50, 20, ofColor(255), 0)) << "radius " << c.radius;
    }
}

// The icon is drawn first: a fill inset by the border width leaves it showing as a ring.
TEST(WidgetDrawing, IconShowsAroundAnInsetFill)
{
    guitest::prepareDrawing();
    Widget w;
    w.setIconPath(":/icons/icon-bg-iPad.png");
    w.setRect({0, 0, 60, 60});
    w.setBorderWidth(10);
    w.setFillColor(ofColor(255, 0, 0, 255));
    w.setIconColor(ofColor(0, 255, 0, 255));
    const ofPixels pixels = guitest::render(60, 60, [&] { w.draw(); });
    EXPECT_TRUE(guitest::rgbNear(pixels, 30, 30, ofColor(255, 0, 0), 0));
    // The round toolbar background (dark grey 62) fills its picture: tinted green at the middle
    // of the left edge.
    const ofColor ring = pixels.getColor(5, 30);
    EXPECT_NEAR(ring.g, 62, 3) << "ring pixel " << guitest::describe(ring);
    EXPECT_EQ(ring.r, 0) << "ring pixel " << guitest::describe(ring);
}
