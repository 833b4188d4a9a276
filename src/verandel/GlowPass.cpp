#include "verandel/GlowPass.h"

#include "kit/ofFbo.h"
#include "kit/ofGraphics.h"
#include "kit/ofShader.h"

#include <algorithm>
#include <cmath>

namespace {

// Restores the program's usual blending when a pass that changed it ends.
class ScopedBlend
{
public:
    ScopedBlend(GLenum source, GLenum destination) { glBlendFunc(source, destination); }
    ~ScopedBlend() { glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); }
    ScopedBlend(const ScopedBlend&) = delete;
    ScopedBlend& operator=(const ScopedBlend&) = delete;
};

// Drawing limited to a box of whole pixels of the bound frame buffer.
class ScopedScissor
{
public:
    ScopedScissor(int x, int y, int w, int h)
    {
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
    }
    ~ScopedScissor() { glDisable(GL_SCISSOR_TEST); }
    ScopedScissor(const ScopedScissor&) = delete;
    ScopedScissor& operator=(const ScopedScissor&) = delete;
};

struct PixelBox
{
    int x0, y0, x1, y1;
};

// The region in whole pixels of a w x h buffer, grown by margin pixels across and marginY
// down, within the buffer. Rows count from the top, as the frame buffers store them.
PixelBox pixel_box(const ofRectangle& region, int w, int h, int margin, int marginY)
{
    return {std::max(0, int(std::floor(region.x * w)) - margin),
            std::max(0, int(std::floor(region.y * h)) - marginY),
            std::min(w, int(std::ceil((region.x + region.width) * w)) + margin),
            std::min(h, int(std::ceil((region.y + region.height) * h)) + marginY)};
}

class ScopedBlendOff
{
public:
    ScopedBlendOff() { glDisable(GL_BLEND); }
    ~ScopedBlendOff() { glEnable(GL_BLEND); }
    ScopedBlendOff(const ScopedBlendOff&) = delete;
    ScopedBlendOff& operator=(const ScopedBlendOff&) = delete;
};

void blur_pass(ofFbo& source, ofFbo& target, const ofShader& shader, const GlowSettings& settings,
               float onePix, const PixelBox& box)
{
    target.begin();
    const ScopedScissor scissor(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
    shader.begin();
    shader.setUniform1f("blurAmnt", settings.blurAmount);
    shader.setUniform1f("glowIntensity", settings.intensity);
    shader.setUniform1f("onePixOffset", onePix);
    source.draw(0, 0);
    shader.end();
    target.end();
}

} // namespace

bool is_glow_active(bool enabled, float intensity)
{
    return enabled && intensity > GLOW_THRESHOLD;
}

ofColor circle_mask_color(const ofColor& background, float brighten)
{
    const auto brightened = [brighten](unsigned char channel) {
        const float scaled = std::clamp(channel * brighten, 0.0f, 255.0f);
        return std::min(255, channel + int(scaled));
    };
    return ofColor(float(brightened(background.r)), float(brightened(background.g)),
                   float(brightened(background.b)), float(background.a));
}

void render_glow(ofFbo& canvas, ofFbo& blurred, ofFbo& result, const ofShader& blurX, const ofShader& blurY,
                 const GlowSettings& settings)
{
    ofSetColor(255);
    const int w = int(result.getWidth());
    const int h = int(result.getHeight());
    // A pixel beyond the box covers linear filtering and rounding at its edge.
    constexpr int margin = 2;
    const PixelBox wanted = pixel_box(settings.region, w, h, margin, margin);
    // The vertical pass reads 8 taps up and down.
    const int reach = int(std::ceil(8.0f * std::abs(settings.blurAmount * settings.onePixOffsetY) * h));
    blur_pass(canvas, blurred, blurX, settings, settings.onePixOffsetX,
              pixel_box(settings.region, w, h, margin, margin + reach));
    blur_pass(blurred, result, blurY, settings, settings.onePixOffsetY, wanted);
    result.begin();
    {
        const ScopedScissor scissor(wanted.x0, wanted.y0, wanted.x1 - wanted.x0, wanted.y1 - wanted.y0);
        const ScopedBlend additive(GL_ONE, GL_ONE);
        canvas.draw(0, 0);
    }
    result.end();
}

void draw_circle_mask(ofFbo& mask, const ofColor& maskColor, int sceneW, int sceneH, int sceneMinSide)
{
    mask.begin();
    ofClear(maskColor);
    ofFill();
    ofSetColor(maskColor.r, maskColor.g, maskColor.b, 0);
    ofSetCircleResolution(1024);
    {
        // Without blending the disc writes alpha 0: a hole through which the scene shows.
        const ScopedBlendOff noBlend;
        ofDrawCircle(float(sceneW / 2), float(sceneH / 2), float((sceneMinSide / 2) * 0.995));
    }
    mask.end();
}
