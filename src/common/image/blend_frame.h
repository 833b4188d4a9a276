#pragma once
// The compositing frame shared by every blend mode: the walk over the region,
// the sampling of the source, the opacity step, transparent pixels, the result
// alpha, clamping and rounding and, for straight pixels, the trip through
// premultiplied values. A mode enters only as a template parameter, so each
// (mode, pixel type, region) combination compiles to its own loop.

#include "common/image/blend_mode.h"
#include "common/image/blend_modes.h"
#include "common/image/byte_math.h"
#include "common/image/color_space_utils.h"
#include "common/image/pixel_types.h"

#include <algorithm>
#include <climits>

namespace detail {

// The pixels of one image as a blend sees them.
template <typename Pixel> struct BlendPlane
{
    Pixel* pixels = nullptr;
    int width = 0;      // pixels per row at the current scale
    int height = 0;     // rows at the current scale
    int pixelCount = 0; // pixels in the buffer
    int scale = 1;      // integer part of the image's scale
    float opacity = 1.0f;
};

using SeparableFunction = double (*)(double sC, double dC, double sA, double dA);
using ComponentFunction = blend_modes::Hsv (*)(const blend_modes::Hsv& source,
                                               const blend_modes::Hsv& destination);

template <BlendMode M, SeparableFunction F> struct SeparableMode
{
    static constexpr BlendMode kMode = M;
};

template <BlendMode M, ComponentFunction F> struct ComponentMode
{
    static constexpr BlendMode kMode = M;
};

// The opacity step: with p < 1 the alpha (and in premultiplied pixels the
// colour) bytes become round(byte * p). An opacity below 0 counts as 0.
class OpacityStep
{
public:
    explicit OpacityStep(float opacity) : mScales(opacity < 1.0f), mFactor(opacity > 0.0f ? opacity : 0.0) {}

    // True when every source alpha ends at 0, so that the blend changes nothing.
    bool HidesEverything() const { return mScales && scale_by_opacity(255, mFactor) == 0; }

    template <bool Premultiplied>
    void Apply(ColorA<unsigned char, std::integral_constant<bool, Premultiplied>>& s) const
    {
        if (!mScales)
            return;
        if (Premultiplied) {
            s.b = static_cast<unsigned char>(scale_by_opacity(s.b, mFactor));
            s.g = static_cast<unsigned char>(scale_by_opacity(s.g, mFactor));
            s.r = static_cast<unsigned char>(scale_by_opacity(s.r, mFactor));
        }
        s.a = static_cast<unsigned char>(scale_by_opacity(s.a, mFactor));
    }

private:
    bool mScales;
    double mFactor;
};

// Result alpha resA = sA + dA * (1 - sA * k), capped at 255, and its byte.
struct ResultAlpha
{
    double value;
    int byte;

    ResultAlpha(int sA, int dA) : value(sA + dA * (1.0 - sA * kInv255))
    {
        if (value >= 255.0) {
            value = 255.0;
            byte = 255;
        } else {
            byte = round_half_up(value);
        }
    }
};

template <typename Mode, typename Pixel> class PixelCompositor;

// Separable modes on colour pixels.
template <BlendMode M, SeparableFunction F, bool Premultiplied>
class PixelCompositor<SeparableMode<M, F>, ColorA<unsigned char, std::integral_constant<bool, Premultiplied>>>
{
public:
    using Pixel = ColorA<unsigned char, std::integral_constant<bool, Premultiplied>>;

    explicit PixelCompositor(float opacity) : mOpacity(opacity) {}
    bool HidesEverything() const { return mOpacity.HidesEverything(); }

