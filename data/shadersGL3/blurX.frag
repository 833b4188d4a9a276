#version 130
// One pass of the glow: a Gaussian blur along X, scaled by the glow intensity.
// 17 taps spaced blurAmnt x onePixOffset apart; the weights, exp(-i^2 / 32) normalised to 1,
// are constants, so a flat colour stays flat before the scaling.
uniform sampler2D tex0;
// Spacing of the taps, in units of onePixOffset.
uniform float blurAmnt;
uniform float glowIntensity;
// One pixel of the scene, in texture coordinates (0 to 1 across the texture).
uniform float onePixOffset;
in vec2 texCoordVarying;
out vec4 fragColor;

// Taps 0 to 8; tap -i weighs as tap i.
const float WEIGHTS[9] = float[](0.10315262, 0.09997895, 0.09103187, 0.07786368, 0.06256523,
                                 0.04722671, 0.03348875, 0.02230832, 0.01396019);

void main()
{
    vec2 tapStep = vec2(1.0, 0.0) * (onePixOffset * blurAmnt);
    vec3 sum = WEIGHTS[0] * texture(tex0, texCoordVarying).rgb;
    for (int i = 1; i <= 8; ++i) {
        vec2 offset = float(i) * tapStep;
        sum += WEIGHTS[i] * (texture(tex0, texCoordVarying + offset).rgb +
                             texture(tex0, texCoordVarying - offset).rgb);
    }
    fragColor = vec4(sum * glowIntensity, 1.0);
}
