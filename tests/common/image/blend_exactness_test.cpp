// The kernels compute the polynomial modes in exact integers, NORMAL and ADD
// four pixels at a time, and the dividing modes on four double lanes; they must
// give the very bytes of the plain formulas (the same compositor without the
// integer or lane form).

#include "blend_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

namespace {

namespace m = detail::blend_modes;

template <typename Pixel, BlendMode M, detail::SeparableFunction F>
using Formula = detail::PixelCompositor<detail::SeparableMode<M, F>, Pixel>;

// Every valid premultiplied channel pair: sC <= sA and dC <= dA for all alphas,
// three pairs to a pixel, through the kernel that Blend runs; about a billion
// pairs per mode, spread over the machine's threads.
template <BlendMode M, detail::SeparableFunction F> void check_every_valid_pair()
{
    const Formula<PremultipliedColorA, M, F> formula(1.0f);
    std::atomic<long> mismatches{0};
    std::atomic<int> nextAlpha{0};
    const auto work = [&] {
        std::vector<PremultipliedColorA> source, destination, expected;
        for (int sA; (sA = nextAlpha++) < 256;)
            for (int dA = 0; dA < 256; ++dA) {
                source.clear();
                destination.clear();
                int channel = 0;
                for (int sC = 0; sC <= sA; ++sC)
                    for (int dC = 0; dC <= dA; ++dC) {
                        if (channel == 0) {
                            source.push_back(premultiplied_bgra(0, 0, 0, sA));
                            destination.push_back(premultiplied_bgra(0, 0, 0, dA));
                        }
                        unsigned char* s = &source.back().b + channel;
                        unsigned char* d = &destination.back().b + channel;
                        *s = static_cast<unsigned char>(sC);
                        *d = static_cast<unsigned char>(dC);
                        channel = (channel + 1) % 3;
                    }
                expected = destination;
                for (std::size_t i = 0; i < source.size(); ++i)
                    formula(expected[i], source[i]);
                const int n = static_cast<int>(source.size());
                detail::blend_planes(plane_of(destination, n), source_plane_of(source, n), M,
                                     BoundingBox<int>{0, 0, n - 1, 0});
                for (int i = 0; i < n; ++i)
                    if (!(destination[i] == expected[i]) && mismatches++ < 5)
                        ADD_FAILURE() << mode_name(M) << ": " << source[i] << " over the pixel that became "
                                      << destination[i] << ", the formula gives " << expected[i];
            }
    };
    std::vector<std::thread> threads(std::max(1u, std::thread::hardware_concurrency()));
    for (std::thread& t : threads)
        t = std::thread(work);
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(mismatches.load(), 0) << mode_name(M);
}

TEST(BlendExactness, NormalEveryValidPremultipliedPair)
{
    check_every_valid_pair<NORMAL, m::normal>();
}

TEST(BlendExactness, AddEveryValidPremultipliedPair)
{
    check_every_valid_pair<ADD, m::add>();
}

TEST(BlendExactness, MultiplyEveryValidPremultipliedPair)
{
    check_every_valid_pair<MULTIPLY, m::multiply>();
}

TEST(BlendExactness, ColorDodgeEveryValidPremultipliedPair)
{
    check_every_valid_pair<COLOR_DODGE, m::color_dodge<double>>();
}

TEST(BlendExactness, ColorBurnEveryValidPremultipliedPair)
{
    check_every_valid_pair<COLOR_BURN, m::color_burn<double>>();
}

template <typename Pixel> std::vector<Pixel> any_bytes(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<Pixel> pixels(n);
    for (Pixel& p : pixels) {
        const unsigned v = rng();
        p = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
             static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        // Some empty pixels, to reach the copy and skip steps.
        if ((v & 0x3F) == 0)
            p.a = 0;
    }
    return pixels;
}

// Any bytes at all, premultiplied colour bytes above their alpha included, at
// full and partial opacity.
template <BlendMode M, detail::SeparableFunction F> void check_random_bytes()
{
    const int n = 300000;
    const auto check = [&](auto pixel) {
        using Pixel = decltype(pixel);
        const auto source = any_bytes<Pixel>(n, 41 + M);
        const auto start = any_bytes<Pixel>(n, 42 + M);
        for (const float opacity : {1.0f, 0.6f}) {
            const Formula<Pixel, M, F> formula(opacity);
            auto expected = start;
            for (int i = 0; i < n; ++i)
                formula(expected[i], source[i]);
            auto destination = start;
            detail::blend_planes(plane_of(destination, n), source_plane_of(source, n, opacity), M,
                                 BoundingBox<int>{0, 0, n - 1, 0});
            int mismatches = 0;
            for (int i = 0; i < n; ++i)
                if (!(destination[i] == expected[i]) && mismatches++ < 5)
                    ADD_FAILURE() << mode_name(M) << " at opacity " << opacity << ": " << source[i]
                                  << " over " << start[i] << " gives " << destination[i] << ", the formula "
                                  << expected[i];
            EXPECT_EQ(mismatches, 0) << mode_name(M);
        }
    };
    check(StraightColorA{});
    check(PremultipliedColorA{});
}

TEST(BlendExactness, IntegerFormsEqualTheFormulasForAnyBytes)
{
    check_random_bytes<NORMAL, m::normal>();
    check_random_bytes<ADD, m::add>();
    check_random_bytes<SUBTRACT, m::subtract>();
    check_random_bytes<LINEAR_BURN, m::linear_burn>();
    check_random_bytes<DARKEN, m::darken>();
    check_random_bytes<LIGHTEN, m::lighten>();
    check_random_bytes<MULTIPLY, m::multiply>();
    check_random_bytes<SCREEN, m::screen>();
    check_random_bytes<OVERLAY, m::overlay>();
    check_random_bytes<HARD_LIGHT, m::hard_light>();
    check_random_bytes<LINEAR_LIGHT, m::linear_light>();
    check_random_bytes<PIN_LIGHT, m::pin_light>();
    check_random_bytes<HARD_MIX, m::hard_mix>();
    check_random_bytes<DIFFERENCE, m::difference>();
    check_random_bytes<EXCLUSION, m::exclusion>();
}

TEST(BlendExactness, LaneFormsEqualTheFormulasForAnyBytes)
{
    check_random_bytes<COLOR_DODGE, m::color_dodge<double>>();
    check_random_bytes<COLOR_BURN, m::color_burn<double>>();
}

// The four-pixel kernels as a processor without AVX2 runs them: any bytes,
// next to the formula pixel by pixel.
template <BlendMode M, detail::SeparableFunction F, typename Kernel> void check_without_avx2(Kernel kernel)
{
    const int n = 100003;
    const auto source = any_bytes<PremultipliedColorA>(n, 51 + M);
    const auto start = any_bytes<PremultipliedColorA>(n, 52 + M);
    const Formula<PremultipliedColorA, M, F> formula(1.0f);
    auto expected = start;
    for (int i = 0; i < n; ++i)
        formula(expected[i], source[i]);
    auto destination = start;
    const int done = kernel(destination.data(), source.data(), n);
    ASSERT_EQ(done, n / 4 * 4);
    int mismatches = 0;
    for (int i = 0; i < done; ++i)
        if (!(destination[i] == expected[i]) && mismatches++ < 5)
            ADD_FAILURE() << mode_name(M) << ": " << source[i] << " over " << start[i] << " gives "
                          << destination[i] << ", the formula " << expected[i];
    EXPECT_EQ(mismatches, 0) << mode_name(M);
}

TEST(BlendExactness, FourPixelKernelsWithoutAvx2EqualTheFormulas)
{
    // Called from lambdas: an always-inline kernel cannot be called through a pointer when
    // the optimiser does not resolve it, as at -O1 in the sanitizer builds.
    check_without_avx2<ADD, m::add>(detail::add_blocks);
    check_without_avx2<COLOR_DODGE, m::color_dodge<double>>(
        [](PremultipliedColorA* d, const PremultipliedColorA* s, int n) {
            return detail::formula_blocks<m::color_dodge<detail::Double4>>(d, s, n);
        });
    check_without_avx2<COLOR_BURN, m::color_burn<double>>(
        [](PremultipliedColorA* d, const PremultipliedColorA* s, int n) {
            return detail::formula_blocks<m::color_burn<detail::Double4>>(d, s, n);
        });
}

} // namespace
