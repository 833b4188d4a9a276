/*
 * Checks that detail::premultiply_pixels and detail::unpremultiply_pixels, given four-byte pixels
 * with alpha last, change the bytes exactly as premultiply_channel and unpremultiply_channel do
 * when applied one channel at a time. check_both_runs copies the input twice and runs each bulk
 * routine in place on its own copy. It then hands each result, with the plain reference, to
 * expect_same_pixels, which names the pixel, byte, input value and alpha of every difference.
 * Inputs are all 65536 colour and alpha pairs, then seeded random buffers of 0 to 39 pixels and
 * one of 100003 pixels, with runs of alpha 0 and 255.
 */
#include "common/image/alpha.h"
#include "common/image/alpha_runs.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using Pixels = std::vector<unsigned char>;

// The one-byte formulas applied pixel by pixel: what the runs must give.
Pixels premultiplied_plainly(Pixels pixels)
{
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        for (int k = 0; k < 3; ++k)
            pixels[i + k] = premultiply_channel(pixels[i + k], pixels[i + 3]);
    return pixels;
}

Pixels unpremultiplied_plainly(Pixels pixels)
{
    // The reference leaves a pixel with alpha 0 exactly as it was, colour bytes included, so the
    // bulk routine must do the same for such pixels.
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        if (pixels[i + 3] != 0)
            for (int k = 0; k < 3; ++k)
                pixels[i + k] = unpremultiply_channel(pixels[i + k], pixels[i + 3]);
    return pixels;
}

// Each (colour, alpha) pair once in every colour byte: pixel a * 256 + c holds
// c, 255 - c and 7c + 3 (mod 256), then a.
Pixels every_pair()
{
    Pixels pixels;
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c < 256; ++c)
            pixels.insert(pixels.end(),
                          {static_cast<unsigned char>(c), static_cast<unsigned char>(255 - c),
                           static_cast<unsigned char>((7 * c + 3) & 255), static_cast<unsigned char>(a)});
    return pixels;
}

// Random pixels with runs of opaque and of transparent ones in between.
Pixels random_pixels(std::mt19937& rng, int count)
{
    Pixels pixels(count * 4);
    for (unsigned char& byte : pixels)
        byte = static_cast<unsigned char>(rng());
    for (int i = 0; i < count;) {
        // Runs are 0 to 11 pixels long. Kind 0 makes a run transparent, kind 1 opaque, and kind 2
        // keeps the random alphas. Stepping by run + 1 leaves one random-alpha pixel after each
        // run.
        const int run = static_cast<int>(rng() % 12);
        const unsigned kind = rng() % 3;
        for (int j = i; j < i + run && j < count; ++j)
            if (kind < 2)
                pixels[j * 4 + 3] = kind == 0 ? 0 : 255;
        i += run + 1;
    }
    return pixels;
}

void expect_same_pixels(const Pixels& input, const Pixels& got, const Pixels& expected)
{
    ASSERT_EQ(got.size(), expected.size());
    int failures = 0;
    // Reporting stops after ten differing bytes, so one systematic difference does not flood the
    // log.
    for (std::size_t i = 0; i < got.size() && failures < 10; ++i)
        if (got[i] != expected[i]) {
            ++failures;
            ADD_FAILURE() << "pixel " << i / 4 << " byte " << i % 4 << ": from " << int(input[i]) << " alpha "
                          << int(input[i / 4 * 4 + 3]) << " expected " << int(expected[i]) << ", got "
                          << int(got[i]);
        }
}

void check_both_runs(const Pixels& input)
{
    Pixels premultiplied = input;
    detail::premultiply_pixels(premultiplied.data(), static_cast<int>(input.size() / 4));
    expect_same_pixels(input, premultiplied, premultiplied_plainly(input));

    Pixels straight = input;
    detail::unpremultiply_pixels(straight.data(), static_cast<int>(input.size() / 4));
    expect_same_pixels(input, straight, unpremultiplied_plainly(input));
}

TEST(AlphaRuns, EveryColourAndAlphaPairGivesThePlainFormulasBytes)
{
    check_both_runs(every_pair());
}

TEST(AlphaRuns, RandomRunsOfEveryLengthGiveThePlainFormulasBytes)
{
    std::mt19937 rng(15);
    // Counts 0 to 39 cover the empty buffer and many short lengths, so buffers that end part way
    // through a run are reached.
    for (int count = 0; count < 40; ++count) {
        SCOPED_TRACE(count);
        check_both_runs(random_pixels(rng, count));
    }
    check_both_runs(random_pixels(rng, 100003));
}

} // namespace
