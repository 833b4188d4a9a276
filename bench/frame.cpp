// Frame cost of the real application while painting: a scripted drag through the input hooks,
// update() and draw() of an ofApp, per stage (stroke, brush, glow, scene, draw to the window) and
// per frame, for each symmetry type, at a 1300 x 900 scene and at the default artwork size. The
// figures are also given in plain copies of the paint canvas (its texture drawn into a buffer
// of its size), measured in the same run between the frames. Every row is measured several times
// and the best kept, since other programs may share the processor. Prints, and judges no goal
// (exit status 1) when a painting row shows no brush or no glow work: then nothing was painted.
#include "app_driver.h"
#include "kit/ofAppRunner.h"
#include "kit/ofFbo.h"
#include "kit/ofGraphics.h"
#include "verandel/FrameStages.h"
#include "verandel/SymmetryType.h"

#include <QApplication>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kWindowW = 1300;
constexpr int kWindowH = 900;
constexpr int kWarmUpFrames = 10;
constexpr int kMeasuredFrames = 60;
constexpr int kTypes[] = {CIRCLE, KALEIDO_HEXAGON, KALEIDO_SQUARE, HEXAGON, SQUARE};
const char* const kTypeNames[] = {"CIRCLE", "KALEIDO_HEXAGON", "KALEIDO_SQUARE", "HEXAGON", "SQUARE"};

// Goals, in plain copies of the paint canvas.
constexpr double kFrameGoal = 8.0;
constexpr double kGlowGoal = 3.0;
constexpr double kBrushGoal = 2.0;
// A stage below this share of a canvas copy did no work: a stroke's dabs or a glow pass cost far
// more, and a frame without them measures only the clock.
constexpr double kLeastWork = 0.02;

using Clock = std::chrono::steady_clock;

enum Column
{
    STROKE,
    BRUSH,
    GLOW,
    SCENE,
    DRAW,
    COLUMN_COUNT
};

// Milliseconds per stage, the pipeline drained at every stage end.
class StageClock : public FrameStageObserver
{
public:
    void stageEnded(FrameStage stage) override
    {
        glFinish();
        const Clock::time_point now = Clock::now();
        const double ms = std::chrono::duration<double, std::milli>(now - mLast).count();
        mLast = now;
        switch (stage) {
        case FrameStage::Started:
            break;
        case FrameStage::Stroke:
            add(STROKE, ms);
            break;
        case FrameStage::Brush:
            // Without a stroke there is no brush, and the stroke stage ends here.
            add(mLastStage == FrameStage::Started ? STROKE : BRUSH, ms);
            break;
        case FrameStage::Glow:
            add(GLOW, ms);
            break;
        case FrameStage::Scene:
            add(SCENE, ms);
            break;
        case FrameStage::Drawn:
            add(DRAW, ms);
            break;
        }
        mLastStage = stage;
    }

    void start()
    {
        glFinish();
        mLast = Clock::now();
        mLastStage = FrameStage::Started;
        mTotals.fill(0.0);
    }
    double total(Column c) const { return mTotals[c]; }

private:
    void add(Column c, double ms) { mTotals[c] += ms; }

    Clock::time_point mLast;
    FrameStage mLastStage = FrameStage::Started;
    std::array<double, COLUMN_COUNT> mTotals{};
};

struct Row
{
    std::array<double, COLUMN_COUNT> stages{};
    double frame = 0.0;
    double copy = 0.0;

    double ratio(double ms) const { return ms / copy; }
};

// A slow looping drag around the middle of the window, as a user paints petals.
ofVec2f petal_pointer(int frame)
{
    const double t = frame * 0.05;
    const double r = 180.0 * std::sin(2.0 * t) + 40.0;
    return {float(kWindowW / 2 + r * std::cos(t)), float(kWindowH / 2 + r * std::sin(t))};
}

