// A drag through the whole painting chain, read back from the scene: smoothing, both folds,
// followers, dabs into the paint canvas, glow, and the kaleidoscope drawn from it. Paint must
// appear under the pointer for every symmetry type.
#include "test_paint_gl.h"

#include "kit/ofFbo.h"
#include "kit/ofGraphics.h"
#include "kit/ofShader.h"
#include "verandel/BrushRenderer.h"
#include "verandel/GlowPass.h"
#include "verandel/KaleidoModel.h"
#include "verandel/ScenePass.h"
#include "verandel/SymmetryType.h"

#include <cmath>
#include <filesystem>

namespace {

using painttest::describe;

constexpr int kAllTypes[] = {CIRCLE, KALEIDO_HEXAGON, KALEIDO_SQUARE, HEXAGON, SQUARE};
constexpr int kSceneW = 400;
constexpr int kSceneH = 300;
const ofColor kBackground(0, 0, 0);
const std::string kShaderFolder =
    (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "data/shadersGL3/").string();

// The canvas laid out as the program does for a 400 x 300 scene: paint side 1.5 x 300.
struct Canvas
{
    int minSide = std::min(kSceneW, kSceneH);
    int paintSide = int(minSide * 1.5);
    PaintArea placement{paintSide, paintSide, (kSceneW - paintSide) / 2, (kSceneH - paintSide) / 2};
    float paintScale = float(paintSide) / float(minSide);
};

class ScenePassTest : public painttest::GlTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mBlurX.load(kShaderFolder + "blurX"));
        ASSERT_TRUE(mBlurY.load(kShaderFolder + "blurY"));
        for (ofFbo* fbo : {&mPaint, &mGlowA, &mGlowB, &mSector}) {
            fbo->allocate(mCanvas.paintSide, mCanvas.paintSide, GL_RGB);
        }
        mScene.allocate(kSceneW, kSceneH, GL_RGB);
        mMask.allocate(kSceneW, kSceneH, GL_RGBA);
        mPalette.setColors(default_palette_colors());
    }

    // A slow drag in scene pixels, frame by frame as the program paints it; returns the scene.
    ofPixels drag(int type, const ofVec2f& from, const ofVec2f& to, int frames, float glow)
    {
        // A bold brush, so that a few frames leave clear paint: 3 lines of 20 opaque dabs, 10 wide.
        const BrushPreset bold = {3, 20, 1.0f, 10.0f, 0, 0, 1.0f, 0, 3, 255, 255};
        return paint(type, bold, glow, frames,
                     [&](int f) { return from + (to - from) * (float(f) / float(frames - 1)); });
    }

    // Paints with a preset row along path(frame), frame by frame as the program does.
    template <class Path> ofPixels paint(int type, const BrushPreset& row, float glow, int frames, Path path)
    {
        KaleidoModel model(type);
        model.build(mCanvas.minSide, mCanvas.minSide, (kSceneW - mCanvas.minSide) * 0.5f,
                    (kSceneH - mCanvas.minSide) * 0.5f);
        for (ofFbo* fbo : {&mPaint, &mScene}) {
            fbo->begin();
            ofClear(kBackground);
            fbo->end();
        }
        draw_circle_mask(mMask, circle_mask_color(kBackground, glow * glow), kSceneW, kSceneH,
                         mCanvas.minSide);

        ViewAnimation view;
        PointerSmoother pointer;
        StrokeFold fold;
        FollowerLines followers;
        BrushFrame frame;
        frame.values = BrushWorkingValues::fromPreset(row);
        frame.paintW = frame.paintH = mCanvas.paintSide;
        frame.gradientPosition = 100;
        frame.lineColorSpacing = line_color_spacing(true, frame.values.lineCount);
        double phase = 0.0;
        for (int f = 0; f < frames; ++f) {
            const bool pressed = f == 0;
            view.advance(1.0 / 40.0, 1.0, type);
            const ofVec2f p = path(f);
            frame.dabSize = dab_size(frame.values.size, frame.values.sizeWaveAmp, frame.values.sizeWaveFreq,
                                     f + 1, 1.0f, 1.0f);
            phase += 0.5;
            frame.gradientPhase = phase;
            const ofVec2f s = pointer.smooth(p, pressed);
            fold.fold(model, view, int(s.x), int(s.y), pressed);
            for (int set = 0; set < POINT_SET_COUNT; ++set) {
                const float x = fold.mStrokePointX[set] * mCanvas.paintScale;
                const float y = fold.mStrokePointY[set] * mCanvas.paintScale;
                if (pressed) {
                    followers.reset(set, x, y);
                }
                followers.chase(set, x, y, frame.values.lineCount, 2.0, frame.values.span);
            }
            frame.pointerSpeed = pointer.mPointerSpeed;
            mPaint.begin();
            ofFill();
            ofSetCircleResolution(16);
            draw_brush_dabs(followers, frame, mPalette);
            mPaint.end();
            followers.shiftHistory(frame.values.lineCount);

            ofFbo* source = &mPaint;
            if (is_glow_active(true, glow)) {
                GlowSettings settings;
                settings.intensity = glow;
                settings.onePixOffsetX = 1.0f / kSceneW;
                settings.onePixOffsetY = 1.0f / kSceneH;
                render_glow(mPaint, mGlowA, mGlowB, mBlurX, mBlurY, settings);
                source = &mGlowB;
            }
            render_scene(*source, mOverlay, mSector, mScene, model, view.mAng3, view.mAng2, view.mScalee,
                         mCanvas.placement, type == CIRCLE ? &mMask : nullptr);
        }
        ofPixels pixels;
        mScene.readToPixels(pixels);
        return pixels;
    }

    Canvas mCanvas;
    ofShader mBlurX;
    ofShader mBlurY;
    ofFbo mPaint, mGlowA, mGlowB, mSector, mScene, mMask;
    ofTexture mOverlay;
    Palette mPalette;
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

