// The painting frame against a plain reference of it, read back: the reference draws every dab
// as its own ellipse, blurs with a 17-tap Gaussian along x and then y at full size, adds the
// canvas back, copies the result into a sector buffer and draws the mesh from that. The
// program's frame (one mesh of dabs resolved only where they went, constant blur weights, the glow
// only around the source triangle, no sector copy without an overlay)
// must paint the same picture within 2 per channel, for every brush and symmetry type, with
// and without glow.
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
#include <functional>
#include <sstream>

namespace {

// The five symmetry types every brush is painted with in the main loop of cases.
constexpr int kAllTypes[] = {CIRCLE, KALEIDO_HEXAGON, KALEIDO_SQUARE, HEXAGON, SQUARE};
constexpr int kSceneW = 400;
constexpr int kSceneH = 300;
// Per-channel tolerance: compare counts the pixels above it, and both expectations use it as their
// bound.
constexpr int kMaxDifference = 2;
// Joined to the macro at compile time, so VERANDEL_SOURCE_DATA_DIR has to expand to a string
// literal; SetUp loads the program's blurX and blurY shaders from this folder.
const std::string kShaderFolder = VERANDEL_SOURCE_DATA_DIR "/shadersGL3/";

// The reference blur: 17 taps spaced blurAmnt x onePixOffset apart, weights exp(-i^2 / 32)
// normalised, times the glow intensity.
const char* const kReferenceBlurVertex = R"(#version 130
uniform mat4 modelViewProjectionMatrix;
in vec4 position;
in vec2 texcoord;
out vec2 uv;
void main()
{
    uv = texcoord;
    gl_Position = modelViewProjectionMatrix * position;
}
)";

// Splices a GLSL vec2 expression into the tap step, so "vec2(1.0, 0.0)" gives horizontal taps and
// "vec2(0.0, 1.0)" vertical ones. The loop runs i = -8..8, 17 samples, and the outermost weight is
// exp(-64/32) = exp(-2), about 0.135 of the centre weight. The output alpha is always 1.
std::string reference_blur_fragment(const char* axis)
{
    return std::string(R"(#version 130
uniform sampler2D tex0;
uniform float blurAmnt;
uniform float glowIntensity;
uniform float onePixOffset;
in vec2 uv;
out vec4 fragColor;
void main()
{
    vec2 tapStep = )") +
           axis + R"( * (onePixOffset * blurAmnt);
    vec3 sum = vec3(0.0);
    float weights = 0.0;
    for (int i = -8; i <= 8; ++i) {
        float w = exp(-float(i * i) / 32.0);
        sum += w * texture(tex0, uv + float(i) * tapStep).rgb;
        weights += w;
    }
    fragColor = vec4(sum / weights * glowIntensity, 1.0);
}
)";
}

