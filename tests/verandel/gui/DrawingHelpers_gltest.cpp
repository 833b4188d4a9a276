// The smooth discs and textured quads, drawn into a frame buffer and read back.
#include "verandel/gui/DrawingHelpers.h"

#include "common/qt/image_loading.h"
#include "test_gl_canvas.h"

#include "kit/ofGraphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The stamp's disc fills its box less a margin of 8/512 of the box on every side.
constexpr double kStampDiscFraction = 1.0 - 16.0 / 512.0;

// Fixture for the tests that draw: each test gets a window plus the stamp image and unit quad the
// helpers draw with, loaded or built only while still empty, so later tests reuse them.
class DrawingHelpersGL : public ::testing::Test
{
protected:
    void SetUp() override
    {
        guitest::ensureWindow();
        // What the application's set-up does before anything is drawn.
        if (!smoothStampImage().isAllocated())
            load_image(":/images/circle.png", smoothStampImage());
        // The unit square from (0, 0) to (1, 1) with texture coordinates equal to its corners, as
        // two triangles sharing the 0 to 2 diagonal; building it only while the mesh is empty
        // keeps a second test from appending a second copy.
        ofMesh& mesh = unitQuad().getMesh();
        if (mesh.getNumVertices() == 0) {
            for (const ofVec3f corner :
                 {ofVec3f(0, 0, 0), ofVec3f(1, 0, 0), ofVec3f(1, 1, 0), ofVec3f(0, 1, 0)}) {
                mesh.addVertex(corner);
                mesh.addTexCoord(ofVec2f(corner.x, corner.y));
            }
            mesh.addTriangle(0, 1, 2);
            mesh.addTriangle(2, 3, 0);
        }
        // kStampDiscFraction is worked out for a 512-pixel stamp, so the test stops if the loaded
        // image has another width.
        ASSERT_EQ(smoothStampImage().getWidth(), 512);
    }
};

// Coverage 0 to 1 of a white drawing on black.
double coverage(const ofPixels& pixels, int x, int y)
{
    // Only red is read, since white on black has equal channels; 255 gives 1.
    return pixels.getColor(x, y).r / 255.0;
}

// A white disc of the diameter, centred on a pixel corner, checked against the
// ideal disc: full inside, empty outside (a pixel of rim either way), the
// area of a circle, and the same after mirroring and turning by 90 degrees.
void check_round_disc(float diameter, int canvas)
{
    // An even canvas puts the centre on a pixel corner: canvas 16 gives 8, between pixels 7 and 8.
    const int centre = canvas / 2;
    const ofPixels drawn = guitest::render(canvas, canvas, [&] {
        ofSetColor(255);
        drawSmoothCircle(static_cast<float>(centre), static_cast<float>(centre), diameter / 2);
    });
    const std::string name = "smooth_disc_" + std::to_string(static_cast<int>(diameter));
    guitest::savePreview(drawn, name);

    // The drawn disc is smaller than the asked diameter by the stamp's margin: diameter 6 gives
    // radius 3 × (1 − 16/512) ≈ 2.906.
    const double radius = diameter / 2 * kStampDiscFraction;
    double area = 0;
    int holes = 0, spills = 0, asymmetries = 0;
    std::ostringstream firstFaults;
    for (int y = 0; y < canvas; ++y) {
        for (int x = 0; x < canvas; ++x) {
            const double c = coverage(drawn, x, y);
            area += c;
            // Measured from the pixel's centre, hence the 0.5 offsets.
            const double d = std::hypot(x + 0.5 - centre, y + 0.5 - centre);
            // One pixel of slack either side of the rim lets antialiased edge pixels take any
            // value.
            const bool hole = d < radius - 1 && c < 0.9;
            const bool spill = d > radius + 1 && c > 0.1;
            // Mirrored about the vertical line through the centre, then turned by swapping x and
            // y; with the centre on a pixel corner, pixel x mirrors to canvas − 1 − x.
            const double mirrored = coverage(drawn, canvas - 1 - x, y);
            const double turned = coverage(drawn, y, x);
            const bool asymmetric = std::abs(c - mirrored) > 0.1 || std::abs(c - turned) > 0.1;
            holes += hole;
            spills += spill;
            asymmetries += asymmetric;
            // The counts grow before this check, so only the first five faults are described and
            // the message stays short.
            if ((hole || spill || asymmetric) && holes + spills + asymmetries <= 5)
                firstFaults << " (" << x << ", " << y << ") at distance " << d << " covers " << c << ";";
        }
    }
    const double expectedArea = M_PI * radius * radius;
    EXPECT_EQ(holes, 0) << diameter
                        << " px disc: pixels well inside that are not covered:" << firstFaults.str();
    EXPECT_EQ(spills, 0) << diameter
                         << " px disc: pixels well outside that are covered:" << firstFaults.str();
    EXPECT_EQ(asymmetries, 0) << diameter << " px disc: not symmetric:" << firstFaults.str();
    // The summed coverage must match πr² within 1 % or 1.5 pixels, whichever is larger; the floor
    // matters for small discs, as radius 2.906 gives an area of about 26.5, where 1 % is only
    // 0.27.
    EXPECT_NEAR(area, expectedArea, std::max(1.5, expectedArea * 0.01))
        << diameter << " px disc of radius " << radius << ", see " << name << ".png";
}

