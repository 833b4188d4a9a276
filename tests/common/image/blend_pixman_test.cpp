// An independent check: where our formulas are the standard separable and
// Porter-Duff definitions, pixman (on the same premultiplied pixels) must agree,
// exactly or within one, over a million random pairs and every opaque grey pair.

#include "blend_test_support.h"

#include <gtest/gtest.h>

#include <pixman.h>

#include <cstdint>
#include <cstdlib>
#include <random>

namespace {

// The pixels form whole rows of kPixmanWidth (256 * 3907 = 1000192), so pixman_view sees no
// partial row; a count not divisible by 256 fails its expectation and the tail pixels are never
// composited.
constexpr int kPairs = 1000192; // a multiple of 256 above a million

// One mode compared with one pixman operator; tolerance is the largest per-channel gap, alpha
// included, that expect_close accepts.
struct Counterpart
{
    BlendMode mode;
    pixman_op_t op;
    int tolerance;
};

// Tolerance 0 demands byte-for-byte agreement. OpacityIsASolidMask takes entries 0, 1 and 8 by
// position, so reordering this table changes what that test covers.
const Counterpart kCounterparts[] = {
    {NORMAL, PIXMAN_OP_OVER, 0},           {SCREEN, PIXMAN_OP_SCREEN, 0},
    {OVERLAY, PIXMAN_OP_OVERLAY, 0},       {DARKEN, PIXMAN_OP_DARKEN, 0},
    {LIGHTEN, PIXMAN_OP_LIGHTEN, 0},       {HARD_LIGHT, PIXMAN_OP_HARD_LIGHT, 0},
    {DIFFERENCE, PIXMAN_OP_DIFFERENCE, 0}, {EXCLUSION, PIXMAN_OP_EXCLUSION, 0},
    {MULTIPLY, PIXMAN_OP_MULTIPLY, 1},     {COLOR_DODGE, PIXMAN_OP_COLOR_DODGE, 1},
    {COLOR_BURN, PIXMAN_OP_COLOR_BURN, 1}, {SOFT_LIGHT, PIXMAN_OP_SOFT_LIGHT, 1},
};

// One 32-bit draw per pixel: alpha from the top byte, or 255 when opaque, and each colour byte
// reduced modulo a + 1 so it never exceeds alpha. For a = 64 a raw byte of 200 becomes 200 % 65 =
// 5; for a = 0 every colour is 0.
std::vector<PremultipliedColorA> random_premultiplied(int n, unsigned seed, bool opaque)
{
    std::mt19937 rng(seed);
    std::vector<PremultipliedColorA> pixels(n);
    for (PremultipliedColorA& p : pixels) {
        const unsigned v = rng();
        p.a = opaque ? 255 : static_cast<unsigned char>(v >> 24);
        p.b = static_cast<unsigned char>((v & 255) % (p.a + 1u));
        p.g = static_cast<unsigned char>(((v >> 8) & 255) % (p.a + 1u));
        p.r = static_cast<unsigned char>(((v >> 16) & 255) % (p.a + 1u));
    }
    return pixels;
}

// pixman's coordinates are 16-bit: the pixels are laid out in rows of 256.
constexpr int kPixmanWidth = 256;

// Wraps the vector's own storage, so pixman reads and writes pixels.data() in place; the vector
// must outlive the image and must not reallocate meanwhile. a8r8g8b8 holds alpha in the top byte
// and blue in the lowest byte of each 32-bit word.
pixman_image_t* pixman_view(std::vector<PremultipliedColorA>& pixels)
{
    EXPECT_EQ(pixels.size() % kPixmanWidth, 0u) << "whole rows only";
    const int rows = static_cast<int>(pixels.size()) / kPixmanWidth;
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, kPixmanWidth, rows,
                                    reinterpret_cast<uint32_t*>(pixels.data()), kPixmanWidth * 4);
}

// pixman's result of source over destination with the operator, and a solid mask of the alpha given.
std::vector<PremultipliedColorA> pixman_result(std::vector<PremultipliedColorA> source,
                                               std::vector<PremultipliedColorA> destination, pixman_op_t op,
                                               int maskAlpha = 255)
{
    // source and destination arrive by value, so compositing writes into the local destination,
    // which is returned, and the caller's vectors stay unchanged for the next operator.
    pixman_image_t* s = pixman_view(source);
    pixman_image_t* d = pixman_view(destination);
    pixman_image_t* mask = nullptr;
    // At full alpha the mask stays null and pixman composites without one.
    if (maskAlpha != 255) {
        // Times 257 widens 8 bits to pixman's 16: 255 gives 65535, 128 gives 32896.
        const pixman_color_t colour{0, 0, 0, static_cast<uint16_t>(maskAlpha * 257)};
        mask = pixman_image_create_solid_fill(&colour);
    }
    pixman_image_composite32(op, s, mask, d, 0, 0, 0, 0, 0, 0, kPixmanWidth,
                             static_cast<int>(destination.size()) / kPixmanWidth);
    pixman_image_unref(s);
    pixman_image_unref(d);
    if (mask)
        pixman_image_unref(mask);
    return destination;
}

