// Paints the example artworks that an empty gallery receives, with the program itself: a
// real application object in a kit window, driven by a scripted pointer through its input
// hooks, with the real brushes, palettes, glow and symmetry types, saved by its own artwork
// writer. Usage: paint_examples DATA_FOLDER OUTPUT_FOLDER
#include "example_artworks.h"
#include "kit/ofAppRunner.h"
#include "kit/ofFileUtils.h"
#include "verandel/SymmetryType.h"
#include "verandel/ofApp.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Frames at the program's drawing rate.
constexpr double kFrameTime = 1.0 / 40.0;

// A pointer path in window pixels, one point per frame.
using Stroke = std::vector<ofVec2f>;

void paint(ofApp& app, const Stroke& stroke)
{
    for (std::size_t i = 0; i < stroke.size(); ++i) {
        app.mouseX = int(stroke[i].x);
        app.mouseY = int(stroke[i].y);
        if (i == 0) {
            app.mouseMoved(app.mouseX, app.mouseY);
            detail::runOneFrame(app, kFrameTime);
            app.mousePressed(app.mouseX, app.mouseY, 0);
        } else {
            app.mouseDragged(app.mouseX, app.mouseY, 0);
        }
        // The view turns as it does under a painter's hand.
        detail::runOneFrame(app, kFrameTime);
    }
    app.mouseReleased(app.mouseX, app.mouseY, 0);
    detail::runOneFrame(app, kFrameTime);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: paint_examples DATA_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    // State and settings go to a home of their own, not the user's.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    QApplication qt(argc, argv);
    ofSetDataPathRoot(argv[1]);
    const std::string output = argv[2];
    ofDirectory::createDirectory(output, false, true);

    ofGLFWWindowSettings settings;
    settings.setGLVersion(3, 0);
    settings.width = 1300;
    settings.height = 900;
    settings.numSamples = 4;
    const auto window = ofCreateWindow(settings);

    ofApp app;
    app.setProjectsPath(home.path().toStdString() + "/Projects");
    app.setup();
    PaintingWidgets& w = app.widgets();
    // Past the deferred start, the splash and the help screen, so the pointer paints.
    while (ofGetFrameNum() <= 23) {
        detail::runOneFrame(app, kFrameTime);
    }
    app.fadeOutSplashScreen();
    app.setHelpScreenVisible(false);
    while (w.mSplashLayer->isVisible() || w.mHelpLayer->isVisible()) {
        detail::runOneFrame(app, kFrameTime);
    }

    const ofVec2f centre(settings.width / 2.0f, settings.height / 2.0f);
    for (const ExampleArtwork& example : example_artworks(centre)) {
        app.createArtwork(example.size);
        while (w.mGallery->isVisible()) {
            detail::runOneFrame(app, kFrameTime);
        }
        w.mSymmetryDropdown->selectOption(example.symmetryOption, true);
        app.setBrushType(example.brushType);
        app.setPalette(example.palette, false);
        app.selectColor(0);
        app.setBackgroundColor(example.background, false, true, false);
        app.setGlowIntensity(example.glowIntensity);
        for (const Stroke& stroke : example.strokes) {
            paint(app, stroke);
        }
        detail::runOneFrame(app, kFrameTime);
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
