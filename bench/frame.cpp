// Frame cost of painting at 1300 x 900 with glow on: a scripted drag through stroke integration,
// brush, glow, scene and the draw to the window, for each symmetry type, against the cost of
// one plain full-canvas texture copy measured in the same run. Prints a table; asserts nothing.
#include "kit/ofAppRunner.h"
#include "kit/ofFbo.h"
#include "kit/ofGraphics.h"
#include "kit/ofShader.h"
#include "verandel/BrushRenderer.h"
#include "verandel/GlowPass.h"
#include "verandel/KaleidoModel.h"
#include "verandel/ScenePass.h"
#include "verandel/SymmetryType.h"

#include <QApplication>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kSceneW = 1300;
constexpr int kSceneH = 900;
constexpr int kWarmUpFrames = 20;
constexpr int kMeasuredFrames = 200;
constexpr int kTypes[] = {CIRCLE, KALEIDO_HEXAGON, KALEIDO_SQUARE, HEXAGON, SQUARE};
const char* const kTypeNames[] = {"CIRCLE", "KALEIDO_HEXAGON", "KALEIDO_SQUARE", "HEXAGON", "SQUARE"};

enum Stage
{
    STROKE,
    BRUSH,
    GLOW,
    SCENE,
    DRAW,
    STAGE_COUNT
};

using Clock = std::chrono::steady_clock;

// Milliseconds of GPU-inclusive work: the pipeline is drained before and after.
class StageTimer
{
public:
    void start()
    {
        glFinish();
        mStart = Clock::now();
    }
    double stop()
    {
        glFinish();
        return std::chrono::duration<double, std::milli>(Clock::now() - mStart).count();
    }

private:
    Clock::time_point mStart;
};

class FrameBench : public ofBaseApp
{
public:
    explicit FrameBench(std::string shaderFolder) : mShaderFolder(std::move(shaderFolder)) {}

    void setup() override
    {
        ofSetFrameRate(1000);
        if (!mBlurX.load(mShaderFolder + "blurX") || !mBlurY.load(mShaderFolder + "blurY")) {
            std::fprintf(stderr, "frame: the blur shaders in %s do not load\n", mShaderFolder.c_str());
            ofExit(1);
            return;
        }
        for (ofFbo* fbo : {&mCanvas, &mGlowA, &mGlowB, &mSector}) {
            fbo->allocate(mPaintSide, mPaintSide, GL_RGB);
        }
        mScene.allocate(kSceneW, kSceneH, GL_RGB);
        mMask.allocate(kSceneW, kSceneH, GL_RGBA);
        draw_circle_mask(mMask, circle_mask_color(ofColor(0, 0, 0), 1.0f), kSceneW, kSceneH, mMinSide);
        mPalette.setColors(default_palette_colors());
        std::printf(
            "frame: %d x %d scene, %d x %d paint canvas, Normal brush, glow 1.0, %d frames per type\n\n",
            kSceneW, kSceneH, mPaintSide, mPaintSide, kMeasuredFrames);
        std::printf("%-16s %8s %8s %8s %8s %8s %8s %8s %7s\n", "type", "stroke", "brush", "glow", "scene",
                    "draw", "frame", "copy", "ratio");
        startType();
    }

    void update() override
    {
        StageTimer timer;
        timer.start();
        const bool pressed = mFrame == 0;
        mView.advance(1.0 / 40.0, 1.0, kTypes[mTypeIndex]);
        const ofVec2f s = mPointer.smooth(scriptedPointer(mFrame), pressed);
        mFold.fold(*mModel, mView, int(s.x), int(s.y), pressed);
        if (pressed) {
            mDabStep = 0;
            mGradientPhase = 0.0;
        }
        for (int set = 0; set < POINT_SET_COUNT; ++set) {
            const float x = mFold.mStrokePointX[set] * mPaintScale;
            const float y = mFold.mStrokePointY[set] * mPaintScale;
            if (pressed) {
                mFollowers.reset(set, x, y);
            }
            mFollowers.chase(set, x, y, mBrush.lineCount, 2.0, mBrush.span);
        }
        record(STROKE, timer.stop());

        timer.start();
        drawBrush();
        mFollowers.shiftHistory(mBrush.lineCount);
        record(BRUSH, timer.stop());

        timer.start();
        GlowSettings glow;
        glow.onePixOffsetX = 1.0f / kSceneW;
        glow.onePixOffsetY = 1.0f / kSceneH;
        render_glow(mCanvas, mGlowA, mGlowB, mBlurX, mBlurY, glow);
        record(GLOW, timer.stop());

        timer.start();
        render_scene(mGlowB, mOverlay, mSector, mScene, *mModel, mView.mAng3, mView.mAng2, mView.mScalee,
                     mPlacement, kTypes[mTypeIndex] == CIRCLE ? &mMask : nullptr);
        record(SCENE, timer.stop());
    }