TEST_F(DrawingHelpersGL, SmoothDiscIsRoundWhenSmallAndWhenLarge)
{
    // Each disc has room around its rim: 6 px on 16 and 600 px on 640, leaving 20 px either side.
    check_round_disc(6, 16);
    check_round_disc(600, 640);
}

TEST_F(DrawingHelpersGL, StampCacheKeysByWidth)
{
    const std::map<int, ofImage>& cache = smoothStampCache();

    // Width and height of 0.5, below one pixel.
    drawSmoothEllipse(10, 10, 0.5f, 0.5f);
    ASSERT_EQ(cache.count(1), 1u) << "a width below 1 uses the entry of width 1";
    EXPECT_EQ(cache.at(1).getWidth(), 1);

    // An odd width no other test draws, so the first request here makes the entry.
    ASSERT_EQ(cache.count(23), 0u);
    // Centred at (50, 50), 23 wide and 11 high, so this call makes the entry of width 23.
    drawSmoothEllipse(50, 50, 23, 11);
    ASSERT_EQ(cache.count(23), 1u);
    const ofPixels tall = guitest::render(60, 60, [] {
        ofSetColor(255);
        drawSmoothEllipse(30, 30, 23, 41);
    });
    EXPECT_EQ(cache.at(23).getHeight(), 11) << "the 23 x 11 entry serves the 23 x 41 ellipse";
    // Centre 30 with height 41 puts the top edge at y 9.5, so row 12 lies inside and row 8 above;
    // the right edge is at 30 + 11.5 = 41.5, so x 43 lies beyond it.
    EXPECT_GT(coverage(tall, 30, 12), 0.9) << "stretched to the full height";
    EXPECT_LT(coverage(tall, 30, 8), 0.1);
    EXPECT_LT(coverage(tall, 43, 30), 0.1);

    const std::size_t entries = cache.size();
    // A circle of radius 300 is 600 wide and the box is 512 wide, both at least the stamp's 512
    // pixels.
    drawSmoothCircle(300, 300, 300);
    drawSmoothEllipse(ofRectangle(0, 0, 512, 700));
    EXPECT_EQ(cache.size(), entries) << "discs as large as the stamp draw the stamp itself";
}

TEST_F(DrawingHelpersGL, EllipseFormsAgree)
{
    // Renders one ellipse call in white on a 60 x 40 canvas, so the forms can be compared pixel
    // for pixel.
    const auto draw = [](const std::function<void()>& ellipse) {
        return guitest::render(60, 40, [&] {
            ofSetColor(255);
            ellipse();
        });
    };
    const ofPixels byCentre = draw([] { drawSmoothEllipse(30, 20, 40, 24); });
    const ofPixels byPoint = draw([] { drawSmoothEllipse(ofPoint(30, 20), 40, 24); });
    // A 40 x 24 box at (10, 8) has its centre at (30, 20), the same ellipse as the centre forms.
    const ofPixels byBox = draw([] { drawSmoothEllipse(ofRectangle(10, 8, 40, 24)); });
    // Radius 12 must equal an ellipse 24 wide and 24 high.
    const ofPixels circle = draw([] { drawSmoothCircle(ofPoint(30, 20), 12); });
    const ofPixels circleByEllipse = draw([] { drawSmoothEllipse(30, 20, 24, 24); });
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 60; ++x) {
            ASSERT_EQ(byPoint.getColor(x, y), byCentre.getColor(x, y)) << "point form at " << x << ", " << y;
            ASSERT_EQ(byBox.getColor(x, y), byCentre.getColor(x, y)) << "box form at " << x << ", " << y;
            ASSERT_EQ(circle.getColor(x, y), circleByEllipse.getColor(x, y))
                << "circle at " << x << ", " << y;
        }
    }
    // The left end lies at x 30 − 20 = 10, so pixel 11 is inside; the top lies at y 20 − 12 = 8,
    // so row 7 is above.
    EXPECT_GT(coverage(byCentre, 11, 20), 0.5) << "left end of the ellipse";
    EXPECT_LT(coverage(byCentre, 30, 7), 0.1) << "above the ellipse";
}

