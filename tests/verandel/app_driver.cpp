/*
 * Runs an ofApp the way the kit's loop would, for tests. The constructor needs a kit window,
 * points the data root at the source tree and the projects folder into the temporary home, and
 * then calls setup(). The input methods store the position on the app before calling its hook.
 * frames() steps the loop with a fixed frame time, and stroke() chains press, drags and release
 * with one frame after each. The destructor calls exit() before it destroys the app.
 */
#include "app_driver.h"

#include "common/qt/application_info.h"
#include "kit/ofAppRunner.h"
#include "kit/ofFileUtils.h"

#include <stdexcept>

AppDriver::AppDriver() : mApp(std::make_unique<ofApp>())
{
    if (!ofGetWindowPtr()) {
        throw std::runtime_error("AppDriver: no kit window");
    }
    ofSetDataPathRoot(VERANDEL_SOURCE_DATA_DIR);
    mApp->setProjectsPath((mHome.path() + "/Projects").toStdString());
    mApp->setup();
}

void AppDriver::startPainting()
{
    // As a user who lets the splash go, closes the help screen and starts an artwork of the
    // default size from the gallery, so presses reach the canvas.
    mApp->runDeferredStart();
    mApp->fadeOutSplashScreen();
    mApp->setHelpScreenVisible(false);
    const QSize size = application_info().GetDefaultCanvasSize();
    mApp->createArtwork({size.width(), size.height()});
    mApp->guiManager().updateAnimations(1.0);
}

AppDriver::~AppDriver()
{
    mApp->exit();
    mApp.reset();
}

void AppDriver::press(const ofVec2f& p, int button)
{
    // int() truncates toward zero, so a point at 10.7 reaches the hook as 10. mouseX and mouseY
    // are set first so that the hook and anything reading them during the frame see the same
    // position.
    mApp->mouseX = int(p.x);
    mApp->mouseY = int(p.y);
    mApp->mousePressed(mApp->mouseX, mApp->mouseY, button);
}

void AppDriver::drag(const ofVec2f& p, int button)
{
    mApp->mouseX = int(p.x);
    mApp->mouseY = int(p.y);
    mApp->mouseDragged(mApp->mouseX, mApp->mouseY, button);
}

void AppDriver::release(const ofVec2f& p, int button)
{
    mApp->mouseX = int(p.x);
    mApp->mouseY = int(p.y);
    mApp->mouseReleased(mApp->mouseX, mApp->mouseY, button);
}

void AppDriver::frames(int count, double frameTime)
{
    for (int i = 0; i < count; ++i) {
        detail::runOneFrame(*mApp, frameTime);
    }
}

void AppDriver::stroke(int count, const std::function<ofVec2f(int)>& path)
{
    for (int f = 0; f < count; ++f) {
        if (f == 0) {
            press(path(f));
        } else {
            drag(path(f));
        }
        frames();
    }
    // With count 1 the stroke is: press at path(0), one frame, release at path(0), one more frame.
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
