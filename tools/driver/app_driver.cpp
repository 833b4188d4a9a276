/*
 * Runs an ofApp the way the kit's loop would. The constructor checks for a window and sets the app
 * up, and frames() steps update and draw. The waiting calls step frames until a widget condition
 * holds, giving up after kMostFrames. mStarted and mPastSplash record how far the app has got, so
 * later steps skip what already ran. setUpApp clears both flags, together with mPressed, for every
 * new app object.
 */
#include "app_driver.h"

#include "common/qt/application_info.h"
#include "kit/ofAppRunner.h"
#include "kit/ofEvents.h"
#include "kit/ofFileUtils.h"

#include <stdexcept>
#include <string>

namespace {

// ofApp::draw runs the deferred start (the splash, the saved state) on the first frame numbered
// above this.
constexpr unsigned kDeferredStartFrame = 22;
// A minute at the drawing rate: far more than any fade takes.
constexpr int kMostFrames = 2400;

} // namespace

AppDriver::AppDriver() : AppDriver(VERANDEL_SOURCE_DATA_DIR) {}

AppDriver::AppDriver(const std::string& dataFolder) : mDataFolder(dataFolder)
{
    if (!ofGetWindowPtr()) {
        throw std::runtime_error("AppDriver: no kit window");
    }
    setUpApp();
}

AppDriver::~AppDriver()
{
    mApp->exit();
    mApp.reset();
}

void AppDriver::setUpApp()
{
    // Set before the app is constructed, so setup resolves its data paths against this folder.
    ofSetDataPathRoot(mDataFolder);
    // The projects folder stays the one a user accepts at a first start: Pictures/Verandel.
    mApp = std::make_unique<ofApp>();
    mApp->setup();
    mStarted = false;
    mPastSplash = false;
    mPressed.clear();
}

void AppDriver::restart()
{
    // mHome is left as it is, so the new app reads what the old one wrote in exit(), such as the
    // settings file.
    mApp->exit();
    mApp.reset();
    setUpApp();
}

void AppDriver::runUntilStarted()
{
    while (!mStarted) {
        frames();
    }
}

void AppDriver::passSplashAndHelp()
{
    // Runs the start at once when frames have not yet passed kDeferredStartFrame. The flag keeps
    // it from running a second time, whether called here or from ofApp::draw.
    if (!mStarted) {
        mApp->runDeferredStart();
        mStarted = true;
    }
    mApp->fadeOutSplashScreen();
    mApp->setHelpScreenVisible(false);
    PaintingWidgets& w = mApp->widgets();
    // The condition is checked before each frame, so no frames run if both layers are already
    // hidden.
    framesUntil([&] { return !w.mSplashLayer->isVisible() && !w.mHelpLayer->isVisible(); },
                "the splash and the help screen to go");
    mPastSplash = true;
}

void AppDriver::startArtwork()
{
    const QSize size = application_info().GetDefaultCanvasSize();
    startArtwork({size.width(), size.height()});
}

void AppDriver::startArtwork(const bw::Size& size)
{
    if (!mPastSplash) {
        passSplashAndHelp();
    }
    mApp->createArtwork(size);
    WidgetGallery& gallery = *mApp->widgets().mGallery;
    framesUntil([&] { return !gallery.isVisible(); }, "the gallery to go");
}

void AppDriver::openArtwork(const std::string& path)
{
    if (!mPastSplash) {
        passSplashAndHelp();
    }
    WidgetGallery& gallery = *mApp->widgets().mGallery;
    gallery.hide();
    mApp->openArtwork(path);
    framesUntil([&] { return !gallery.isVisible(); }, "the gallery to go");
}

void AppDriver::moveTo(const ofVec2f& p)
{
    mApp->mouseX = int(p.x);
    mApp->mouseY = int(p.y);
    // std::set is ordered, so begin() is the lowest held button: with buttons 2 and 0 held, the
    // drag reports 0.
    if (mPressed.empty()) {
        mApp->mouseMoved(mApp->mouseX, mApp->mouseY);
    } else {
        mApp->mouseDragged(mApp->mouseX, mApp->mouseY, *mPressed.begin());
    }
}

void AppDriver::press(const ofVec2f& p, int button)
{
    // Compares truncated positions: a press at 10.7 while mouseX is 10 sends no move event.
    if (int(p.x) != mApp->mouseX || int(p.y) != mApp->mouseY) {
        moveTo(p);
    }
    mPressed.insert(button);
    mApp->mousePressed(mApp->mouseX, mApp->mouseY, button);
}

void AppDriver::release(const ofVec2f& p, int button)
{
    if (int(p.x) != mApp->mouseX || int(p.y) != mApp->mouseY) {
        moveTo(p);
    }
    mPressed.erase(button);
    mApp->mouseReleased(mApp->mouseX, mApp->mouseY, button);
}

void AppDriver::click(const ofVec2f& p, int button)
{
    press(p, button);
    release(p, button);
}

void AppDriver::key(int key)
{
    mApp->keyPressed(key);
    mApp->keyReleased(key);
}

void AppDriver::frames(int count, double frameTime)
{
    for (int i = 0; i < count; ++i) {
        // Mirrors the frame test in ofApp::draw, so runUntilStarted ends on its own and
        // passSplashAndHelp skips its direct start.
        if (ofGetFrameNum() > kDeferredStartFrame) {
            mStarted = true;
        }
        detail::runOneFrame(*mApp, frameTime);
    }
}

void AppDriver::framesUntil(const std::function<bool()>& done, const char* what)
{
    for (int i = 0; !done(); ++i) {
        // 2400 frames at 1/40 s is a minute of frame time. The throw names the awaited condition.
        if (i == kMostFrames) {
            throw std::runtime_error(std::string("AppDriver: gave up waiting for ") + what);
        }
        frames();
    }
}

void AppDriver::stroke(int count, const std::function<ofVec2f(int)>& path)
{
    for (int f = 0; f < count; ++f) {
        // The first point is the press and every later one is a drag, with a frame after each. The
        // release then comes at the last point.
        if (f == 0) {
            press(path(f));
        } else {
            drag(path(f));
        }
        frames();
    }
    release(path(count - 1));
    frames();
}

ofVec2f AppDriver::sceneAt(const ofVec2f& p) const
{
    return mApp->screenToCanvas(p.x, p.y);
}

ofPixels AppDriver::readScene() const
{
    ofPixels pixels;
    mApp->sceneFbo().readToPixels(pixels);
    return pixels;
}
