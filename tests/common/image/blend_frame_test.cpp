// The compositing frame: regions, sampling, transparent pixels, opacity, and the
// properties that hold in every mode.

#include "blend_test_support.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

namespace {

using detail::blend_planes;

// Each BlendMode appears once. The static_assert below fails to compile if kBlendModeCount changes
// without this table changing with it.
const BlendMode kAllModes[] = {NORMAL,     ADD,         SUBTRACT,     LINEAR_BURN, DARKEN,   LIGHTEN,
                               MULTIPLY,   SCREEN,      COLOR_DODGE,  COLOR_BURN,  OVERLAY,  HARD_LIGHT,
                               SOFT_LIGHT, VIVID_LIGHT, LINEAR_LIGHT, PIN_LIGHT,   HARD_MIX, DIFFERENCE,
                               EXCLUSION,  HUE,         SATURATION,   COLOR,       VALUE};
static_assert(sizeof(kAllModes) / sizeof(kAllModes[0]) == kBlendModeCount, "every mode");

// Alpha is drawn first because it bounds the colour draws: premultiplied channels stay at or below
// alpha, as a valid premultiplied pixel needs, while straight channels may take any byte.
template <typename Pixel> Pixel random_pixel(std::mt19937& rng)
{
    std::uniform_int_distribution<int> byte(0, 255);
    Pixel p{};
    p.a = static_cast<unsigned char>(byte(rng));
    const int top = std::is_same<Pixel, PremultipliedColorA>::value ? p.a : 255;
    std::uniform_int_distribution<int> colour(0, top);
    p.b = static_cast<unsigned char>(colour(rng));
    p.g = static_cast<unsigned char>(colour(rng));
    p.r = static_cast<unsigned char>(colour(rng));
    return p;
}

// Seeded, so a given seed always yields the same pixels; the tests pass different seeds for source
// and destination so the two differ.
template <typename Pixel> std::vector<Pixel> random_pixels(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<Pixel> pixels(n);
    for (Pixel& p : pixels)
        p = random_pixel<Pixel>(rng);
    return pixels;
}

// Typed suite: each TYPED_TEST below runs once with straight and once with premultiplied pixels.
template <typename Pixel> class BlendFrame : public ::testing::Test
{
};
using ColourPixels = ::testing::Types<StraightColorA, PremultipliedColorA>;
TYPED_TEST_SUITE(BlendFrame, ColourPixels);

TYPED_TEST(BlendFrame, TransparentSourceLeavesTheDestinationInEveryMode)
{
    using Pixel = TypeParam;
    // Includes destinations with alpha 0 but nonzero colour bytes; these must come back unchanged
    // too, not cleared.
    for (const BlendMode mode : kAllModes)
        for (const Pixel d :
             {Pixel{0, 0, 0, 0}, Pixel{10, 20, 30, 0}, Pixel{40, 50, 60, 200}, Pixel{9, 8, 7, 255}})
            for (const float opacity : {1.0f, 0.5f}) {
                const Pixel s{200, 100, 50, 0};
                EXPECT_EQ(blend_one(s, d, mode, opacity), d) << mode_name(mode) << " over " << d;
            }
}

// A source that the opacity step makes transparent changes nothing either: not
// even a straight destination, which the trip through premultiplied values
// would otherwise re-round, nor an empty one.
TYPED_TEST(BlendFrame, SourceMadeTransparentByOpacityLeavesTheDestination)
{
    using Pixel = TypeParam;
    // Small alphas such as 2 and 7 are where a round trip through premultiplied values would show
    // as changed colour bytes; the opacities include 0, a value small enough to round alpha 100 to
    // 0, and negative ones.
    const Pixel destinations[] = {Pixel{1, 2, 1, 2}, Pixel{200, 3, 100, 7}, Pixel{10, 20, 30, 0}};
    for (const BlendMode mode : kAllModes)
        for (const Pixel d : destinations)
            for (const float opacity : {0.0f, 0.001f, -0.5f, -1e9f}) {
                const Pixel s{40, 40, 40, 100};
                EXPECT_EQ(blend_one(s, d, mode, opacity), d)
                    << mode_name(mode) << " at opacity " << opacity << " over " << d;
            }
}

TYPED_TEST(BlendFrame, AnySourceOverAnOpaqueDestinationGivesAnOpaquePixel)
{
    using Pixel = TypeParam;
    const auto sources = random_pixels<Pixel>(500, 1);
    // Only the alphas are forced to 255; colours stay random, so every mode meets a wide range of
    // channel values.
    auto destinations = random_pixels<Pixel>(500, 2);
    for (Pixel& d : destinations)
        d.a = 255;
    for (const BlendMode mode : kAllModes)
        for (std::size_t i = 0; i < sources.size(); ++i) {
            const Pixel out = blend_one(sources[i], destinations[i], mode);
            EXPECT_EQ(out.a, 255) << mode_name(mode) << ": " << sources[i] << " over " << destinations[i];
        }
}

TYPED_TEST(BlendFrame, IndexListEqualsBoxInEveryMode)
{
    using Pixel = TypeParam;
    const int w = 16, h = 8;
    const auto source = random_pixels<Pixel>(w * h, 3);
    const auto start = random_pixels<Pixel>(w * h, 4);
    // Every pixel of the box (2, 1, 12, 6), once.
    std::vector<int> list{-7};
    for (int y = 1; y <= 6; ++y)
        for (int x = 2; x <= 12; ++x)
            list.push_back(x + y * w);
    const ImageOneFrame_PixelsIndicesIterator indices = index_list(list);
    for (const BlendMode mode : kAllModes)
        for (const float opacity : {1.0f, 0.6f}) {
            auto byBox = start;
            auto byList = start;
            blend_planes(plane_of(byBox, w), source_plane_of(source, w, opacity), mode,
                         BoundingBox<int>{2, 1, 12, 6});
            blend_planes(plane_of(byList, w), source_plane_of(source, w, opacity), mode, &indices);
            // The whole buffer is compared, so pixels outside the box must also stay the same
            // under both forms.
            for (int i = 0; i < w * h; ++i)
                ASSERT_EQ(byList[i], byBox[i]) << mode_name(mode) << " pixel " << i;
        }
}

TYPED_TEST(BlendFrame, EmptyBoxChangesNothing)
{
    using Pixel = TypeParam;
    const auto source = random_pixels<Pixel>(16, 5);
    const auto start = random_pixels<Pixel>(16, 6);
    // Boxes with x1 below x0, with y1 below y0, and a default-constructed one; each must leave the
    // destination as it was.
    for (const BoundingBox<int> box :
         {BoundingBox<int>{2, 0, 1, 3}, BoundingBox<int>{0, 3, 3, 2}, BoundingBox<int>{}}) {
        auto d = start;
        blend_planes(plane_of(d, 4), source_plane_of(source, 4), NORMAL, box);
        EXPECT_EQ(d, start) << "box " << box.x0 << " " << box.y0 << " " << box.x1 << " " << box.y1;
    }
}

// A box reaching outside the destination is clipped to it, once per call.
TYPED_TEST(BlendFrame, BoxOutsideTheDestinationIsClipped)
{
    using Pixel = TypeParam;
    const int w = 4, h = 3;
    const auto source = random_pixels<Pixel>(w * h, 7);
    const auto start = random_pixels<Pixel>(w * h, 8);
    auto whole = start;
    blend_planes(plane_of(whole, w), source_plane_of(source, w), MULTIPLY,
                 BoundingBox<int>{0, 0, w - 1, h - 1});
    auto clipped = start;
    // Corners far outside the 4 x 3 image clip to the full image, so the result matches the
    // explicit full box.
    blend_planes(plane_of(clipped, w), source_plane_of(source, w), MULTIPLY,
                 BoundingBox<int>{-5, -9, 100, 1000});
    EXPECT_EQ(clipped, whole);

    auto corner = start;
    // From (3, 2) onward only the last pixel, index 11, lies inside the image; all other pixels
    // must stay as they were.
    blend_planes(plane_of(corner, w), source_plane_of(source, w), MULTIPLY, BoundingBox<int>{3, 2, 50, 50});
    for (int i = 0; i < w * h - 1; ++i)
        EXPECT_EQ(corner[i], start[i]) << "pixel " << i << " lies outside the box";
    EXPECT_EQ(corner[w * h - 1], whole[w * h - 1]);

    auto outside = start;
    // x0 = 4 equals the width, so the box lies wholly to the right of the image and nothing
    // changes.
    blend_planes(plane_of(outside, w), source_plane_of(source, w), MULTIPLY, BoundingBox<int>{4, 0, 9, 2});
    EXPECT_EQ(outside, start);
}

// At equal scales a box is also kept within the source's buffer.
TYPED_TEST(BlendFrame, BoxIsClippedToASmallerSource)
{
    using Pixel = TypeParam;
    // The source holds two rows of width 4 while the box spans four rows; rows 2 and 3 have no
    // source pixels and must be left alone.
    const auto source = random_pixels<Pixel>(8, 9); // two rows of four
    const auto start = random_pixels<Pixel>(16, 10);
    auto d = start;
    blend_planes(plane_of(d, 4), source_plane_of(source, 4), NORMAL, BoundingBox<int>{0, 0, 3, 3});
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(d[i], blend_one(source[i], start[i], NORMAL)) << "pixel " << i;
    for (int i = 8; i < 16; ++i)
        EXPECT_EQ(d[i], start[i]) << "pixel " << i << " has no source";
}

// Destination at scale 2 over a source at scale 1: destination (x, y) reads source (2x, 2y).
TYPED_TEST(BlendFrame, DifferentScalesSampleTheSourceCellCorner)
{
    using Pixel = TypeParam;
    // At scale 2 the destination stands for the 9 x 5 source reduced to 4 x 2, and each of its
    // pixels reads the top-left source pixel of its 2 x 2 cell.
    const int sw = 9, sh = 5; // the destination's reduced image is 4 x 2
    const auto source = random_pixels<Pixel>(sw * sh, 11);
    const auto start = random_pixels<Pixel>(4 * 2, 12);
    auto d = start;
    blend_planes(plane_of(d, 4, 2), source_plane_of(source, sw, 1.0f, 1), SCREEN,
                 BoundingBox<int>{0, 0, 3, 1});
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(d[x + y * 4], blend_one(source[2 * x + 2 * y * sw], start[x + y * 4], SCREEN))
                << "destination (" << x << ", " << y << ")";
    // Destination pixel (3, 1) is composited with source pixel (6, 2).
    EXPECT_EQ(d[3 + 4], blend_one(source[6 + 2 * sw], start[3 + 4], SCREEN));

    // A source too small for the sampled cells is not read beyond its edge.
    const auto small = random_pixels<Pixel>(5 * 3, 13);
    // With a 5 x 3 source, column x = 3 would read source column 6, past width 5, so those
    // destination pixels keep their start values; rows read source rows 0 and 2, both inside
    // height 3.
    auto e = start;
    blend_planes(plane_of(e, 4, 2), source_plane_of(small, 5, 1.0f, 1), SCREEN, BoundingBox<int>{0, 0, 3, 1});
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool sampled = 2 * x < 5 && 2 * y < 3;
            const Pixel expected =
                sampled ? blend_one(small[2 * x + 2 * y * 5], start[x + y * 4], SCREEN) : start[x + y * 4];
            EXPECT_EQ(e[x + y * 4], expected) << "destination (" << x << ", " << y << ")";
        }
}

