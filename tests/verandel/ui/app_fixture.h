#pragma once
// A real application object, set up in a kit window of 1300 x 900 with a fresh home through the
// shared driver, for the interface tests. Animations advance by fixed steps between the inputs.
#include "app_driver.h"
#include "kit/ofAppRunner.h"
#include "verandel/gui/MouseEvent.h"
#include "verandel/ofApp.h"

#include <gtest/gtest.h>

#include <memory>

namespace uitest {

class AppTest : public ::testing::Test
{
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;
    void TearDown() override;

    ofApp& app() { return mDriver->app(); }
    PaintingWidgets& w() { return app().widgets(); }
    // Advances the interface's animations in steps of dt, then draws the widgets once.
    void advance(double seconds, double dt = 1.0 / 60.0);
    // A press and release at a point, through the application's input hooks.
    void click(float x, float y);
    void press(float x, float y);
    void drag(float x, float y);
    void release(float x, float y);
    // Opens a drop-down by its face and chooses an entry, letting the fades run.
    void choose(RadioImageDropdown& dropdown, int entry);
    // Past the splash and the help screen; the gallery stays.
    void dismissSplashAndHelp();
    // The same, then a new artwork as from the gallery, so presses reach the painting controls.
    void dismissScreens();

    std::unique_ptr<AppDriver> mDriver;

private:
    static std::shared_ptr<ofAppBaseWindow>& window();
};

ofPoint centre_of(const Widget& widget);

} // namespace uitest
