// The whole painting chain of the program, read back from its scene: a real application object
// set up as at start and driven through its pointer hooks and frames, so smoothing, both folds,
// followers, the brush, the palette, glow and the kaleidoscope are the program's own.
#include "app_driver.h"
#include "test_paint_gl.h"

#include "verandel/BrushPreset.h"
#include "verandel/SymmetryType.h"

#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using painttest::describe;

constexpr int kAllTypes[] = {CIRCLE, KALEIDO_HEXAGON, KALEIDO_SQUARE, HEXAGON, SQUARE};
// A small artwork keeps the software renderer quick; the test window shows it at zoom 0.8.
const bw::Size kArtwork{400, 300};
// A bold brush, so that a few frames leave clear paint: 3 lines of 20 opaque dabs, 10 wide.
const BrushPreset kBold = {3, 20, 1.0f, 10.0f, 0, 0, 1.0f, 0, 3, 255, 255};

// One program for the whole test: set-up costs more than a stroke.
class AppSceneTest : public painttest::GlTest
{
protected:
    void SetUp() override
    {
        mDriver = std::make_unique<AppDriver>();
        mDriver->startArtwork(kArtwork);
    }
    void TearDown() override { mDriver.reset(); }

    ofApp& app() { return mDriver->app(); }

    // A fresh picture with the given symmetry type: a background, even the same one, clears it.
    void startPicture(int type)
    {
        app().setBackgroundColor(app().backgroundColor(), false, false, false);
        app().setSymmetryType(type);
    }

    void useBoldBrush()
    {
        app().setBrushPreset(std::vector<float>(kBold.begin(), kBold.end()), BRUSH_NORMAL);
        app().setBrushType(BRUSH_NORMAL);
    }

    std::unique_ptr<AppDriver> mDriver;
};

// The brightest channel sum within radius pixels of p.
int brightest_near(const ofPixels& pixels, const ofVec2f& p, int radius)
{
    int best = 0;
    for (int y = int(p.y) - radius; y <= int(p.y) + radius; ++y) {
        for (int x = int(p.x) - radius; x <= int(p.x) + radius; ++x) {
            const ofColor c = pixels.getColor(x, y);
            best = std::max(best, c.r + c.g + c.b);
        }
    }
    return best;
}

TEST_F(AppSceneTest, DragLeavesPaintUnderThePointerForEveryType)
{
    for (const int type : kAllTypes) {
        startPicture(type);
        useBoldBrush();
        // Off the centre, inside the single cell of the one-cell types and inside the circle.
        const ofVec2f from(175.0f, 118.0f);
        const ofVec2f to(199.0f, 134.0f);
        mDriver->stroke(30, [&](int f) { return from + (to - from) * (float(f) / 29.0f); });
        const ofPixels scene = mDriver->readScene();
        painttest::save_preview(scene, "app_scene_" + std::to_string(type));
        for (const ofVec2f& p : {from + (to - from) * 0.5f, to}) {
            const ofVec2f s = mDriver->sceneAt(p);
            EXPECT_GT(brightest_near(scene, s, 6), 150)
                << "type " << type << " at scene (" << s.x << ", " << s.y
                << "): " << describe(scene.getColor(int(s.x), int(s.y)));
        }
        EXPECT_LT(brightest_near(scene, {20.0f, 20.0f}, 3), 30) << "type " << type << " corner stays dark";
    }
}

TEST_F(AppSceneTest, EachBrushPaintsAKaleidoscope)
{
    // Each brush with one symmetry type, so every brush and every type paints once.
    // Petals around the window centre at a painter's pace; previews to look at.
    const auto petals = [](int f) {
        const double t = f * 0.08;
        const double r = 88.0 * std::sin(2.0 * t) + 12.0;
        return ofVec2f(float(160.0 + r * std::cos(t)), float(120.0 + r * std::sin(t)));
    };
    static_assert(std::size(kAllTypes) == BRUSH_TYPE_COUNT);
    for (int brush = 0; brush < BRUSH_TYPE_COUNT; ++brush) {
        const int type = kAllTypes[brush];
        startPicture(type);
        app().setBrushType(brush);
        mDriver->stroke(80, petals);
        const ofPixels scene = mDriver->readScene();
        painttest::save_preview(scene, "app_kaleidoscope_" + std::to_string(type) + "_brush_" +
                                           std::to_string(brush));
        int lit = 0;
        for (int y = 0; y < kArtwork.height; y += 2) {
            for (int x = 0; x < kArtwork.width; x += 2) {
                const ofColor c = scene.getColor(x, y);
                lit += c.r + c.g + c.b > 60 ? 1 : 0;
            }
        }
        EXPECT_GT(lit, 200) << "type " << type << " brush " << brush_type_name(brush);
    }
}

TEST_F(AppSceneTest, ANewUserPaintsFromTheThirdPaletteColour)
{
    EXPECT_EQ(app().colorIndex(), 2);
    EXPECT_EQ(app().gradientPosition(), 100.0);

    // In gradient mode the three lines of a short stroke from the third colour take gradient
    // entries 50 to 160: purple through magenta to red. From the first colour they would take
    // entries 200 to 310, the yellow and blue around the end of the gradient.
    startPicture(KALEIDO_HEXAGON);
    useBoldBrush();
    mDriver->stroke(12, [](int f) { return ofVec2f(175.0f + 2.0f * f, 118.0f + f); });
    const ofPixels scene = mDriver->readScene();
    painttest::save_preview(scene, "app_first_stroke_colours");
    int purpleToRed = 0;
    int yellow = 0;
    int blue = 0;
    for (int y = 0; y < kArtwork.height; ++y) {
        for (int x = 0; x < kArtwork.width; ++x) {
            const ofColor c = scene.getColor(x, y);
            purpleToRed += c.r > 100 && c.g < 80 ? 1 : 0;
            yellow += c.g > 150 && c.b < 80 ? 1 : 0;
            blue += c.b > c.r + 110 ? 1 : 0;
        }
    }
    EXPECT_GT(purpleToRed, 200);
    EXPECT_EQ(yellow, 0);
    EXPECT_EQ(blue, 0);
}

} // namespace
