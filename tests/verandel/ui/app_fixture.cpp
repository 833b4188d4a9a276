#include "app_fixture.h"

#include "kit/ofFileUtils.h"

namespace uitest {

std::shared_ptr<ofAppBaseWindow>& AppTest::window()
{
    static std::shared_ptr<ofAppBaseWindow> own;
    return own;
}

void AppTest::SetUpTestSuite()
{
    ofGLFWWindowSettings settings;
    settings.setGLVersion(3, 0);
    settings.width = 1300;
    settings.height = 900;
    settings.numSamples = 0;
    window() = ofCreateWindow(settings);
}

void AppTest::TearDownTestSuite()
{
    window().reset();
}

void AppTest::SetUp()
{
    mHome = std::make_unique<ScopedUserHome>();
    ofSetDataPathRoot(VERANDEL_SOURCE_DATA_DIR);
    mApp = std::make_unique<ofApp>();
    mApp->setup();
}

void AppTest::TearDown()
{
    mApp->exit();
    mApp.reset();
    mHome.reset();
}

void AppTest::advance(double seconds, double dt)
{
    for (double t = 0.0; t < seconds - 1e-9; t += dt) {
        mApp->guiManager().updateAnimations(dt);
    }
    // Drop-downs show their entries' opacity as they draw.
    mApp->guiManager().draw();
}

void AppTest::press(float x, float y)
{
    mApp->mouseMoved(int(x), int(y));
    mApp->mousePressed(int(x), int(y), 0);
}

void AppTest::drag(float x, float y)
{
    mApp->mouseDragged(int(x), int(y), 0);
}

void AppTest::release(float x, float y)
{
    mApp->mouseReleased(int(x), int(y), 0);
}

void AppTest::click(float x, float y)
{
    press(x, y);
    release(x, y);
}

void AppTest::choose(RadioImageDropdown& dropdown, int entry)
{
    const ofPoint face = centre_of(dropdown);
    click(face.x, face.y);
    advance(0.5);
    const ofPoint option = centre_of(*dropdown.getOption(entry));
    click(option.x, option.y);
    advance(0.5);
}

void AppTest::dismissSplashAndHelp()
{
    mApp->runDeferredStart();
    mApp->fadeOutSplashScreen();
    mApp->setHelpScreenVisible(false);
    advance(1.0);
}

void AppTest::dismissScreens()
{
    dismissSplashAndHelp();
    mApp->createArtwork({1300, 900});
    advance(0.5);
}

ofPoint centre_of(const Widget& widget)
{
    return widget.getRect().getCenter();
}

} // namespace uitest
