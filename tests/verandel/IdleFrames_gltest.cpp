// The program in the kit's own loop draws frames while something on screen changes and none
// while nothing does: frames are counted between rests, and the loop calls idle() only while it
// draws nothing.
#include "app_driver.h"
#include "test_paint_gl.h"

#include "kit/ofAppRunner.h"
#include "verandel/artwork/ArtworkFile.h"
#include "verandel/artwork/ArtworkSerializer.h"
#include "verandel/artwork/WidgetGallery.h"
#include "verandel/artwork/WidgetGalleryTile.h"
#include "verandel/gui/CycleImageToggleButton.h"
#include "verandel/gui/RelativeSlider.h"
#include "verandel/gui/WidgetLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// What one change brought: the frames until the next rest.
struct FrameRun
{
    std::string change;
    int frames = 0;
    double firstFrameTime = 0.0;
    // Read at the rest that ended the run.
    bool restedAsExpected = true;
};

// Idle calls in a row that make a rest.
constexpr int kRestCalls = 10;

// A change started at a rest (or, for a change that never rests, by frame count), and what
// must hold at the rest after it.
struct Step
{
    std::string change;
    std::function<void()> start;
    // Called with the number of frames drawn in the run so far.
    std::function<void(int)> onFrame;
    std::function<bool()> atRest;
    // How long the loop rests after the change before the next one starts, in idle calls.
    int restCalls = kRestCalls;
};

// The driver's application in the kit's loop, with a script of changes. Each change starts once
// the loop has rested after the one before: kRestCalls idle calls in a row, or the step's own
// count.
class ScriptedLoop : public ofBaseApp
{
public:
    // A run that never rests ends the loop here.
    static constexpr int kMaxFrames = 1500;

    // The first run starts with the loop; onFirstFrames sees its frames.
    ScriptedLoop(ofApp& app, std::vector<FrameRun>& runs, std::vector<Step> steps,
                 std::function<void(int)> onFirstFrames)
        : mApp(app), mRuns(runs), mSteps(std::move(steps)), mOnFirstFrames(std::move(onFirstFrames))
    {
        mRuns.push_back({"start"});
    }

    void update() override
    {
        FrameRun& run = mRuns.back();
        if (run.frames == 0)
            run.firstFrameTime = ofGetLastFrameTime();
        mApp.update();
    }
    void draw() override
    {
        mApp.draw();
        mIdleCalls = 0;
        FrameRun& run = mRuns.back();
        ++run.frames;
        if (run.frames > kMaxFrames) {
            ofExit(1);
            return;
        }
        if (mCurrent && mCurrent->onFrame)
            mCurrent->onFrame(run.frames);
        else if (!mCurrent && mOnFirstFrames)
            mOnFirstFrames(run.frames);
    }
    bool needsFrame() override { return mApp.needsFrame(); }
    void idle() override
    {
        mApp.idle();
        if (++mIdleCalls < (mCurrent ? mCurrent->restCalls : kRestCalls))
            return;
        mIdleCalls = 0;
        if (mCurrent && mCurrent->atRest)
            mRuns.back().restedAsExpected = mCurrent->atRest();
        if (mNext == mSteps.size()) {
            ofExit();
            return;
        }
        mCurrent = &mSteps[mNext++];
        mRuns.push_back({mCurrent->change});
        mCurrent->start();
    }

    // The window's input goes on to the program with the pointer position.
    void mouseMoved(int x, int y) override { pointer().mouseMoved(x, y); }
    void mouseDragged(int x, int y, int button) override { pointer().mouseDragged(x, y, button); }
    void mousePressed(int x, int y, int button) override { pointer().mousePressed(x, y, button); }
    void mouseReleased(int x, int y, int button) override { pointer().mouseReleased(x, y, button); }
    void mouseScrolled(int x, int y, float scrollX, float scrollY) override
    {
        pointer().mouseScrolled(x, y, scrollX, scrollY);
    }
    void windowResized(int w, int h) override { mApp.windowResized(w, h); }
    void keyPressed(int key) override { mApp.keyPressed(key); }
    void keyReleased(int key) override { mApp.keyReleased(key); }

    static void tapPause(ofApp& app)
    {
        const ofVec2f centre = app.widgets().mPauseToggle->getRect().getCenter();
        for (const int type : {MouseEvent::PRESS, MouseEvent::RELEASE}) {
            MouseEvent event;
            event.x = centre.x;
            event.y = centre.y;
            event.type = type;
            app.guiManager().dispatch(event);
        }
    }

    // For onFrame: taps the pause button in the given frame of the run.
    static std::function<void(int)> pauseAt(ofApp& app, int frame)
    {
        return [&app, frame](int frames) {
            if (frames == frame)
                tapPause(app);
        };
    }

private:
    ofApp& pointer()
    {
        mApp.mouseX = mouseX;
        mApp.mouseY = mouseY;
        return mApp;
    }

