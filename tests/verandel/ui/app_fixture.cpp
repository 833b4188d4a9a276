/*
 * Gives each interface test a fresh AppDriver inside one kit window that the whole suite shares,
 * and turns window coordinates and waits into driver calls. The window has to exist before SetUp,
 * because the driver's constructor throws without one. It is released only after the suite's last
 * test.
 */
#include "app_fixture.h"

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
    mDriver = std::make_unique<AppDriver>();
}

void AppTest::TearDown()
{
    mDriver.reset();
}

void AppTest::advance(double seconds, double dt)
{
    // The small margin keeps summed float error from adding a step: advance(0.5) with dt 1/60 runs
    // 30 updates, not a 31st when t lands just under 0.5.
    for (double t = 0.0; t < seconds - 1e-9; t += dt) {
        app().guiManager().updateAnimations(dt);
    }
    // Drop-downs show their entries' opacity as they draw.
    app().guiManager().draw();
}

void AppTest::press(float x, float y)
{
    mDriver->press({x, y});
}

void AppTest::drag(float x, float y)
{
    mDriver->drag({x, y});
}

void AppTest::release(float x, float y)
{
    mDriver->release({x, y});
}

void AppTest::click(float x, float y)
{
    mDriver->click({x, y});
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
    mDriver->passSplashAndHelp();
}

void AppTest::dismissScreens()
{
    // The size matches the 1300 x 900 window instead of the program's default canvas size.
    mDriver->startArtwork({1300, 900});
}

ofPoint centre_of(const Widget& widget)
{
    return widget.getRect().getCenter();
}

} // namespace uitest