// Blends one row n pixels wide; the bounding box corners are inclusive, so (n - 1, 0) is the last
// pixel. opacity goes on the source plane.
std::vector<PremultipliedColorA> our_result(const std::vector<PremultipliedColorA>& source,
                                            std::vector<PremultipliedColorA> destination, BlendMode mode,
                                            float opacity = 1.0f)
{
    const int n = static_cast<int>(destination.size());
    detail::blend_planes(plane_of(destination, n), source_plane_of(source, n, opacity), mode,
                         BoundingBox<int>{0, 0, n - 1, 0});
    return destination;
}

// Channels are promoted to int before subtracting, so (10, 20, 30, 40) against (11, 20, 28, 40)
// gives 2 rather than a wrapped byte.
int channel_gap(const PremultipliedColorA& x, const PremultipliedColorA& y)
{
    return std::max({std::abs(x.b - y.b), std::abs(x.g - y.g), std::abs(x.r - y.r), std::abs(x.a - y.a)});
}

// Counts the pixels beyond the tolerance and reports the first few with their inputs.
void expect_close(const char* what, const std::vector<PremultipliedColorA>& source,
                  const std::vector<PremultipliedColorA>& destination,
                  const std::vector<PremultipliedColorA>& ours,
                  const std::vector<PremultipliedColorA>& theirs, int tolerance)
{
    int failures = 0;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        if (channel_gap(ours[i], theirs[i]) <= tolerance)
            continue;
        if (++failures <= 5)
            ADD_FAILURE() << what << ": " << source[i] << " over " << destination[i] << " gives " << ours[i]
                          << ", pixman " << theirs[i] << " (tolerance " << tolerance << ")";
    }
    EXPECT_EQ(failures, 0) << what << ": pixels beyond the tolerance";
}

TEST(BlendAgainstPixman, RandomPremultipliedPairs)
{
    // Different seeds keep source and destination distinct; both are reused unchanged for every
    // operator, since each result function works on its own copy.
    const auto source = random_premultiplied(kPairs, 21, false);
    const auto destination = random_premultiplied(kPairs, 22, false);
    for (const Counterpart& c : kCounterparts)
        expect_close(mode_name(c.mode), source, destination, our_result(source, destination, c.mode),
                     pixman_result(source, destination, c.op), c.tolerance);
}

TEST(BlendAgainstPixman, EveryOpaqueGreyPair)
{
    std::vector<PremultipliedColorA> source, destination;
    // 256 * 256 = 65536 pairs, exactly 256 rows; pair k has source grey k / 256 and destination
    // grey k % 256.
    for (int s = 0; s < 256; ++s)
        for (int d = 0; d < 256; ++d) {
            source.push_back(premultiplied_bgra(s, s, s, 255));
            destination.push_back(premultiplied_bgra(d, d, d, 255));
        }
    for (const Counterpart& c : kCounterparts)
        expect_close(mode_name(c.mode), source, destination, our_result(source, destination, c.mode),
                     pixman_result(source, destination, c.op), c.tolerance);
}

// pixman's ADD saturates the plain sum, alpha included; ours clamps each colour to
// the result alpha. The two meet where the destination is opaque.
TEST(BlendAgainstPixman, AddOverAnOpaqueDestination)
{
    // Tolerance 0, and ADD is compared only here rather than through kCounterparts.
    const auto source = random_premultiplied(kPairs, 23, false);
    const auto destination = random_premultiplied(kPairs, 24, true);
    expect_close("ADD", source, destination, our_result(source, destination, ADD),
                 pixman_result(source, destination, PIXMAN_OP_ADD), 0);
}

TEST(BlendAgainstPixman, OpacityIsASolidMask)
{
    // 131072 pixels make 512 whole rows of 256.
    const auto source = random_premultiplied(131072, 25, false);
    const auto destination = random_premultiplied(131072, 26, false);
    // Ours takes alpha / 255 as a float opacity, pixman the same alpha as a mask: 128 gives
    // 0.50196 on one side and 32896 on the other.
    for (const int alpha : {0, 1, 64, 127, 128, 200, 254})
        for (const Counterpart& c : {kCounterparts[0], kCounterparts[1], kCounterparts[8]}) {
            const std::string what =
                std::string(mode_name(c.mode)) + " at opacity " + std::to_string(alpha) + "/255";
            expect_close(what.c_str(), source, destination,
                         our_result(source, destination, c.mode, alpha / 255.0f),
                         pixman_result(source, destination, c.op, alpha), c.tolerance);
        }
}

} // namespace