TYPED_TEST(BlendFrame, IndexListWalk)
{
    using Pixel = TypeParam;
    // A half-alpha source, so blending once and twice give different pixels and a repeated index
    // can be told apart from a single one.
    const Pixel s{0, 0, 128, 128};
    const Pixel d0{255, 0, 0, 255};
    const std::vector<Pixel> source(6, s);
    const Pixel once = blend_one(s, d0, NORMAL);
    const Pixel twice = blend_one(s, once, NORMAL);
    // The entry at current is not visited, the one at last is; negative entries
    // and entries beyond either buffer are skipped; a repeated index is blended twice.
    const std::vector<int> list{1, -1, 2, 4, 4, 6, 1000, -5, 5};
    // Six destination pixels at width 3. Entries 6 and 1000 point past both buffers and are
    // skipped, -1 and -5 are negative, and 4 appears twice.
    std::vector<Pixel> d(6, d0);
    const ImageOneFrame_PixelsIndicesIterator indices = index_list(list);
    blend_planes(plane_of(d, 3), source_plane_of(source, 3), NORMAL, &indices);
    const std::vector<Pixel> expected{d0, d0, once, d0, twice, once};
    EXPECT_EQ(d, expected);

    std::vector<Pixel> untouched(6, d0);
    // Both ends point at the same entry, so the walk has nothing to visit.
    const ImageOneFrame_PixelsIndicesIterator none{list.data() + 2, list.data() + 2};
    blend_planes(plane_of(untouched, 3), source_plane_of(source, 3), NORMAL, &none);
    EXPECT_EQ(untouched, std::vector<Pixel>(6, d0)) << "current equal to last visits nothing";
}