    void operator()(Pixel& d, Pixel s) const
    {
        if (s.a == 0)
            return;
        mOpacity.Apply(s);
        // Also after the opacity step: a source without coverage changes nothing,
        // not even by re-rounding a straight destination.
        if (s.a == 0)
            return;
        if (d.a == 0) {
            d = s;
            return;
        }
        const int sA = s.a;
        const int dA = d.a;
        int sB = s.b, sG = s.g, sR = s.r;
        int dB = d.b, dG = d.g, dR = d.r;
        if (!Premultiplied) {
            sB = premultiply_channel(sB, sA);
            sG = premultiply_channel(sG, sA);
            sR = premultiply_channel(sR, sA);
            dB = premultiply_channel(dB, dA);
            dG = premultiply_channel(dG, dA);
            dR = premultiply_channel(dR, dA);
        }
        const ResultAlpha res(sA, dA);
        int qB = round_clamped(F(sB, dB, sA, dA), res.value);
        int qG = round_clamped(F(sG, dG, sA, dA), res.value);
        int qR = round_clamped(F(sR, dR, sA, dA), res.value);
        if (!Premultiplied) {
            qB = unpremultiply_channel(qB, res.byte);
            qG = unpremultiply_channel(qG, res.byte);
            qR = unpremultiply_channel(qR, res.byte);
        }
        d.b = static_cast<unsigned char>(qB);
        d.g = static_cast<unsigned char>(qG);
        d.r = static_cast<unsigned char>(qR);
        d.a = static_cast<unsigned char>(res.byte);
    }

private:
    OpacityStep mOpacity;
};

// Component modes: the blended colour, laid over the destination with coverage
// A = min(sA, dA); the destination keeps its alpha.
template <BlendMode M, ComponentFunction F, bool Premultiplied>
class PixelCompositor<ComponentMode<M, F>, ColorA<unsigned char, std::integral_constant<bool, Premultiplied>>>
{
public:
    using Pixel = ColorA<unsigned char, std::integral_constant<bool, Premultiplied>>;

    explicit PixelCompositor(float opacity) : mOpacity(opacity) {}
    bool HidesEverything() const { return mOpacity.HidesEverything(); }

    void operator()(Pixel& d, Pixel s) const
    {
        if (s.a == 0)
            return;
        mOpacity.Apply(s);
        if (s.a == 0)
            return;
        // These modes never paint where the destination is empty; a premultiplied
        // empty pixel is normalised to all zeros.
        if (d.a == 0) {
            if (Premultiplied)
                d = Pixel{};
            return;
        }
        const int sA = s.a;
        const int dA = d.a;
        const Straight source = straight(s);
        const Straight destination = straight(d);
        blend_modes::Hsv sourceHsv;
        blend_modes::Hsv destinationHsv;
        ColorSpaceUtils::RgbToHsv(destination.r, destination.g, destination.b, destinationHsv.h,
                                  destinationHsv.s, destinationHsv.v);
        ColorSpaceUtils::RgbToHsv(source.r, source.g, source.b, sourceHsv.h, sourceHsv.s, sourceHsv.v);
        const blend_modes::Hsv blended = F(sourceHsv, destinationHsv);
        unsigned char bR = 0, bG = 0, bB = 0;
        ColorSpaceUtils::HsvToRgb(blended.h, blended.s, blended.v, bR, bG, bB);

        const int coverage = std::min(sA, dA);
        const double j = 1.0 - coverage * kInv255;
        const ResultAlpha res(coverage, dA);
        const auto channel = [&](int blendedByte, int destinationStored) {
            const int bp = premultiply_channel(blendedByte, coverage);
            const int dp = Premultiplied ? destinationStored : premultiply_channel(destinationStored, dA);
            const int q = round_clamped(bp + j * dp, res.value);
            const int u = unpremultiply_channel(q, res.byte);
            return static_cast<unsigned char>(Premultiplied ? premultiply_channel(u, dA) : u);
        };
        d.r = channel(bR, d.r);
        d.g = channel(bG, d.g);
        d.b = channel(bB, d.b);
    }

private:
    struct Straight
    {
        unsigned char r, g, b;
    };

    static Straight straight(const Pixel& p)
    {
        if (!Premultiplied)
            return {p.r, p.g, p.b};
        return {static_cast<unsigned char>(unpremultiply_channel(p.r, p.a)),
                static_cast<unsigned char>(unpremultiply_channel(p.g, p.a)),
                static_cast<unsigned char>(unpremultiply_channel(p.b, p.a))};
    }

