// Throughput of the blend modes and the pixel operations on 2048 x 2048 images,
// next to pixman's operators and memcpy measured in the same run.
//
//   build/bench/blend [repetitions [mode or operation name]]
//
// Figures are megapixels per second, the best of the repetitions; the
// destination is restored (untimed) before every repetition. A last table
// says which speed goals this run met.

#include "common/image/image.h"

#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

namespace {

// Every image in the run is this square, so each timed call touches 4,194,304 pixels and one
// repetition per figure is that many pixels.
constexpr int kSize = 2048;
constexpr int kPixels = kSize * kSize;

struct ModeRow
{
    BlendMode mode;
    const char* name;
    pixman_op_t pixmanOp; // PIXMAN_OP_CLEAR where pixman has no counterpart
    const char* note;
};

// One row per blend mode in enum order; the name is what the second command-line argument matches,
// and the pixman operator is the one compared against in the ratio column.
const ModeRow kModes[] = {
    {NORMAL, "NORMAL", PIXMAN_OP_OVER, "OVER"},
    {ADD, "ADD", PIXMAN_OP_ADD, ""},
    {SUBTRACT, "SUBTRACT", PIXMAN_OP_CLEAR, ""},
    {LINEAR_BURN, "LINEAR_BURN", PIXMAN_OP_CLEAR, ""},
    {DARKEN, "DARKEN", PIXMAN_OP_DARKEN, ""},
    {LIGHTEN, "LIGHTEN", PIXMAN_OP_LIGHTEN, ""},
    {MULTIPLY, "MULTIPLY", PIXMAN_OP_MULTIPLY, ""},
    {SCREEN, "SCREEN", PIXMAN_OP_SCREEN, ""},
    {COLOR_DODGE, "COLOR_DODGE", PIXMAN_OP_COLOR_DODGE, ""},
    {COLOR_BURN, "COLOR_BURN", PIXMAN_OP_COLOR_BURN, ""},
    {OVERLAY, "OVERLAY", PIXMAN_OP_OVERLAY, ""},
    {HARD_LIGHT, "HARD_LIGHT", PIXMAN_OP_HARD_LIGHT, ""},
    {SOFT_LIGHT, "SOFT_LIGHT", PIXMAN_OP_SOFT_LIGHT, ""},
    {VIVID_LIGHT, "VIVID_LIGHT", PIXMAN_OP_CLEAR, ""},
    {LINEAR_LIGHT, "LINEAR_LIGHT", PIXMAN_OP_CLEAR, ""},
    {PIN_LIGHT, "PIN_LIGHT", PIXMAN_OP_CLEAR, ""},
    {HARD_MIX, "HARD_MIX", PIXMAN_OP_CLEAR, ""},
    {DIFFERENCE, "DIFFERENCE", PIXMAN_OP_DIFFERENCE, ""},
    {EXCLUSION, "EXCLUSION", PIXMAN_OP_EXCLUSION, ""},
    {HUE, "HUE", PIXMAN_OP_HSL_HUE, "HSL_HUE, another model"},
    {SATURATION, "SATURATION", PIXMAN_OP_HSL_SATURATION, "HSL_SATURATION, another model"},
    {COLOR, "COLOR", PIXMAN_OP_HSL_COLOR, "HSL_COLOR, another model"},
    {VALUE, "VALUE", PIXMAN_OP_HSL_LUMINOSITY, "HSL_LUMINOSITY, another model"},
};
// Only the count is checked: a mode added without a row, or a row added twice in place of another,
// changes or keeps the count accordingly.
static_assert(sizeof(kModes) / sizeof(kModes[0]) == kBlendModeCount, "every mode");

// Set from the command line; a missing or non-numeric value leaves at least one repetition.
int gRepetitions = 3;
// When set, only the blend row or operation row of this exact name is measured; null measures all.
const char* gOnlyMode = nullptr;

// The speed each kernel should reach: a ratio to pixman's same operator (blend
// modes) or to memcpy (pixel operations), and the ratio this run measured.
struct Goal
{
    const char* name;
    double least;
    // Stays -1 when the named kernel was not measured, and the goals table then leaves it out.
    double measured = -1.0;
};
// Each least is the lowest acceptable ratio: the blend modes must match pixman, UnpremultiplyAlpha
// must reach a fifth of memcpy's speed.
Goal gGoals[] = {{"ADD", 1.0}, {"COLOR_DODGE", 1.0}, {"COLOR_BURN", 1.0}, {"UnpremultiplyAlpha", 0.2}};

void record(const char* name, double ratio)
{
    // Every goal of that name is updated; names in no goal are ignored.
    for (Goal& goal : gGoals)
        if (std::strcmp(goal.name, name) == 0)
            goal.measured = ratio;
}

void goals_table()
{
    std::printf("\nGoals\n");
    for (const Goal& goal : gGoals)
        if (goal.measured >= 0.0)
            std::printf("%-28s %10.2f at least %.2f: %s\n", goal.name, goal.measured, goal.least,
                        goal.measured >= goal.least ? "met" : "missed");
}

// Best time of the repetitions, in megapixels per second; reset runs untimed before each.
double mpix_per_second(const std::function<void()>& reset, const std::function<void()>& work,
                       int pixels = kPixels)
{
    // Keeping the fastest repetition discards runs slowed by other programs; reset is outside the
    // timed span.
    double best = 1e30;
    for (int i = 0; i < gRepetitions; ++i) {
        reset();
        const auto start = std::chrono::steady_clock::now();
        work();
        const auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double>(end - start).count());
    }
    // Example: 4,194,304 pixels whose best run took 0.002 s give 4194304 / 0.002 / 1e6 = 2097.2
    // Mpixel/s.
    return pixels / best / 1e6;
}