    ofApp& mApp;
    std::vector<FrameRun>& mRuns;
    std::vector<Step> mSteps;
    std::function<void(int)> mOnFirstFrames;
    std::size_t mNext = 0;
    Step* mCurrent = nullptr;
    int mIdleCalls = 0;
};

bool xdotool(const std::string& arguments)
{
    return std::system(("xdotool " + arguments).c_str()) == 0;
}

// The window point in screen coordinates, for xdotool.
std::string screen_point(int x, int y)
{
    return std::to_string(ofGetWindowPositionX() + x) + " " + std::to_string(ofGetWindowPositionY() + y);
}

using IdleFramesTest = painttest::GlTest;

TEST_F(IdleFramesTest, FramesComeWithEachChangeAndStopWhenItEnds)
{
    AppDriver driver;
    driver.startArtwork();
    ofApp& app = driver.app();
    // Away from the toolbar and the rotation strip: over the canvas.
    const std::string canvas = screen_point(ofGetWidth() / 2, ofGetHeight() / 2);
    double strokeFrameRate = 0.0;
    bool pausedAtFirstRest = false;

    const std::vector<Step> steps = {
        {"nothing: the first rest is looked at",
         [&] { pausedAtFirstRest = app.isPaused() && app.pauseFactor() == 0.0; }, nullptr, nullptr},
        {"the pointer moves", [&] { xdotool("mousemove --sync " + screen_point(ofGetWidth() / 2 + 7, 90)); },
         nullptr, [&] { return app.mouseX == ofGetWidth() / 2 + 7 && app.mouseY == 90; }},
        {"the help screen fades in", [&] { app.setHelpScreenVisible(true); }, nullptr,
         [&] {
             return app.widgets().mHelpLayer->isVisible() && app.widgets().mHelpLayer->getAlpha() == 1.0;
         }},
        {"the help screen fades out", [&] { app.setHelpScreenVisible(false); }, nullptr,
         [&] { return !app.widgets().mHelpLayer->isVisible(); }},
        {"a stroke of 20 frames", [&] { xdotool("mousemove --sync " + canvas + " mousedown 1"); },
         [&](int frames) {
             if (frames == 10)
                 strokeFrameRate = ofGetTargetFrameRate();
             if (frames == 20)
                 xdotool("mouseup 1");
         },
         [&] { return ofGetTargetFrameRate() == 60.0f; }},
        {"unpaused, for 30 frames", [&] { ScriptedLoop::tapPause(app); },
         [&](int frames) {
             if (frames == 30)
                 ofExit();
         },
         nullptr},
    };

    std::vector<FrameRun> runs;
    ofSetFrameRate(60);
    // The view turns from the start; paused after 30 frames, it fades to a stop.
    EXPECT_EQ(ofRunApp(std::make_unique<ScriptedLoop>(app, runs, steps, ScriptedLoop::pauseAt(app, 30))), 0);

    EXPECT_TRUE(pausedAtFirstRest) << "the first rest comes once the pause has faded";
    ASSERT_EQ(runs.size(), steps.size() + 1);
    EXPECT_GE(runs[0].frames, 30) << "the turning view draws until it is paused";
    EXPECT_EQ(runs[1].frames, 0) << runs[1].change;
    for (std::size_t i = 2; i < runs.size(); ++i) {
        EXPECT_GE(runs[i].frames, 1) << runs[i].change;
        EXPECT_TRUE(runs[i].restedAsExpected) << runs[i].change;
        EXPECT_DOUBLE_EQ(runs[i].firstFrameTime, 1.0 / 60.0)
            << runs[i].change << ": one frame's time after a rest";
    }
    EXPECT_GE(runs[5].frames, 20) << "a stroke draws every frame while the button is down";
    EXPECT_EQ(strokeFrameRate, 40.0f);
    EXPECT_EQ(runs.back().frames, 30) << "unpaused, the view turns without a rest";
}