TEST_F(DrawingHelpersGL, TexturedQuadTurnsAboutItsCornerAndTakesTheColour)
{
    // 40 x 20: left half red, right half blue.
    ofPixels halves;
    halves.allocate(40, 20, OF_IMAGE_COLOR_ALPHA);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            halves.setColor(x, y, x < 20 ? ofColor(255, 0, 0) : ofColor(0, 0, 255));
    ofImage image;
    image.setFromPixels(halves);

    const ofPixels turned = guitest::render(100, 100, [&] {
        ofSetColor(255);
        // The quad is 40 x 20 with its corner at (50, 20), turned 90 degrees about that corner:
        // its x runs down from y 20 to 60 and its y runs left from x 50 to 30.
        drawTexturedQuad(image, 50, 20, 40, 20, 90);
    });
    guitest::savePreview(turned, "textured_quad_turned");
    // Turned by 90 degrees, +x points down: red from y 20 to 40, blue to 60, left of x 50.
    EXPECT_TRUE(guitest::rgbNear(turned, 40, 30, ofColor(255, 0, 0), 2));
    EXPECT_TRUE(guitest::rgbNear(turned, 40, 50, ofColor(0, 0, 255), 2));
    EXPECT_TRUE(guitest::rgbNear(turned, 60, 30, ofColor(0, 0, 0), 2))
        << "nothing where the unturned quad lies";

    const ofPixels tinted = guitest::render(100, 100, [&] {
        ofSetColor(255, 255, 255, 128);
        // A white tint at alpha 128 over black halves each colour, so 255 reads about 128; this
        // call passes the texture itself rather than the image.
        drawTexturedQuad(image.getTexture(), 10, 10, 40, 20, 0);
    });
    EXPECT_TRUE(guitest::rgbNear(tinted, 15, 20, ofColor(128, 0, 0), 3));
    EXPECT_TRUE(guitest::rgbNear(tinted, 45, 20, ofColor(0, 0, 128), 3));
    EXPECT_FALSE(ofGetUsingNormalizedTexCoords()) << "pixel texture coordinates again afterwards";
}

TEST_F(DrawingHelpersGL, TextureWithoutPictureDrawsNothing)
{
    const ofPixels drawn = guitest::render(40, 40, [] {
        ofSetColor(255);
        // An unallocated texture and an empty image; the check below allows no tolerance at all,
        // so not even a faint edge may show.
        drawTexturedQuad(ofTexture(), 5, 5, 30, 30, 0);
        drawTexturedQuad(ofImage(), 5, 5, 30, 30, 0);
    });
    EXPECT_TRUE(guitest::rgbNear(drawn, 20, 20, ofColor(0, 0, 0), 0));
}

TEST_F(DrawingHelpersGL, StampImageCacheAndQuadFollowANewWindow)
{
    // Discs of 6 and 30 pixels: the cache's shrunk stamps; of 600: the stamp itself.
    const auto discs = [] {
        return guitest::render(640, 640, [] {
            ofSetColor(255);
            drawSmoothCircle(10, 10, 3);
            drawSmoothCircle(60, 60, 15);
            drawSmoothCircle(320, 340, 300);
        });
    };
    discs();
    guitest::reopenWindow();
    // The new window's first textures take the numbers of the old window's stamps.
    ofPixels blue;
    blue.allocate(2, 2, OF_IMAGE_COLOR);
    blue.setColor(ofColor(0, 0, 255));
    // Coverage reads red, which is 0 in this blue, so a stamp still drawing through one of the old
    // numbers would land on these textures and fail the white-disc checks below.
    std::vector<ofTexture> own(8);
    for (ofTexture& texture : own)
        texture.allocate(blue);

    const ofPixels drawn = discs();
    guitest::savePreview(drawn, "smooth_discs_in_a_new_window");
    for (const auto& [x, y] : {std::pair{10, 10}, {60, 60}, {320, 340}})
        EXPECT_GT(coverage(drawn, x, y), 0.95) << "disc centred at (" << x << ", " << y << ")";
    // Far from all three discs, so this corner must stay dark.
    EXPECT_LT(coverage(drawn, 2, 630), 0.05);
    const ofPixels ownDrawn = guitest::render(4, 4, [&] {
        ofSetColor(255);
        own.front().draw(0, 0, 4, 4);
    });
    // The test's own first texture must still draw its blue and not be overwritten by a stamp.
    EXPECT_TRUE(guitest::rgbNear(ownDrawn, 2, 2, ofColor(0, 0, 255), 0));
}

} // namespace