TYPED_TEST(BlendFrame, SourceMayBeTheDestination)
{
    using Pixel = TypeParam;
    const auto start = random_pixels<Pixel>(12, 14);
    for (const BlendMode mode : kAllModes) {
        auto pixels = start;
        const detail::BlendPlane<Pixel> plane = plane_of(pixels, 4);
        // The source plane points at the same pixels as the destination. The expected result is
        // each start pixel blended with itself, so each pixel must be read before it is written.
        blend_planes(plane, detail::BlendPlane<const Pixel>{plane.pixels, 4, 3, 12, 1, 1.0f}, mode,
                     BoundingBox<int>{0, 0, 3, 2});
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(pixels[i], blend_one(start[i], start[i], mode)) << mode_name(mode) << " pixel " << i;
    }
}

TYPED_TEST(BlendFrame, ModeOutsideTheTableThrows)
{
    using Pixel = TypeParam;
    std::vector<Pixel> d(1);
    const std::vector<Pixel> s(1);
    const std::vector<int> list{0, 0};
    const ImageOneFrame_PixelsIndicesIterator indices = index_list(list);
    // -1 lies below the table, 23 equals the mode count, and 1000 is far beyond it. Both the box
    // and the index-list forms must throw.
    for (const int mode : {-1, 23, 1000}) {
        EXPECT_THROW(blend_planes(plane_of(d, 1), source_plane_of(s, 1), static_cast<BlendMode>(mode),
                                  BoundingBox<int>{0, 0, 0, 0}),
                     std::runtime_error)
            << mode;
        EXPECT_THROW(
            blend_planes(plane_of(d, 1), source_plane_of(s, 1), static_cast<BlendMode>(mode), &indices),
            std::runtime_error)
            << mode;
    }
}

// This single-channel overload ignores mode and opacity; the expected values fit s + d - s * d /
// 255 rounded, e.g. 128 and 128 give 256 - 64.25 = 191.75, so 192, and any 255 gives 255.
TEST(BlendOneChannel, SameInEveryModeWhateverTheOpacity)
{
    const struct
    {
        int source, destination, expected;
    } cases[] = {{128, 128, 192}, {255, 0, 255}, {255, 77, 255}, {0, 255, 255}, {90, 255, 255}, {0, 77, 77}};
    for (const BlendMode mode : kAllModes)
        for (const float opacity : {1.0f, 0.25f, 0.0f})
            for (const auto& c : cases) {
                const auto got = blend_one(static_cast<unsigned char>(c.source),
                                           static_cast<unsigned char>(c.destination), mode, opacity);
                EXPECT_EQ(got, c.expected) << mode_name(mode) << " " << c.source << " over " << c.destination
                                           << " at opacity " << opacity;
            }
}

} // namespace