TEST_F(IdleFramesTest, TheGalleryRestsAfterItsSpringAndHoverFades)
{
    AppDriver driver;
    ofApp& app = driver.app();
    // As a user who lets the splash go and closes the help screen: the gallery shows.
    driver.passSplashAndHelp();
    WidgetGallery& gallery = *app.widgets().mGallery;
    ASSERT_TRUE(gallery.isVisible());
    ASSERT_FALSE(gallery.getWidgets().empty());
    auto& tile = dynamic_cast<WidgetGalleryTile&>(*gallery.getWidgets().front());

    // The wheel turns over the toolbar's corner, above and left of its first button: off every
    // tile at any interface scale, so the tile's hover fade comes only with the next step.
    const std::vector<Step> steps = {
        {"a wheel step down", [] { xdotool("mousemove --sync " + screen_point(5, 5) + " click 5"); }, nullptr,
         [&] {
             return gallery.getScrollTarget() < 0.0f &&
                    std::abs(gallery.getScroll() - gallery.getScrollTarget()) < 0.01f &&
                    tile.getHover() == 0.0;
         }},
        {"the pointer onto the first tile",
         [&] {
             const ofVec2f centre = tile.getRect().getCenter();
             const float toolbar = gallery.getToolbar()->getRect().height;
             xdotool("mousemove --sync " +
                     screen_point(int(centre.x), int(centre.y + gallery.getScroll() + toolbar)));
         },
         nullptr, [&] { return tile.getHover() == 1.0; }},
    };
    std::vector<FrameRun> runs;
    EXPECT_EQ(ofRunApp(std::make_unique<ScriptedLoop>(app, runs, steps, nullptr)), 0);

    ASSERT_EQ(runs.size(), steps.size() + 1);
    EXPECT_GE(runs[0].frames, 1) << "the splash and the help screen fade out, then the loop rests";
    for (std::size_t i = 1; i < runs.size(); ++i) {
        EXPECT_GE(runs[i].frames, 2) << runs[i].change;
        EXPECT_TRUE(runs[i].restedAsExpected) << runs[i].change;
    }
}

// The view's speeds die out over the gallery as they would with every frame drawn, so they do
// not carry into the next artwork opened: a paused one stays as stored.
TEST_F(IdleFramesTest, WheelAndFlingOverTheGalleryLeaveAPausedArtworkAsStored)
{
    AppDriver driver;
    driver.startArtwork();
    ofApp& app = driver.app();
    WidgetGallery& gallery = *app.widgets().mGallery;
    const ofRectangle strip = app.widgets().mRotationSlider->getRect();
    const int stripY = int(strip.getCenter().y);
    std::string path;
    ArtworkInfo stored;
    double flingSpeed = 0.0;
    double zoomVelocity = 0.0;
    const auto storedView = [&] {
        const ArtworkFile file(ArtworkSerializer(), path, 0);
        EXPECT_TRUE(file.loaded) << path;
        return file.info;
    };

    const std::vector<Step> steps = {
        {"a fling along the rotation strip, Esc at once",
         [&] {
             path = app.artworkPath();
             xdotool("mousemove --sync " + screen_point(int(strip.x) + 10, stripY) +
                     " mousedown 1 mousemove --sync " + screen_point(int(strip.getRight()) - 10, stripY) +
                     " mouseup 1 key Escape");
         },
         [&](int) { flingSpeed = std::max(flingSpeed, std::abs(app.view().mAng2ExtraSpeed)); },
         [&] { return gallery.isVisible() && !app.isArtworkOpen(); }},
        // As a user who then waits three seconds in the gallery.
        {"six wheel steps up over the gallery",
         [&] {
             xdotool("mousemove --sync " + screen_point(ofGetWidth() / 2, ofGetHeight() / 2) +
                     " click --repeat 6 --delay 40 4");
         },
         [&](int) { zoomVelocity = std::max(zoomVelocity, std::abs(app.view().mZoomVelocity)); }, nullptr,
         3 * 60},
        {"the paused artwork opened, as its tile does",
         [&] {
             stored = storedView();
             gallery.hide();
             app.openArtwork(path);
         },
         nullptr, [&] { return !gallery.isVisible() && app.isArtworkOpen() && app.isPaused(); }},
        {"Esc saves it", [&] { xdotool("key Escape"); }, nullptr, [&] { return gallery.isVisible(); }},
    };
    std::vector<FrameRun> runs;
    ofSetFrameRate(60);
    // Paused after a few frames, the new artwork fades to a stop.
    EXPECT_EQ(ofRunApp(std::make_unique<ScriptedLoop>(app, runs, steps, ScriptedLoop::pauseAt(app, 5))), 0);

    ASSERT_EQ(runs.size(), steps.size() + 1);
    for (std::size_t i = 1; i < runs.size(); ++i)
        EXPECT_TRUE(runs[i].restedAsExpected) << runs[i].change;
    EXPECT_GE(flingSpeed, app.view().mFlickMinSpeed) << "the fling leaves the sector turning";
    EXPECT_GT(zoomVelocity, 0.0) << "the wheel counts over the gallery";
    ASSERT_TRUE(stored.isPaused);
    const ArtworkInfo saved = storedView();
    EXPECT_EQ(saved.ang2, stored.ang2);
    EXPECT_EQ(saved.ang3, stored.ang3);
    EXPECT_EQ(saved.scaleeTopLine, stored.scaleeTopLine);
    EXPECT_EQ(saved.scalee, stored.scalee);
    EXPECT_EQ(saved.scaleeCounter, stored.scaleeCounter);
}

} // namespace
