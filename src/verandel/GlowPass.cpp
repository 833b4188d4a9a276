#include "verandel/GlowPass.h"

#include "kit/ofFbo.h"
#include "kit/ofGraphics.h"
#include "kit/ofShader.h"

#include <algorithm>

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

class ScopedBlendOff
{
public:
    ScopedBlendOff() { glDisable(GL_BLEND); }
    ~ScopedBlendOff() { glEnable(GL_BLEND); }
    ScopedBlendOff(const ScopedBlendOff&) = delete;
    ScopedBlendOff& operator=(const ScopedBlendOff&) = delete;
};

void blur_pass(ofFbo& source, ofFbo& target, const ofShader& shader, const GlowSettings& settings,
               float onePix)
{
    target.begin();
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
    blur_pass(canvas, blurred, blurX, settings, settings.onePixOffsetX);
    blur_pass(blurred, result, blurY, settings, settings.onePixOffsetY);
    result.begin();
    {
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