// Every dab its own ellipse, in the order the brush draws them.
void reference_dabs(const FollowerLines& f, const BrushFrame& frame, const Palette& palette)
{
    const BrushWorkingValues& v = frame.values;
    // Nothing is drawn when the count is zero or negative or the brush skips dabs, so the canvas
    // keeps its previous frame.
    if (v.dabCount <= 0 || v.skipDabs != 0) {
        return;
    }
    // Aspect stretches the two axes inversely: with dabSize 10 and aspect 2 the ellipse is 5 wide
    // and 20 high.
    const float width = float(frame.dabSize / v.aspect);
    const float height = float(frame.dabSize * v.aspect);
    const float h = frame.speedThreshold;
    const float speed = frame.pointerSpeed;
    // Evaluates the Catmull-Rom spline through a follower line's three history points and its
    // current point at parameter t.
    const auto point = [&f](int set, int line, float t) {
        return ofVec2f(catmullRom(f.mFollowerPrev3X[set][line], f.mFollowerPrev2X[set][line],
                                  f.mFollowerPrevX[set][line], f.mFollowerX[set][line], t),
                       catmullRom(f.mFollowerPrev3Y[set][line], f.mFollowerPrev2Y[set][line],
                                  f.mFollowerPrevY[set][line], f.mFollowerY[set][line], t));
    };
    for (int i = 0; i < v.lineCount; ++i) {
        const RgbInt c = palette.lineColor(i, frame.lineColorSpacing, frame.gradientPhase,
                                           frame.gradientPosition, frame.gradientMode);
        for (int j = 0; j < v.dabCount; ++j) {
            // t steps from 0 towards segmentFraction without reaching it: with 4 dabs and fraction
            // 1 it takes 0, 0.25, 0.5 and 0.75.
            const float t = float((1.0f / v.dabCount) * j * v.segmentFraction);
            const ofVec2f latched = point(LATCHED_SET, i, t);
            // The free set is drawn while speed is below twice the threshold and the latched set
            // once speed is above it, so between h and 2h both appear, each with its own opacity.
            if (2.0f * h > speed) {
                const ofVec2f free = point(FREE_SET, i, t);
                ofSetColor(c.r, c.g, c.b, free_set_opacity(speed, h, v.opacity));
                ofDrawEllipse(free.x, free.y, width, height);
            }
            if (speed > h) {
                ofSetColor(c.r, c.g, c.b, latched_set_opacity(speed, h, v.opacity));
                ofDrawEllipse(latched.x, latched.y, width, height);
            }
            // Three more copies of the latched dab at full opacity: (W - y, x), (y, H - x) and (W
            // - x, H - y) are the remaining quarter turns about the centre of the square canvas
            // the test uses.
            ofSetColor(c.r, c.g, c.b, v.opacity);
            ofDrawEllipse(frame.paintW - latched.y, latched.x, width, height);
            ofDrawEllipse(latched.y, frame.paintH - latched.x, width, height);
            ofDrawEllipse(frame.paintW - latched.x, frame.paintH - latched.y, width, height);
        }
    }
}

// One painting run; gradientMode false gives every line the same colour.
struct Case
{
    int type;
    int brush;
    float glow;
    // Pointer path in scene pixels, frame by frame.
    std::function<ofVec2f(int)> path;
    int frames;
    bool gradientMode = true;
};

// Label for failure messages; the solid-colour suffix appears only when gradientMode is off.
std::string describe(const Case& c)
{
    std::ostringstream out;
    out << "type " << c.type << " brush " << c.brush << " glow " << c.glow
        << (c.gradientMode ? "" : " solid colour");
    return out.str();
}

// Petals around the scene centre at a painter's pace.
ofVec2f petals(int frame)
{
    // A rose curve: the radius 110 sin(2t) + 15 runs from -95 to 125, so the path crosses the
    // centre (200, 150); frame 0 starts at (215, 150).
    const double t = frame * 0.03;
    const double r = 110.0 * std::sin(2.0 * t) + 15.0;
    return {float(kSceneW / 2 + r * std::cos(t)), float(kSceneH / 2 + r * std::sin(t))};
}

// A fast zigzag: the latched set takes over from the free one.
ofVec2f zigzag(int frame)
{
    // x climbs 120, 200, 280, 360, 440 over legs 0 to 4 and falls back through 360, 280, 200; y
    // rises 3 per frame.
    const int leg = frame % 8;
    const float x = 120.0f + 20.0f * float(leg < 4 ? leg : 8 - leg) * 4.0f;
    return {x, 80.0f + frame * 3.0f};
}

// Largest channel difference and how many pixels differ by more than kMaxDifference.
struct Difference
{
    int largest = 0;
    int over = 0;
    int atX = 0;
    int atY = 0;
};

// Walks every pixel of a by its own size and reads b at the same coordinates, so b must be at
// least as large. A tie does not replace the record, so atX and atY mark the first pixel that
// reaches the largest difference.
Difference compare(const ofPixels& a, const ofPixels& b)
{
    Difference d;
    for (int y = 0; y < int(a.getHeight()); ++y) {
        for (int x = 0; x < int(a.getWidth()); ++x) {
            const int distance = painttest::channel_distance(a.getColor(x, y), b.getColor(x, y));
            d.over += distance > kMaxDifference ? 1 : 0;
            if (distance > d.largest) {
                // The running count of pixels over the limit is carried into the new record.
                d = {distance, d.over, x, y};
            }
        }
    }
    return d;
}

