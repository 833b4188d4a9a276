// Paints the example artworks that an empty gallery receives, with the program itself: a
// real application object in a kit window, driven by a scripted pointer as the window delivers
// it, with the real brushes, palettes, glow and symmetry types, saved by its own artwork
// writer. Usage: paint_examples DATA_FOLDER OUTPUT_FOLDER
#include "app_driver.h"
#include "example_artworks.h"
#include "kit/ofAppRunner.h"
#include "kit/ofFileUtils.h"
#include "verandel/SymmetryType.h"
#include "verandel/ofApp.h"

#include <QApplication>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

void paint(AppDriver& driver, const ExampleStroke& stroke)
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
    for (const ExampleArtwork& example : example_artworks(centre)) {
        driver.startArtwork(example.size);
        w.mSymmetryDropdown->selectOption(example.symmetryOption, true);
        app.setBrushType(example.brushType);
        app.setPalette(example.palette, false);
        app.selectColor(0);
        app.setBackgroundColor(example.background, false, true, false);
        app.setGlowIntensity(example.glowIntensity);
        for (const ExampleStroke& stroke : example.strokes) {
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
