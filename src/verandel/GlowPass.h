#pragma once

#include "kit/ofColor.h"
#include "kit/ofRectangle.h"

class ofFbo;
class ofShader;

// At or below this intensity the glow pass is skipped and the scene shows the canvas itself.
constexpr float GLOW_THRESHOLD = 0.001f;

bool is_glow_active(bool enabled, float intensity);

// The colour of the circle mask over a background the glow brightens: each channel plus its
// product with `brighten` (the square of the glow intensity), at most 255; alpha of the colour.
ofColor circle_mask_color(const ofColor& background, float brighten);

struct GlowSettings
{
    float blurAmount = 2.0f;
    float intensity = 1.0f;
    // One texel of the scene in each direction, times the interface scale.
    float onePixOffsetX = 0.0f;
    float onePixOffsetY = 0.0f;
    // The part of the result that is wanted, in fractions of the canvas; the glow buffers keep
    // whatever they had outside it.
    ofRectangle region{0.0f, 0.0f, 1.0f, 1.0f};
};

// The canvas blurred along x into blurred, then along y into result, then the canvas added on
// top of result, within the settings' region (and, in blurred, as far around it as the second
// pass reads). Nothing is cleared.
void render_glow(ofFbo& canvas, ofFbo& blurred, ofFbo& result, const ofShader& blurX, const ofShader& blurY,
                 const GlowSettings& settings);

// Opaque mask colour over the whole buffer with a transparent disc of 0.995 times half the
// shorter scene side at the scene centre.
void draw_circle_mask(ofFbo& mask, const ofColor& maskColor, int sceneW, int sceneH, int sceneMinSide);