class PaintingFrameTest : public painttest::GlTest
{
protected:
    void SetUp() override
    {
        // A shader that fails to load stops SetUp, so no case is painted.
        ASSERT_TRUE(mBlurX.load(kShaderFolder + "blurX"));
        ASSERT_TRUE(mBlurY.load(kShaderFolder + "blurY"));
        ASSERT_TRUE(
            mReferenceBlurX.loadFromSource(kReferenceBlurVertex, reference_blur_fragment("vec2(1.0, 0.0)")));
        ASSERT_TRUE(
            mReferenceBlurY.loadFromSource(kReferenceBlurVertex, reference_blur_fragment("vec2(0.0, 1.0)")));
        // Multisampled as the program's canvas and sector buffers are.
        for (ofFbo* fbo : {&mPaint, &mReferencePaint, &mReferenceSector}) {
            // All three are 450 x 450 (mPaintSide) with 4 samples.
            fbo->allocate(mPaintSide, mPaintSide, GL_RGB, 4);
        }
        for (ofFbo* fbo : {&mReferenceGlowA, &mReferenceGlowB}) {
            // The reference glow targets are single-sampled, like the program's mGlowA and mGlowB.
            fbo->allocate(mPaintSide, mPaintSide, GL_RGB);
        }
        mSector.allocate(mPaintSide, mPaintSide, GL_RGB, 4);
        for (ofFbo* fbo : {&mGlowA, &mGlowB}) {
            fbo->allocate(mPaintSide, mPaintSide, GL_RGB);
        }
        for (ofFbo* fbo : {&mScene, &mReferenceScene}) {
            fbo->allocate(kSceneW, kSceneH, GL_RGB);
        }
        // The mask has alpha and is drawn over the scene of circle cases on both sides.
        mMask.allocate(kSceneW, kSceneH, GL_RGBA, 4);
        mPalette.setColors(default_palette_colors());
    }

    // Paints the case through both frames in step; returns the largest differences of the
    // canvas and of the scene.
    std::pair<Difference, Difference> paint(const Case& c)
    {
        // The model fills the largest centred square of the scene: 300 x 300, offset by (50, 0).
        KaleidoModel model(c.type);
        model.build(mMinSide, mMinSide, (kSceneW - mMinSide) * 0.5f, (kSceneH - mMinSide) * 0.5f);
        // Canvas and scene on both sides start black for each case; the sector and glow buffers
        // are not cleared here.
        for (ofFbo* fbo : {&mPaint, &mReferencePaint, &mScene, &mReferenceScene}) {
            fbo->begin();
            ofClear(ofColor(0, 0, 0));
            fbo->end();
        }
        draw_circle_mask(mMask, circle_mask_color(ofColor(0, 0, 0), c.glow * c.glow), kSceneW, kSceneH,
                         mMinSide);

        // This per-case state persists across frames, and both frames read the same followers, so
        // only the drawing can differ.
        const BrushPresetTable presets;
        ViewAnimation view;
        PointerSmoother pointer;
        StrokeFold fold;
        FollowerLines followers;
        BrushFrame frame;
        frame.values = BrushWorkingValues::fromPreset(presets.row(c.brush));
        frame.paintW = frame.paintH = mPaintSide;
        frame.gradientMode = c.gradientMode;
        frame.gradientPosition = 100;
        frame.lineColorSpacing = line_color_spacing(c.gradientMode, frame.values.lineCount);
        for (int f = 0; f < c.frames; ++f) {
            // Only the first frame counts as a press, so each set's followers are reset to the
            // folded point once and chase it afterwards.
            const bool pressed = f == 0;
            // A fixed step of 1/40 s keeps the view animation the same on every run.
            view.advance(1.0 / 40.0, 1.0, c.type);
            frame.dabSize = dab_size(frame.values.size, frame.values.sizeWaveAmp, frame.values.sizeWaveFreq,
                                     f + 1, 1.0f, 1.0f);
            // In gradient mode the phase moves 0.5 per frame: 0.5 at frame 0 and 24 at frame 47.
            frame.gradientPhase = c.gradientMode ? 0.5 * (f + 1) : 0.0;
            const ofVec2f s = pointer.smooth(c.path(f), pressed);
            fold.fold(model, view, int(s.x), int(s.y), pressed);
            for (int set = 0; set < POINT_SET_COUNT; ++set) {
                // Stroke points go from model units to canvas pixels: a point at 300 lands at 450.
                const float x = fold.mStrokePointX[set] * mPaintScale;
                const float y = fold.mStrokePointY[set] * mPaintScale;
                if (pressed) {
                    followers.reset(set, x, y);
                }
                followers.chase(set, x, y, frame.values.lineCount, 2.0, frame.values.span);
            }
            frame.pointerSpeed = pointer.mPointerSpeed;
            // The program frame runs before the reference frame, and history shifts only after
            // both, so both draw from the same spline points.
            programFrame(c, model, view, followers, frame);
            referenceFrame(c, model, view, followers, frame);
            followers.shiftHistory(frame.values.lineCount);
        }
        // Only the final frame is read back; earlier frames count only through what they left on
        // the canvas.
        ofPixels paint, referencePaint, scene, referenceScene;
        mPaint.readToPixels(paint);
        mReferencePaint.readToPixels(referencePaint);
        mScene.readToPixels(scene);
        mReferenceScene.readToPixels(referenceScene);
        return {compare(paint, referencePaint), compare(scene, referenceScene)};
    }

