#version 130
// One pass of the glow: a Gaussian blur along Y, scaled by the glow intensity.
// The weights are normalised, so a flat colour stays flat before the scaling.
uniform sampler2D tex0;
// Spacing of the taps, in units of onePixOffset.
uniform float blurAmnt;
uniform float glowIntensity;
// One pixel, in texture coordinates (0 to 1 across the texture).
uniform float onePixOffset;
in vec2 texCoordVarying;
out vec4 fragColor;

const int RADIUS = 8;
// Standard deviation in taps: the outermost taps still weigh exp(-2), about 0.14.
const float SIGMA = 4.0;

void main()
{
    vec2 tapStep = vec2(0.0, 1.0) * (onePixOffset * blurAmnt);
    vec3 sum = vec3(0.0);
    float weights = 0.0;
    for (int i = -RADIUS; i <= RADIUS; ++i) {
        float w = exp(-float(i * i) / (2.0 * SIGMA * SIGMA));
        sum += w * texture(tex0, texCoordVarying + float(i) * tapStep).rgb;
        weights += w;
    }
    fragColor = vec4(sum / weights * glowIntensity, 1.0);
}