    void draw() override
    {
        StageTimer timer;
        timer.start();
        ofSetColor(255);
        mScene.draw(0, 0);
        record(DRAW, timer.stop());

        timer.start();
        mSector.begin();
        mCanvas.draw(0, 0);
        mSector.end();
        const double copy = timer.stop();
        if (mFrame >= kWarmUpFrames) {
            mCopyTotal += copy;
        }

        if (++mFrame == kWarmUpFrames + kMeasuredFrames) {
            printRow();
            if (++mTypeIndex == int(std::size(kTypes))) {
                ofExit(0);
                return;
            }
            startType();
        }
    }

private:
    // A slow looping drag around the middle of the window, as a user paints petals.
    ofVec2f scriptedPointer(int frame) const
    {
        const double t = frame * 0.05;
        const double r = 180.0 * std::sin(2.0 * t) + 40.0;
        return {float(kSceneW / 2 + r * std::cos(t)), float(kSceneH / 2 + r * std::sin(t))};
    }

    void drawBrush()
    {
        ofSetCircleResolution(16);
        mBrush = BrushWorkingValues::fromPreset(mPresets.row(BRUSH_NORMAL));
        ++mDabStep;
        mGradientPhase += 0.5;
        BrushFrame frame;
        frame.values = mBrush;
        frame.dabSize = dab_size(mBrush.size, mBrush.sizeWaveAmp, mBrush.sizeWaveFreq, mDabStep, 1.0f, 1.0f);
        frame.pointerSpeed = mPointer.mPointerSpeed;
        frame.paintW = frame.paintH = mPaintSide;
        frame.lineColorSpacing = line_color_spacing(true, mBrush.lineCount);
        frame.gradientPhase = mGradientPhase;
        frame.gradientPosition = 100;
        mCanvas.begin();
        ofFill();
        draw_brush_dabs(mFollowers, frame, mPalette, mDabs);
        mCanvas.end();
    }

    void startType()
    {
        mModel = std::make_shared<KaleidoModel>(kTypes[mTypeIndex]);
        mModel->build(mMinSide, mMinSide, (kSceneW - mMinSide) * 0.5f, (kSceneH - mMinSide) * 0.5f);
        mView = ViewAnimation();
        mPointer = PointerSmoother();
        mFold = StrokeFold();
        mFrame = 0;
        mCopyTotal = 0.0;
        for (double& total : mTotals) {
            total = 0.0;
        }
        for (ofFbo* fbo : {&mCanvas, &mScene}) {
            fbo->begin();
            ofClear(0, 0, 0, 255);
            fbo->end();
        }
    }

    void record(Stage stage, double ms)
    {
        if (mFrame >= kWarmUpFrames) {
            mTotals[stage] += ms;
        }
    }

    void printRow() const
    {
        double frame = 0.0;
        std::printf("%-16s", kTypeNames[kTypes[mTypeIndex]]);
        for (const double total : mTotals) {
            std::printf(" %8.3f", total / kMeasuredFrames);
            frame += total / kMeasuredFrames;
        }
        const double copy = mCopyTotal / kMeasuredFrames;
        std::printf(" %8.3f %8.3f %7.1f\n", frame, copy, frame / copy);
        std::fflush(stdout);
    }

    const std::string mShaderFolder;
    const int mMinSide = std::min(kSceneW, kSceneH);
    const int mPaintSide = std::min(int(mMinSide * 1.5), 2400);
    const float mPaintScale = float(mPaintSide) / float(mMinSide);
    const PaintArea mPlacement{mPaintSide, mPaintSide, (kSceneW - mPaintSide) / 2,
                               (kSceneH - mPaintSide) / 2};

    ofShader mBlurX, mBlurY;
    ofFbo mCanvas, mGlowA, mGlowB, mSector, mScene, mMask;
    ofTexture mOverlay;
    Palette mPalette;
    DabMesh mDabs;
    BrushPresetTable mPresets;
    BrushWorkingValues mBrush;
    ViewAnimation mView;
    PointerSmoother mPointer;
    StrokeFold mFold;
    FollowerLines mFollowers;
    std::shared_ptr<KaleidoModel> mModel;
    int mDabStep = 0;
    double mGradientPhase = 0.0;
    int mTypeIndex = 0;
    int mFrame = 0;
    double mTotals[STAGE_COUNT] = {};
    double mCopyTotal = 0.0;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    ofGLFWWindowSettings settings;
    settings.setGLVersion(3, 0);
    settings.width = kSceneW;
    settings.height = kSceneH;
    settings.numSamples = 4;
    const auto window = ofCreateWindow(settings);
    const std::string shaders = argc > 1
                                    ? std::filesystem::absolute(argv[1]).string() + "/"
                                    : std::filesystem::absolute(std::filesystem::path(argv[0]).parent_path() /
                                                                "../bin/data/shadersGL3/")
                                          .string();
    return ofRunApp(std::make_unique<FrameBench>(shaders));
}