class FrameBench
{
public:
    explicit FrameBench(AppDriver& driver) : mDriver(driver) { driver.app().setFrameStageObserver(&mClock); }
    ~FrameBench() { mDriver.app().setFrameStageObserver(nullptr); }
    FrameBench(const FrameBench&) = delete;
    FrameBench& operator=(const FrameBench&) = delete;

    // Best of `repeats` strokes of one type at the current canvas size; painting when `paint`.
    Row measure(int type, bool paint, int repeats, int paintSide)
    {
        allocateCopyBuffers(paintSide);
        Row best;
        best.frame = 1e30;
        for (int r = 0; r < repeats; ++r) {
            const Row row = measureOnce(type, paint);
            if (row.ratio(row.frame) < best.ratio(best.frame) || best.copy == 0.0) {
                best = row;
            }
        }
        return best;
    }

private:
    Row measureOnce(int type, bool paint)
    {
        ofApp& app = mDriver.app();
        app.setSymmetryType(type);
        // The same background again starts a new picture.
        app.setBackgroundColor(app.backgroundColor(), false, false, false);
        Row row;
        double copyTotal = 0.0;
        for (int f = 0; f < kWarmUpFrames + kMeasuredFrames; ++f) {
            if (paint) {
                if (f == 0) {
                    mDriver.press(petal_pointer(f));
                } else {
                    mDriver.drag(petal_pointer(f));
                }
            }
            mClock.start();
            mDriver.frames(1);
            const double copy = copyOnce();
            if (f >= kWarmUpFrames) {
                for (int c = 0; c < COLUMN_COUNT; ++c) {
                    row.stages[std::size_t(c)] += mClock.total(Column(c)) / kMeasuredFrames;
                }
                copyTotal += copy;
            }
        }
        if (paint) {
            mDriver.release(petal_pointer(kWarmUpFrames + kMeasuredFrames));
            mDriver.frames(1);
        }
        for (const double ms : row.stages) {
            row.frame += ms;
        }
        row.copy = copyTotal / kMeasuredFrames;
        return row;
    }

    void allocateCopyBuffers(int side)
    {
        if (int(mCopySource.getWidth()) == side) {
            return;
        }
        mCopySource.allocate(side, side, GL_RGB);
        mCopyTarget.allocate(side, side, GL_RGB);
    }

    double copyOnce()
    {
        glFinish();
        const Clock::time_point start = Clock::now();
        ofSetColor(255);
        mCopyTarget.begin();
        mCopySource.draw(0, 0);
        mCopyTarget.end();
        glFinish();
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }

    AppDriver& mDriver;
    StageClock mClock;
    ofFbo mCopySource;
    ofFbo mCopyTarget;
};

void print_rows(const char* title, const Row (&rows)[std::size(kTypes)][2])
{
    std::printf("%s\n", title);
    std::printf("%-16s %-6s %7s %7s %7s %7s %7s %8s %7s | %6s %6s %6s\n", "type", "", "stroke", "brush",
                "glow", "scene", "draw", "frame", "copy", "frame", "glow", "brush");
    for (std::size_t t = 0; t < std::size(kTypes); ++t) {
        for (int paint = 1; paint >= 0; --paint) {
            const Row& row = rows[t][paint];
            std::printf("%-16s %-6s", kTypeNames[kTypes[t]], paint ? "paint" : "idle");
            for (const double ms : row.stages) {
                std::printf(" %7.2f", ms);
            }
            std::printf(" %8.2f %7.2f | %6.1f %6.1f %6.1f\n", row.frame, row.copy, row.ratio(row.frame),
                        row.ratio(row.stages[GLOW]), row.ratio(row.stages[BRUSH]));
        }
    }
}

