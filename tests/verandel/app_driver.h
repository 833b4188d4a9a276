#pragma once
// Drives a real ofApp as the kit's window and loop do, for tests and benchmarks: set-up in the
// current kit window, with the per-user folders in a fresh temporary home and the data folder
// of the source tree; pointer input through the input hooks; frames through update() and draw();
// and the scene read back.
#include "kit/ofPixels.h"
#include "kit/ofVec2f.h"
#include "test_user_home.h"
#include "verandel/ofApp.h"

#include <functional>
#include <memory>

class AppDriver
{
public:
    // Needs a kit window (ofCreateWindow); runs ofApp::setup.
    AppDriver();
    // exit(), then the object goes while the window still stands, as at the end of the loop.
    ~AppDriver();
    AppDriver(const AppDriver&) = delete;
    AppDriver& operator=(const AppDriver&) = delete;

    // As a user who lets the splash go, closes the help screen without waiting for the
    // deferred start (it runs now) and starts an artwork of the default size from the
    // gallery: presses reach the canvas.
    void startPainting();

    ofApp& app() { return *mApp; }
    const ofApp& app() const { return *mApp; }

    // Pointer input in window pixels, as the window delivers it: the position first, then the hook.
    void press(const ofVec2f& p, int button = 0);
    void drag(const ofVec2f& p, int button = 0);
    void release(const ofVec2f& p, int button = 0);

    // update() and draw() with a fixed frame time, count times.
    void frames(int count = 1, double frameTime = kFrameTime);
    // A stroke of `count` frames through path(0) .. path(count - 1), window pixels: the press,
    // a drag per frame, then the release and one more frame.
    void stroke(int count, const std::function<ofVec2f(int)>& path);

    // Where a window position lands in the scene.
    ofVec2f sceneAt(const ofVec2f& p) const;
    ofPixels readScene() const;

    // The frame time of a stroke at the program's drawing frame rate.
    static constexpr double kFrameTime = 1.0 / 40.0;

private:
    ScopedUserHome mHome;
    std::unique_ptr<ofApp> mApp;
};
