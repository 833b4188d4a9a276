#pragma once
// Drives a real ofApp as the kit's window and loop do, for tests, benchmarks and tools: set-up in
// the current kit window, with the per-user folders in a fresh temporary home; pointer and key
// input as the window delivers it; frames through update() and draw(); past the splash and the
// help screen into a new or an opened artwork, as a user gets there; and the scene read back.
#include "kit/ofPixels.h"
#include "kit/ofVec2f.h"
#include "scoped_user_home.h"
#include "verandel/Size.h"
#include "verandel/ofApp.h"

#include <functional>
#include <memory>
#include <set>
#include <string>

class AppDriver
{
public:
    // Needs a kit window (ofCreateWindow); runs ofApp::setup with the data folder of the sources.
    AppDriver();
    // The same with another data folder.
    explicit AppDriver(const std::string& dataFolder);
    // exit(), then the object goes while the window still stands, as at the end of the loop.
    ~AppDriver();
    AppDriver(const AppDriver&) = delete;
    AppDriver& operator=(const AppDriver&) = delete;

    ofApp& app() { return *mApp; }
    const ofApp& app() const { return *mApp; }

    // Quits the program and starts it again in the same home, as a user does.
    void restart();

    // Frames until the program has run its deferred start by itself, as for a user who waits.
    void runUntilStarted();
    // The splash let go and the help screen closed, then frames until both have faded: the
    // gallery shows. A deferred start that has not come yet runs at once.
    void passSplashAndHelp();
    // New and a size from the gallery (by default the program's default size), past the splash
    // and help first; frames until the gallery has faded, so presses reach the canvas.
    void startArtwork();
    void startArtwork(const bw::Size& size);
    // Opens the file as a tap on its gallery tile does; frames until the gallery has faded.
    void openArtwork(const std::string& path);

    // Pointer input in window pixels. As the window delivers it: the position first, then the
    // hook; a press or release elsewhere than the pointer is comes after a move there.
    void moveTo(const ofVec2f& p);
    void press(const ofVec2f& p, int button = 0);
    void drag(const ofVec2f& p) { moveTo(p); }
    void release(const ofVec2f& p, int button = 0);
    void click(const ofVec2f& p, int button = 0);
    // A key pressed and let go.
    void key(int key);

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
    void setUpApp();
    // Frames until the condition holds; throws after a minute of frame time.
    void framesUntil(const std::function<bool()>& done, const char* what);

    ScopedUserHome mHome;
    std::string mDataFolder;
    std::unique_ptr<ofApp> mApp;
    bool mStarted = false;
    bool mPastSplash = false;
    // Held buttons; a move while one is held is a drag with the lowest, as the window tells it.
    std::set<int> mPressed;
};