    OpacityStep mOpacity;
};

// One-channel pixels: the same for every mode, v = s + (1 - s * k) * d; the
// opacity does not enter.
template <typename Mode> class PixelCompositor<Mode, unsigned char>
{
public:
    explicit PixelCompositor(float) {}
    bool HidesEverything() const { return false; }

    void operator()(unsigned char& d, unsigned char s) const
    {
        const double v = s + (1.0 - s * kInv255) * d;
        d = static_cast<unsigned char>(v >= 255.0 ? 255 : round_half_up(v));
    }
};

// The largest coordinate c with c * step inside [0, extent), or -1 when there is none.
constexpr int last_sampled(int extent, int step)
{
    if (extent < 1)
        return -1;
    return step < 1 ? INT_MAX : (extent - 1) / step;
}

// Box walk. When the integer scales agree, one linear index serves both images;
// otherwise destination (x, y) reads the source at (x * s, y * s), s being the
// destination's scale. The box is clipped once to what both images hold.
template <typename Pixel, typename Compositor>
void walk_box(const BlendPlane<Pixel>& dst, const BlendPlane<const Pixel>& src, BoundingBox<int> box,
              const Compositor& composite)
{
    box.x0 = std::max(box.x0, 0);
    box.y0 = std::max(box.y0, 0);
    box.x1 = std::min(box.x1, dst.width - 1);
    box.y1 = std::min(box.y1, dst.height - 1);
    const int w = dst.width;
    if (dst.scale == src.scale) {
        // The same linear index must stay inside the source's buffer.
        if (box.x1 >= 0 && w > 0)
            box.y1 = std::min(box.y1, (src.pixelCount - 1 - box.x1) / w);
        if (box.IsEmpty() || box.x1 >= src.pixelCount)
            return;
        for (int y = box.y0; y <= box.y1; ++y) {
            Pixel* d = dst.pixels + static_cast<long>(y) * w;
            const Pixel* s = src.pixels + static_cast<long>(y) * w;
            for (int x = box.x0; x <= box.x1; ++x)
                composite(d[x], s[x]);
        }
        return;
    }
    const int step = dst.scale;
    box.x1 = std::min(box.x1, last_sampled(src.width, step));
    box.y1 = std::min(box.y1, last_sampled(src.height, step));
    if (box.IsEmpty())
        return;
    for (int y = box.y0; y <= box.y1; ++y) {
        Pixel* d = dst.pixels + static_cast<long>(y) * w;
        const Pixel* s = src.pixels + static_cast<long>(y) * step * src.width;
        for (int x = box.x0; x <= box.x1; ++x)
            composite(d[x], s[static_cast<long>(x) * step]);
    }
}

// Index-list walk: the caller's range is not advanced; a repeated index is
// composited once per occurrence; indices outside either buffer are skipped.
template <typename Pixel, typename Compositor>
void walk_indices(const BlendPlane<Pixel>& dst, const BlendPlane<const Pixel>& src,
                  const ImageOneFrame_PixelsIndicesIterator* indices, const Compositor& composite)
{
    const int limit = std::min(dst.pixelCount, src.pixelCount);
    for (const int* c = indices->mCurrent; c < indices->mLast;) {
        const int i = *++c;
        if (i >= 0 && i < limit)
            composite(dst.pixels[i], src.pixels[i]);
    }
}

template <typename Mode, typename Pixel>
void blend_kernel(const BlendPlane<Pixel>& dst, const BlendPlane<const Pixel>& src, BoundingBox<int> box)
{
    const PixelCompositor<Mode, Pixel> composite(src.opacity);
    if (!composite.HidesEverything())
        walk_box(dst, src, box, composite);
}

template <typename Mode, typename Pixel>
void blend_kernel(const BlendPlane<Pixel>& dst, const BlendPlane<const Pixel>& src,
                  const ImageOneFrame_PixelsIndicesIterator* indices)
{
    const PixelCompositor<Mode, Pixel> composite(src.opacity);
    if (!composite.HidesEverything())
        walk_indices(dst, src, indices, composite);
}

} // namespace detail