TEST_F(ScenePassTest, DragLeavesPaintUnderThePointerForEveryType)
{
    for (const float glow : {0.0f, 1.0f}) {
        for (const int type : kAllTypes) {
            // Off the centre, inside the single cell of the one-cell types and inside the circle.
            const ofVec2f from(215.0f, 120.0f);
            const ofVec2f to(245.0f, 140.0f);
            const ofPixels scene = drag(type, from, to, 30, glow);
            painttest::save_preview(scene,
                                    "scene_" + std::to_string(type) + "_glow_" + std::to_string(int(glow)));
            for (const ofVec2f& p : {from + (to - from) * 0.5f, to}) {
                EXPECT_GT(brightest_near(scene, p, 6), 150)
                    << "type " << type << " glow " << glow << " at (" << p.x << ", " << p.y
                    << "): " << describe(scene.getColor(int(p.x), int(p.y)));
            }
            EXPECT_LT(brightest_near(scene, {20.0f, 20.0f}, 3), 30)
                << "type " << type << " corner stays dark";
        }
    }
}

TEST_F(ScenePassTest, EveryBrushPaintsAKaleidoscopeOfEveryType)
{
    // Petals around the scene centre at a painter's pace, with glow; previews to look at.
    const auto petals = [](int f) {
        const double t = f * 0.03;
        const double r = 110.0 * std::sin(2.0 * t) + 15.0;
        return ofVec2f(float(kSceneW / 2 + r * std::cos(t)), float(kSceneH / 2 + r * std::sin(t)));
    };
    const BrushPresetTable presets;
    for (const int type : kAllTypes) {
        for (int brush = 0; brush < BRUSH_TYPE_COUNT; ++brush) {
            const ofPixels scene = paint(type, presets.row(brush), 1.0f, 210, petals);
            painttest::save_preview(scene, "kaleidoscope_" + std::to_string(type) + "_brush_" +
                                               std::to_string(brush));
            int lit = 0;
            for (int y = 0; y < kSceneH; y += 2) {
                for (int x = 0; x < kSceneW; x += 2) {
                    const ofColor c = scene.getColor(x, y);
                    lit += c.r + c.g + c.b > 60 ? 1 : 0;
                }
            }
            EXPECT_GT(lit, 200) << "type " << type << " brush " << brush_type_name(brush);
        }
    }
}

} // namespace
