// Paints the example artworks that an empty gallery receives, with the program itself: a
// real application object in a kit window, driven by a scripted pointer as the window delivers
// it, with the real brushes, palettes, glow and symmetry types, saved by its own artwork
// writer. Usage: paint_examples DATA_FOLDER OUTPUT_FOLDER
#include "app_driver.h"
#include "kit/ofAppRunner.h"
#include "kit/ofFileUtils.h"
#include "verandel/SymmetryType.h"
#include "verandel/ofApp.h"

#include <QApplication>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A pointer path in window pixels, one point per frame.
using Stroke = std::vector<ofVec2f>;

struct Example
{
    // The file's name. The gallery lists names newest first, and these sort before the
    // time-stamped names of a user's artworks, so the user's own come first.
    std::string name;
    // Entry of the symmetry selector: CIRCLE, KALEIDO_HEXAGON, SQUARE, KALEIDO_SQUARE.
    int symmetryOption;
    int symmetryType;
    int brushType;
    std::vector<ofColor> palette;
    ofColor background;
    int glowPosition; // glow slider, 0 to 10
    bw::Size size;
    std::vector<Stroke> strokes;
};

// r = a sin(k t) + b around the centre: the petals of a rose, drawn over `frames` frames.
Stroke rose(ofVec2f centre, double a, double b, double k, double turns, int frames, double phase = 0.0)
{
    Stroke stroke;
    for (int f = 0; f < frames; ++f) {
        const double t = phase + turns * 2.0 * kPi * f / frames;
        const double r = a * std::sin(k * t) + b;
        stroke.push_back(ofVec2f(float(centre.x + r * std::cos(t)), float(centre.y + r * std::sin(t))));
    }
    return stroke;
}

// A slow wave from one point to another.
Stroke wave(ofVec2f from, ofVec2f to, double amplitude, double waves, int frames)
{
    Stroke stroke;
    const ofVec2f along = to - from;
    const ofVec2f across = ofVec2f(-along.y, along.x).getNormalized();
    for (int f = 0; f < frames; ++f) {
        const double s = double(f) / (frames - 1);
        stroke.push_back(from + along * float(s) +
                         across * float(amplitude * std::sin(waves * 2.0 * kPi * s)));
    }
    return stroke;
}

std::vector<Example> examples(ofVec2f c)
{
    const std::vector<ofColor> violet = {
        {5, 0, 204}, {153, 0, 204}, {204, 0, 115}, {204, 54, 7}, {201, 204, 0}};
    const std::vector<ofColor> ember = {
        {204, 40, 0}, {230, 120, 10}, {240, 200, 40}, {180, 20, 60}, {120, 0, 40}};
    const std::vector<ofColor> lagoon = {
        {0, 120, 160}, {0, 200, 170}, {60, 90, 220}, {140, 230, 255}, {10, 60, 120}};
    const std::vector<ofColor> meadow = {
        {40, 120, 30}, {150, 190, 20}, {230, 180, 0}, {200, 60, 20}, {90, 30, 110}};
    const ofColor black(0, 0, 0, 255);
    const ofColor white(255, 255, 255, 255);
    return {
        {"15-violet-bloom",
         0,
         CIRCLE,
         1,
         violet,
         black,
         5,
         {1280, 720},
         {rose(c, 250, 60, 2.0, 1.0, 260), rose(c, 160, 30, 3.0, 1.0, 200, 0.4),
          rose(c, 80, 20, 5.0, 1.0, 140)}},
        {"14-ember-lattice",
         1,
         KALEIDO_HEXAGON,
         0,
         ember,
         black,
         6,
         {1280, 720},
         {rose(c, 210, 40, 2.5, 2.0, 320), wave(c + ofVec2f(-220, -80), c + ofVec2f(220, 80), 50, 2.0, 160)}},
        {"13-lagoon-tiles",
         2,
         SQUARE,
         3,
         lagoon,
         black,
         5,
         {1080, 1080},
         {rose(c, 260, 40, 4.0, 1.0, 300), rose(c, 130, 40, 5.0, 1.0, 200, 1.0)}},
        {"12-meadow-weave",
         3,
         KALEIDO_SQUARE,
         4,
         meadow,
         black,
         4,
         {1280, 720},
         {wave(c + ofVec2f(-240, 30), c + ofVec2f(240, -30), 80, 1.5, 200), rose(c, 170, 40, 3.0, 1.0, 220)}},
        {"11-ink-garden",
         1,
         KALEIDO_HEXAGON,
         2,
         violet,
         white,
         0,
         {1280, 720},
         {rose(c, 200, 30, 3.0, 1.0, 260), rose(c, 100, 20, 6.0, 1.0, 200, 0.7)}},
    };
}

void paint(AppDriver& driver, const Stroke& stroke)
{
    // The pointer comes to the first point a frame before the press.
    driver.moveTo(stroke.front());
    driver.frames();
    driver.press(stroke.front());
    // The view turns as it does under a painter's hand.
    driver.frames();
    for (std::size_t i = 1; i < stroke.size(); ++i) {
        driver.drag(stroke[i]);
        driver.frames();
    }
    driver.release(stroke.back());
    driver.frames();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: paint_examples DATA_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    QApplication qt(argc, argv);
    const std::string output = argv[2];
    ofDirectory::createDirectory(output, false, true);

    ofGLFWWindowSettings settings;
    settings.setGLVersion(3, 0);
    settings.width = 1300;
    settings.height = 900;
    settings.numSamples = 4;
    const auto window = ofCreateWindow(settings);

    // State and settings go to the driver's own home, not the user's.
    AppDriver driver(argv[1]);
    ofApp& app = driver.app();
    PaintingWidgets& w = app.widgets();
    // The program starts itself, then the splash and the help screen go, so the pointer paints.
    driver.runUntilStarted();
    driver.passSplashAndHelp();

    const ofVec2f centre(settings.width / 2.0f, settings.height / 2.0f);
    for (const Example& example : examples(centre)) {
        driver.startArtwork(example.size);
        w.mSymmetryDropdown->selectOption(example.symmetryOption, true);
        app.setBrushType(example.brushType);
        app.setPalette(example.palette, false);
        app.selectColor(0);
        app.setBackgroundColor(example.background, false, true, false);
        w.mGlowSlider->setValue(example.glowPosition);
        for (const Stroke& stroke : example.strokes) {
            paint(driver, stroke);
        }
        driver.frames();
        if (app.symmetryType() != example.symmetryType) {
            std::fprintf(stderr, "%s: the selector chose another symmetry\n", example.name.c_str());
            return 1;
        }
        const std::string path = output + "/" + example.name + ".vrd";
        const bool saved = app.saveArtwork(path);
        std::printf("%s %s\n", saved ? "painted" : "FAILED", path.c_str());
        if (!saved) {
            return 1;
        }
    }
    return 0;
}