    // Dabs are built into one mesh and the canvas end is given its bounds; the glow is limited to
    // the source region for the current angle; render_scene gets the overlay texture and the mask
    // only for circles.
    void programFrame(const Case& c, KaleidoModel& model, const ViewAnimation& view,
                      const FollowerLines& followers, const BrushFrame& frame)
    {
        mPaint.begin();
        ofFill();
        // Resolution 16 on both sides, so the ellipses have matching outlines.
        ofSetCircleResolution(16);
        draw_brush_dabs(followers, frame, mPalette, mDabs);
        mPaint.end(mDabs.bounds());
        ofFbo* source = &mPaint;
        // Both frames test glow the same way, so the 0.0 cases skip the blur on both sides.
        if (is_glow_active(true, c.glow)) {
            GlowSettings settings = glowSettings(c);
            settings.region = model.sourceBounds(view.mAng2);
            render_glow(mPaint, mGlowA, mGlowB, mBlurX, mBlurY, settings);
            source = &mGlowB;
        }
        render_scene(*source, mOverlay, mSector, mScene, model, view.mAng3, view.mAng2, view.mScalee,
                     mPlacement, c.type == CIRCLE ? &mMask : nullptr);
    }

    void referenceFrame(const Case& c, KaleidoModel& model, const ViewAnimation& view,
                        const FollowerLines& followers, const BrushFrame& frame)
    {
        mReferencePaint.begin();
        ofFill();
        ofSetCircleResolution(16);
        reference_dabs(followers, frame, mPalette);
        mReferencePaint.end();

        // White tint, so drawing the buffers isn't coloured by the last dab colour.
        ofSetColor(255);
        ofFbo* source = &mReferencePaint;
        if (is_glow_active(true, c.glow)) {
            const GlowSettings settings = glowSettings(c);
            // One full-size pass: draws from into to through the shader, with the blur width,
            // intensity and pixel step as uniforms.
            const auto blur = [&](ofFbo& from, ofFbo& to, const ofShader& shader, float onePix) {
                to.begin();
                shader.begin();
                shader.setUniform1f("blurAmnt", settings.blurAmount);
                shader.setUniform1f("glowIntensity", settings.intensity);
                shader.setUniform1f("onePixOffset", onePix);
                from.draw(0, 0);
                shader.end();
                to.end();
            };
            blur(mReferencePaint, mReferenceGlowA, mReferenceBlurX, settings.onePixOffsetX);
            blur(mReferenceGlowA, mReferenceGlowB, mReferenceBlurY, settings.onePixOffsetY);
            mReferenceGlowB.begin();
            // Additive blending puts the unblurred canvas back on top of the blur, then normal
            // alpha blending is restored for the later draws.
            glBlendFunc(GL_ONE, GL_ONE);
            mReferencePaint.draw(0, 0);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            mReferenceGlowB.end();
            source = &mReferenceGlowB;
        }
        // The reference always copies into a sector buffer, with or without glow.
        mReferenceSector.begin();
        source->draw(0, 0);
        mReferenceSector.end();
        mReferenceScene.begin();
        model.draw(mReferenceSector.getTexture(), view.mAng2,
                   scene_transform(float(view.mAng3), float(view.mScalee), mPlacement));
        // The circle mask goes over the scene only for CIRCLE, as in the program frame.
        if (c.type == CIRCLE) {
            mMask.draw(0, 0);
        }
        mReferenceScene.end();
    }