// Names the painting rows that measured no brush or no glow work; true when there are none.
bool check_painting_rows(const char* size, const Row (&rows)[std::size(kTypes)][2])
{
    bool painted = true;
    for (std::size_t t = 0; t < std::size(kTypes); ++t) {
        const Row& row = rows[t][1];
        for (const auto& [column, name] : {std::pair{BRUSH, "brush"}, std::pair{GLOW, "glow"}}) {
            if (!(row.ratio(row.stages[column]) >= kLeastWork)) {
                std::printf(
                    "no %s work measured in the painting row of %s at %s (%.3f ms): nothing was painted\n",
                    name, kTypeNames[kTypes[t]], size, row.stages[column]);
                painted = false;
            }
        }
    }
    return painted;
}

// The worst painting row against the goals.
void print_goals(const char* size, const Row (&rows)[std::size(kTypes)][2])
{
    double frame = 0.0, glow = 0.0, brush = 0.0;
    for (const auto& typeRows : rows) {
        const Row& row = typeRows[1];
        frame = std::max(frame, row.ratio(row.frame));
        glow = std::max(glow, row.ratio(row.stages[GLOW]));
        brush = std::max(brush, row.ratio(row.stages[BRUSH]));
    }
    const auto verdict = [](double got, double goal) { return got <= goal ? "met" : "missed"; };
    std::printf(
        "%-28s frame %5.1f (goal %.0f, %s)  glow %5.1f (goal %.0f, %s)  brush %5.1f (goal %.0f, %s)\n", size,
        frame, kFrameGoal, verdict(frame, kFrameGoal), glow, kGlowGoal, verdict(glow, kGlowGoal), brush,
        kBrushGoal, verdict(brush, kBrushGoal));
}

} // namespace

int main(int argc, char** argv)
{
    // Optional: how many times each row is measured (the best is kept).
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    QApplication application(argc, argv);
    ofGLFWWindowSettings settings;
    settings.setGLVersion(3, 0);
    settings.width = kWindowW;
    settings.height = kWindowH;
    settings.numSamples = 4;
    auto window = ofCreateWindow(settings);
    std::printf("frame: the application painting with the Normal brush, glow 1.0, window %d x %d, %s\n",
                kWindowW, kWindowH, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::printf(
        "milliseconds per frame (best of %d, %d frames each), then in plain copies of the paint canvas\n\n",
        repeats, kMeasuredFrames);
    bool painted = true;
    {
        AppDriver driver;
        FrameBench bench(driver);
        const struct
        {
            bw::Size artwork;
            const char* name;
        } sizes[] = {{{1300, 900}, "scene 1300 x 900"}, {{2000, 1500}, "default artwork 2000 x 1500"}};
        Row rows[std::size(sizes)][std::size(kTypes)][2];
        for (std::size_t s = 0; s < std::size(sizes); ++s) {
            // A new artwork from the gallery, as a user starts one: the pointer paints on it.
            driver.startArtwork(sizes[s].artwork);
            const int paintSide =
                int(std::min(int(std::min(sizes[s].artwork.width, sizes[s].artwork.height) * 1.5), 2400));
            for (std::size_t t = 0; t < std::size(kTypes); ++t) {
                for (int paint = 0; paint < 2; ++paint) {
                    rows[s][t][paint] = bench.measure(kTypes[t], paint == 1, repeats, paintSide);
                }
            }
            const std::string title = std::string(sizes[s].name) + ", paint canvas " +
                                      std::to_string(paintSide) + " x " + std::to_string(paintSide);
            print_rows(title.c_str(), rows[s]);
            std::printf("\n");
            std::fflush(stdout);
        }
        for (std::size_t s = 0; s < std::size(sizes); ++s) {
            painted = check_painting_rows(sizes[s].name, rows[s]) && painted;
        }
        if (painted) {
            std::printf("goals (worst painting row):\n");
            for (std::size_t s = 0; s < std::size(sizes); ++s) {
                print_goals(sizes[s].name, rows[s]);
            }
        } else {
            std::printf("goals not judged: a painting row measured no painting\n");
        }
    }
    window.reset();
    return painted ? 0 : 1;
}