// Fixed seeds make every run fill the same pixels, so figures compare across runs.
template <typename T> void fill_random(detail::Image<T>& image, unsigned seed, bool premultiplied)
{
    std::mt19937 rng(seed);
    for (int i = 0; i < kPixels; ++i) {
        const unsigned v = rng();
        T& p = *image.GetPixel(i);
        p.a = static_cast<unsigned char>(v >> 24);
        // For premultiplied images each colour byte is reduced modulo alpha + 1, so no channel
        // exceeds alpha; e.g. a = 100 and a byte of 250 give 250 % 101 = 48. Straight images use
        // 256, which leaves the byte unchanged.
        const unsigned top = premultiplied ? p.a + 1u : 256u;
        p.b = static_cast<unsigned char>((v & 255) % top);
        p.g = static_cast<unsigned char>(((v >> 8) & 255) % top);
        p.r = static_cast<unsigned char>(((v >> 16) & 255) % top);
    }
}

struct Workload
{
    StraightImage straightSource{kSize, kSize};
    StraightImage straightStart{kSize, kSize};
    StraightImage straightTarget{kSize, kSize};
    Image premultipliedSource{kSize, kSize};
    Image premultipliedStart{kSize, kSize};
    Image premultipliedTarget{kSize, kSize};
    // Holds a leading -1 followed by every pixel index in order, for the list form of Blend.
    std::vector<int> indices;
    ImageOneFrame_PixelsIndicesIterator everyPixel;

    Workload() : indices(kPixels + 1)
    {
        fill_random(straightSource, 1, false);
        fill_random(straightStart, 2, false);
        fill_random(premultipliedSource, 3, true);
        fill_random(premultipliedStart, 4, true);
        indices[0] = -1;
        for (int i = 0; i < kPixels; ++i)
            indices[i + 1] = i;
        // The iterator is given the start of the list and a pointer kPixels entries on.
        everyPixel = {indices.data(), indices.data() + kPixels};
    }
};

// pixman draws straight into the workload's premultiplied buffers, so its figure covers the same
// memory as the kernel's; the stride is four bytes per pixel.
double pixman_figure(Workload& w, pixman_op_t op)
{
    pixman_image_t* source =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kSize, kSize,
                                 reinterpret_cast<uint32_t*>(w.premultipliedSource.GetData()), kSize * 4);
    pixman_image_t* target =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kSize, kSize,
                                 reinterpret_cast<uint32_t*>(w.premultipliedTarget.GetData()), kSize * 4);
    // Each repetition restores the target from the start image first, matching the reset of the
    // kernel's own premultiplied rows.
    const double figure = mpix_per_second(
        [&] { w.premultipliedTarget.CopyFrom(w.premultipliedStart); },
        [&] { pixman_image_composite32(op, source, nullptr, target, 0, 0, 0, 0, 0, 0, kSize, kSize); });
    pixman_image_unref(source);
    pixman_image_unref(target);
    return figure;
}