    // Intensity is the case's glow; the pixel steps are 1/400 and 1/300 of the scene, and
    // blurAmount keeps its default.
    static GlowSettings glowSettings(const Case& c)
    {
        GlowSettings settings;
        settings.intensity = c.glow;
        settings.onePixOffsetX = 1.0f / kSceneW;
        settings.onePixOffsetY = 1.0f / kSceneH;
        return settings;
    }

    // 300 for the 400 x 300 scene.
    const int mMinSide = std::min(kSceneW, kSceneH);
    // 450: the canvas is half again as large as the model square.
    const int mPaintSide = int(mMinSide * 1.5);
    // 1.5, the factor the stroke points are scaled by.
    const float mPaintScale = float(mPaintSide) / float(mMinSide);
    // A 450 x 450 area centred on the scene, offset by (-25, -75).
    const PaintArea mPlacement{mPaintSide, mPaintSide, (kSceneW - mPaintSide) / 2,
                               (kSceneH - mPaintSide) / 2};
    ofShader mBlurX, mBlurY, mReferenceBlurX, mReferenceBlurY;
    ofFbo mPaint, mSector, mScene, mMask;
    ofFbo mGlowA, mGlowB;
    ofFbo mReferencePaint, mReferenceGlowA, mReferenceGlowB, mReferenceSector, mReferenceScene;
    ofTexture mOverlay;
    Palette mPalette;
    DabMesh mDabs;
};

TEST_F(PaintingFrameTest, PaintsWhatThePlainFramePaintsForEveryBrushAndSymmetryType)
{
    // One petal case with glow 1 and 48 frames for each symmetry type and brush.
    std::vector<Case> cases;
    for (const int type : kAllTypes) {
        for (int brush = 0; brush < BRUSH_TYPE_COUNT; ++brush) {
            cases.push_back({type, brush, 1.0f, petals, 48});
        }
    }
    // Fast strokes, no glow, the strongest glow, and one colour for every line.
    cases.push_back({KALEIDO_HEXAGON, BRUSH_NORMAL, 1.0f, zigzag, 30});
    cases.push_back({CIRCLE, BRUSH_HAIRY, 1.0f, zigzag, 30});
    cases.push_back({KALEIDO_SQUARE, BRUSH_DOTTED, 0.0f, petals, 48});
    cases.push_back({HEXAGON, BRUSH_CALLIGRAPHIC, 0.0f, zigzag, 30});
    cases.push_back({KALEIDO_HEXAGON, BRUSH_DOTTED, 2.0f, petals, 48});
    cases.push_back({CIRCLE, BRUSH_NORMAL, 2.0f, petals, 48});
    // The trailing false turns gradient mode off.
    cases.push_back({SQUARE, BRUSH_DASHED, 1.0f, petals, 48, false});

    for (const Case& c : cases) {
        // Both expectations are non-fatal, so every case is painted and reported.
        const auto [canvas, scene] = paint(c);
        EXPECT_LE(canvas.largest, kMaxDifference)
            << describe(c) << ": canvas differs by " << canvas.largest << " at " << canvas.atX << ", "
            << canvas.atY << " (" << canvas.over << " pixels over " << kMaxDifference << ")";
        EXPECT_LE(scene.largest, kMaxDifference)
            << describe(c) << ": scene differs by " << scene.largest << " at " << scene.atX << ", "
            << scene.atY << " (" << scene.over << " pixels over " << kMaxDifference << ")";
    }
}

} // namespace