void blend_table(Workload& w)
{
    std::printf("Blend, Mpixel/s on %d x %d, best of %d\n", kSize, kSize, gRepetitions);
    std::printf("%-13s %10s %10s %10s %10s %10s %8s  %s\n", "mode", "straight", "straight", "premult",
                "premult", "pixman", "ratio", "");
    std::printf("%-13s %10s %10s %10s %10s %10s %8s\n", "", "box", "list", "box", "list", "",
                "(premult box)");
    // The far corner is kSize - 1 on each axis, the last pixel index, so the box spans the whole
    // image.
    const BoundingBox<int> box{0, 0, kSize - 1, kSize - 1};
    for (const ModeRow& row : kModes) {
        if (gOnlyMode && std::strcmp(gOnlyMode, row.name) != 0)
            continue;
        const auto resetStraight = [&] { w.straightTarget.CopyFrom(w.straightStart); };
        const auto resetPremultiplied = [&] { w.premultipliedTarget.CopyFrom(w.premultipliedStart); };
        // Four figures per mode: straight and premultiplied images, each through the box form and
        // the index-list form of Blend.
        const double straightBox =
            mpix_per_second(resetStraight, [&] { w.straightTarget.Blend(w.straightSource, row.mode, box); });
        const double straightList = mpix_per_second(
            resetStraight, [&] { w.straightTarget.Blend(w.straightSource, row.mode, &w.everyPixel); });
        const double premultipliedBox = mpix_per_second(
            resetPremultiplied, [&] { w.premultipliedTarget.Blend(w.premultipliedSource, row.mode, box); });
        const double premultipliedList = mpix_per_second(resetPremultiplied, [&] {
            w.premultipliedTarget.Blend(w.premultipliedSource, row.mode, &w.everyPixel);
        });
        // PIXMAN_OP_CLEAR marks a mode with no pixman counterpart, so its row shows dashes and
        // records no goal ratio.
        if (row.pixmanOp == PIXMAN_OP_CLEAR) {
            std::printf("%-13s %10.1f %10.1f %10.1f %10.1f %10s %8s\n", row.name, straightBox, straightList,
                        premultipliedBox, premultipliedList, "-", "-");
            continue;
        }
        const double pixman = pixman_figure(w, row.pixmanOp);
        // The goal ratio uses the premultiplied box figure, the form that matches pixman's
        // premultiplied a8r8g8b8 images.
        record(row.name, premultipliedBox / pixman);
        std::printf("%-13s %10.1f %10.1f %10.1f %10.1f %10.1f %8.2f  %s\n", row.name, straightBox,
                    straightList, premultipliedBox, premultipliedList, pixman, premultipliedBox / pixman,
                    row.note);
    }
}

void operations_table(Workload& w)
{
    // The two buffers hold different bytes, and their size equals one 2048 x 2048 image of four
    // bytes per pixel.
    std::vector<unsigned char> from(kPixels * 4, 7);
    std::vector<unsigned char> to(kPixels * 4, 9);
    const auto none = [] {};
    // Measured once before the table as the divisor of every row, so the memcpy row's own ratio is
    // a second measurement and need not be exactly 1.
    const double memcpyFigure =
        mpix_per_second(none, [&] { std::memcpy(to.data(), from.data(), from.size()); });

    Image transparent(kSize, kSize);
    const BoundingBox<int> box{0, 0, kSize - 1, kSize - 1};
    const auto resetPremultiplied = [&] { w.premultipliedTarget.CopyFrom(w.premultipliedStart); };
    const auto resetStraight = [&] { w.straightTarget.CopyFrom(w.straightStart); };
    struct
    {
        const char* name;
        std::function<void()> reset;
        std::function<void()> work;
    } rows[] = {
        {"memcpy", none, [&] { std::memcpy(to.data(), from.data(), from.size()); }},
        {"PremultiplyAlpha", resetStraight, [&] { w.straightTarget.PremultiplyAlpha(); }},
        {"UnpremultiplyAlpha", resetPremultiplied, [&] { w.premultipliedTarget.UnpremultiplyAlpha(); }},
        {"Fill", none,
         [&] {
             w.premultipliedTarget.Fill(box, PremultipliedColorA{10, 20, 30, 40});
         }},
        {"Clear", none,
         [&] {
             w.premultipliedTarget.Clear(PremultipliedColorA{10, 20, 30, 40});
         }},
        {"CopyFrom", none, [&] { w.premultipliedTarget.CopyFrom(w.premultipliedSource); }},
        {"CopyRect", none, [&] { w.premultipliedTarget.CopyRect(w.premultipliedSource, box); }},
        {"Blend transparent NORMAL", resetPremultiplied,
         [&] { w.premultipliedTarget.Blend(transparent, NORMAL, box); }},
        {"Blend transparent MULTIPLY", resetPremultiplied,
         [&] { w.premultipliedTarget.Blend(transparent, MULTIPLY, box); }},
    };
    std::printf("\nPixel operations, Mpixel/s on %d x %d, best of %d\n", kSize, kSize, gRepetitions);
    std::printf("%-28s %10s %10s\n", "operation", "Mpixel/s", "/ memcpy");
    for (const auto& row : rows) {
        // The memcpy row is kept under any filter so the chosen operation still prints beside its
        // baseline.
        if (gOnlyMode && std::strcmp(gOnlyMode, row.name) != 0 && std::strcmp("memcpy", row.name) != 0)
            continue;
        const double figure = mpix_per_second(row.reset, row.work);
        std::printf("%-28s %10.1f %10.2f\n", row.name, figure, figure / memcpyFigure);
        record(row.name, figure / memcpyFigure);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // atoi returns 0 for text that is not a number, which std::max raises to one repetition.
    if (argc > 1)
        gRepetitions = std::max(1, std::atoi(argv[1]));
    if (argc > 2)
        gOnlyMode = argv[2];
    // Built once, its random images are shared by both tables; building it fills six images and
    // the index list before anything is timed.
    Workload w;
    blend_table(w);
    operations_table(w);
    // Printed last because it only reports ratios the two tables recorded.
    goals_table();
    return 0;
}
