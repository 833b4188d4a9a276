// The frame loop: order of the calls, frame numbers and times, ofExit, signals and closing.
#include "test_gl_window.h"

#include "kit/ofGraphics.h"
#include "kit/ofKeyMapping.h"

#include <GLFW/glfw3.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

// Last: Xlib defines names such as None and Status as macros.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// As glfw3native.h declares them; that header also wants the Xrandr headers.
extern "C" Display* glfwGetX11Display(void);
extern "C" Window glfwGetX11Window(GLFWwindow* window);

namespace {

class RecordingApp : public ofBaseApp
{
public:
    RecordingApp(std::vector<std::string>& log, bool& destroyed) : mLog(log), mDestroyed(destroyed) {}
    ~RecordingApp() override { mDestroyed = true; }

    void setup() override { mLog.push_back("setup"); }
    void update() override
    {
        mLog.push_back("update " + std::to_string(ofGetFrameNum()));
        if (ofGetFrameNum() == 2)
            ofExit(7);
    }
    void draw() override { mLog.push_back("draw " + std::to_string(ofGetFrameNum())); }
    void exit() override
    {
        mLog.push_back("exit");
        ofExit(3); // asking again while exiting changes nothing but the status
    }

private:
    std::vector<std::string>& mLog;
    bool& mDestroyed;
};

} // namespace

TEST(KitLoop, UpdateThenDrawEveryFrameAndExitRunsOnce)
{
    kittest::ensureWindow();
    std::vector<std::string> log;
    bool destroyed = false;
    ofSetFrameRate(30);
    auto* app = new RecordingApp(log, destroyed);
    const int status = ofRunApp(app);
    const std::vector<std::string> expected = {"setup",  "update 0", "draw 0", "update 1",
                                               "draw 1", "update 2", "draw 2", "exit"};
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(status, 3);
    EXPECT_EQ(ofGetFrameNum(), 3u);
    ofSetFrameRate(60);
}

TEST(KitLoop, FirstFrameReportsTheTargetFrameTime)
{
    kittest::ensureWindow();
    struct TimingApp : ofBaseApp
    {
        std::vector<double>* times = nullptr;
        void update() override
        {
            times->push_back(ofGetLastFrameTime());
            if (times->size() == 3)
                ofExit();
        }
    };
    std::vector<double> times;
    auto app = std::make_unique<TimingApp>();
    app->times = &times;
    ofSetFrameRate(40);
    EXPECT_EQ(ofRunApp(std::move(app)), 0);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_DOUBLE_EQ(times[0], 1.0 / 40.0);
    // The limiter sleeps: later frames take about the frame time, not less.
    EXPECT_GT(times[1], 0.02);
    EXPECT_GT(times[2], 0.02);
    ofSetFrameRate(60);
}

TEST(KitLoop, WindowQueriesDescribeTheWindow)
{
    kittest::ensureWindow();
    EXPECT_EQ(ofGetWidth(), kittest::kWindowWidth);
    EXPECT_EQ(ofGetHeight(), kittest::kWindowHeight);
    EXPECT_EQ(ofGetScreenWidth(), 1920);
    EXPECT_EQ(ofGetScreenHeight(), 1080);
    EXPECT_EQ(ofGetWindowMode(), OF_WINDOW);
    ofGetWindowPtr()->setWindowPosition(123, 45);
    glfwPollEvents();
    EXPECT_EQ(ofGetWindowPositionX(), 123);
    EXPECT_EQ(ofGetWindowPositionY(), 45);
}

TEST(KitLoop, KeysArriveAsTheNumbersTheProgramUses)
{
    kittest::ensureWindow();
    struct Case
    {
        int glfwKey;
        int mods;
        int expected;
    };
    const std::vector<Case> cases = {
        {GLFW_KEY_ESCAPE, 0, 27},
        {GLFW_KEY_F11, 0, 267},
        {GLFW_KEY_Q, 0, 'q'},
        {GLFW_KEY_Q, GLFW_MOD_SHIFT, 'Q'},
        {GLFW_KEY_F, GLFW_MOD_CAPS_LOCK, 'F'},
        {GLFW_KEY_F, GLFW_MOD_CAPS_LOCK | GLFW_MOD_SHIFT, 'f'},
        {GLFW_KEY_ENTER, 0, OF_KEY_RETURN},
        {GLFW_KEY_SPACE, 0, ' '},
    };
    for (const Case& c : cases)
        EXPECT_EQ(detail::ofKeyFromGlfw(c.glfwKey, glfwGetKeyScancode(c.glfwKey), c.mods), c.expected)
            << "GLFW key " << c.glfwKey << " with modifiers " << c.mods;
}

TEST(KitLoop, FullScreenToggleCoversTheScreenAndRestoresTheWindow)
{
    kittest::ensureWindow();
    ofGetWindowPtr()->setWindowPosition(60, 70);
    glfwPollEvents();
    ofToggleFullscreen();
    glfwPollEvents();
    EXPECT_EQ(ofGetWindowMode(), OF_FULLSCREEN);
    EXPECT_EQ(ofGetWidth(), 1920);
    EXPECT_EQ(ofGetHeight(), 1080);
    ofToggleFullscreen();
    glfwPollEvents();
    EXPECT_EQ(ofGetWindowMode(), OF_WINDOW);
    EXPECT_EQ(ofGetWidth(), kittest::kWindowWidth);
    EXPECT_EQ(ofGetHeight(), kittest::kWindowHeight);
    EXPECT_EQ(ofGetWindowPositionX(), 60);
    EXPECT_EQ(ofGetWindowPositionY(), 70);
}

namespace {

// Resizes the window and asks its size back of the X server: that round trip brings the resize's
// own event in first, so it reaches the loop before the loop counts its next rest, however late
// a loaded server would have sent it.
void resize_window(int width, int height)
{
    ofGetWindowPtr()->setWindowShape(width, height);
    ofGetWidth();
}

// What a RestingApp saw, kept beyond its life: the loop destroys the application.
struct RestRecord
{
    struct Run
    {
        int frames = 0;
        double firstFrameTime = 0.0;
    };
    // The frames drawn before each rest.
    std::vector<Run> runs;
    std::vector<std::pair<int, int>> moves;
    std::vector<std::pair<int, int>> sizes;
};

// Animates for as many frames as it is told, then needs none. Each time the loop has rested
// for kRestCalls idle calls in a row it starts the next step of its script; after the last it
// exits.
class RestingApp : public ofBaseApp
{
public:
    static constexpr int kRestCalls = 5;
    static constexpr int kMaxFrames = 300;
    using Step = std::function<void(RestingApp&)>;

    RestingApp(RestRecord& record, std::vector<Step> steps) : mRecord(record), mSteps(std::move(steps)) {}

    bool needsFrame() override { return animatedFrames > 0; }
    void update() override
    {
        if (mRun.frames == 0)
            mRun.firstFrameTime = ofGetLastFrameTime();
        ++mRun.frames;
        if (animatedFrames > 0)
            --animatedFrames;
        // A loop that never rests ends here instead of running on.
        if (mRun.frames > kMaxFrames)
            ofExit();
    }
    void idle() override
    {
        if (mRun.frames > 0) {
            mRecord.runs.push_back(mRun);
            mRun = RestRecord::Run();
            mIdleCalls = 0;
        }
        if (++mIdleCalls < kRestCalls)
            return;
        mIdleCalls = 0;
        if (mNextStep < mSteps.size())
            mSteps[mNextStep++](*this);
        else
            ofExit();
    }
    void mouseMoved(int x, int y) override { mRecord.moves.emplace_back(x, y); }
    void windowResized(int w, int h) override { mRecord.sizes.emplace_back(w, h); }

    int animatedFrames = 3;

private:
    RestRecord& mRecord;
    std::vector<Step> mSteps;
    std::size_t mNextStep = 0;
    RestRecord::Run mRun;
    int mIdleCalls = 0;
};

} // namespace

// Frames are counted between rests: a run of frames ends where idle() is first called, and the
// loop calls idle() only while it draws nothing.
TEST(KitLoop, DrawsNothingWhileTheAppNeedsNoFrameAndWakesForChanges)
{
    kittest::ensureWindow();
    ofSetFrameRate(30);
    bool pointerMoved = false;
    RestRecord record;
    const std::vector<RestingApp::Step> steps = {
        [](RestingApp& app) { app.animatedFrames = 2; },
        [&pointerMoved](RestingApp&) {
            const std::string command = "xdotool mousemove --sync " +
                                        std::to_string(ofGetWindowPositionX() + 31) + " " +
                                        std::to_string(ofGetWindowPositionY() + 17);
            pointerMoved = std::system(command.c_str()) == 0;
        },
        [](RestingApp&) { resize_window(200, 150); },
        [](RestingApp&) { resize_window(kittest::kWindowWidth, kittest::kWindowHeight); },
    };
    EXPECT_EQ(ofRunApp(std::make_unique<RestingApp>(record, steps)), 0);
    ofSetFrameRate(60);

    ASSERT_TRUE(pointerMoved) << "xdotool failed";
    // The start, the animation, the pointer, the resize and its return: each drawn, then a rest.
    ASSERT_EQ(record.runs.size(), 5u);
    EXPECT_EQ(record.runs[0].frames, 3) << "as long as the app animates, and no longer";
    EXPECT_EQ(record.runs[1].frames, 2);
    for (std::size_t i = 2; i < record.runs.size(); ++i)
        EXPECT_GE(record.runs[i].frames, 1) << "run " << i;
    // Every first frame after a rest steps by one frame's time, not the time spent waiting.
    for (std::size_t i = 1; i < record.runs.size(); ++i)
        EXPECT_DOUBLE_EQ(record.runs[i].firstFrameTime, 1.0 / 30.0) << "run " << i;
    ASSERT_FALSE(record.moves.empty());
    EXPECT_EQ(record.moves.back(), std::make_pair(31, 17));
    // Earlier tests may leave a resize of their own to arrive first.
    const std::vector<std::pair<int, int>> sizes = {{200, 150},
                                                    {kittest::kWindowWidth, kittest::kWindowHeight}};
    ASSERT_GE(record.sizes.size(), 2u);
    const std::vector<std::pair<int, int>> lastSizes(record.sizes.end() - 2, record.sizes.end());
    EXPECT_EQ(lastSizes, sizes);
}

namespace {

// How a desktop takes the window out of sight: a window manager iconifies it by unmapping it and
// setting its WM_STATE to iconic (some keep it mapped, for thumbnails); a program can unmap it.
struct Hiding
{
    const char* name;
    bool unmap;
    bool iconic;
};

// The ways a window manager hides a window.
const Hiding kHidings[] = {
    {"iconified and unmapped", true, true},
    {"iconified, kept mapped", false, true},
    {"unmapped", true, false},
};

// Does to the kit's window what the window manager would, on the window's own X connection.
class WindowManagerStandIn
{
public:
    WindowManagerStandIn()
        : mDisplay(glfwGetX11Display()), mWindow(glfwGetX11Window(glfwGetCurrentContext())),
          mWmState(XInternAtom(mDisplay, "WM_STATE", False))
    {}

    void hide(const Hiding& hiding)
    {
        setState(hiding, IconicState);
        if (hiding.unmap)
            XUnmapWindow(mDisplay, mWindow);
        XSync(mDisplay, False);
    }
    void show(const Hiding& hiding)
    {
        setState(hiding, NormalState);
        if (hiding.unmap)
            XMapWindow(mDisplay, mWindow);
        XSync(mDisplay, False);
    }

private:
    void setState(const Hiding& hiding, long state)
    {
        if (!hiding.iconic)
            return;
        const long value[2] = {state, None};
        XChangeProperty(mDisplay, mWindow, mWmState, mWmState, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(value), 2);
    }

    Display* mDisplay;
    Window mWindow;
    Atom mWmState;
};

struct HiddenRecord
{
    int framesWhileHidden = 0;
    int idleCallsWhileHidden = 0;
    std::vector<std::pair<int, int>> sizesWhileHidden;
    int framesAfterShown = 0;
    double firstFrameTimeAfterShown = 0.0;
};

// Animates all the time. After a few frames it hides the window; once the loop has called
// idle() kHiddenCalls times it resizes the window and shows it again, and exits a few frames
// later. A loop that goes on drawing while the window is hidden shows it after kMaxFrames.
class HidingApp : public ofBaseApp
{
public:
    static constexpr int kHiddenCalls = 10;
    static constexpr int kMaxFrames = 30;

    HidingApp(HiddenRecord& record, const Hiding& hiding) : mRecord(record), mHiding(hiding) {}

    bool needsFrame() override { return true; }
    void update() override
    {
        ++mFrames;
        if (mState == State::Hidden) {
            if (++mRecord.framesWhileHidden == kMaxFrames)
                showAgain();
            return;
        }
        if (mState == State::Shown) {
            if (mRecord.framesAfterShown++ == 0)
                mRecord.firstFrameTimeAfterShown = ofGetLastFrameTime();
            if (mRecord.framesAfterShown == 3)
                ofExit();
            return;
        }
        if (mFrames == 3) {
            mWindowManager.hide(mHiding);
            mState = State::Hidden;
        }
    }
    void idle() override
    {
        if (mState != State::Hidden)
            return;
        ++mRecord.idleCallsWhileHidden;
        // A resize while hidden reaches the app, and still draws nothing.
        if (mRecord.idleCallsWhileHidden == 1)
            resize_window(200, 150);
        if (mRecord.idleCallsWhileHidden == kHiddenCalls)
            showAgain();
    }
    void windowResized(int w, int h) override
    {
        if (mState == State::Hidden)
            mRecord.sizesWhileHidden.emplace_back(w, h);
    }

private:
    enum class State
    {
        Before,
        Hidden,
        Shown
    };

    void showAgain()
    {
        ofGetWindowPtr()->setWindowShape(kittest::kWindowWidth, kittest::kWindowHeight);
        mWindowManager.show(mHiding);
        mState = State::Shown;
    }

    HiddenRecord& mRecord;
    const Hiding mHiding;
    WindowManagerStandIn mWindowManager;
    State mState = State::Before;
    int mFrames = 0;
};

} // namespace

TEST(KitLoop, HiddenWindowDrawsNothingUntilShownAndStillServesEvents)
{
    kittest::ensureWindow();
    ofSetFrameRate(30);
    for (const Hiding& hiding : kHidings) {
        HiddenRecord record;
        EXPECT_EQ(ofRunApp(std::make_unique<HidingApp>(record, hiding)), 0) << hiding.name;
        EXPECT_EQ(record.framesWhileHidden, 0) << hiding.name;
        EXPECT_GE(record.idleCallsWhileHidden, HidingApp::kHiddenCalls) << hiding.name;
        ASSERT_FALSE(record.sizesWhileHidden.empty()) << hiding.name;
        EXPECT_EQ(record.sizesWhileHidden.front(), std::make_pair(200, 150)) << hiding.name;
        EXPECT_EQ(record.framesAfterShown, 3) << hiding.name;
        EXPECT_DOUBLE_EQ(record.firstFrameTimeAfterShown, 1.0 / 30.0)
            << hiding.name << ": one frame's time after the window shows again";
    }
    ofSetFrameRate(60);
}

namespace {

// What an EndingApp saw, kept beyond its life.
struct EndingRecord
{
    int closeRequests = 0;
    // idle() calls after a refused close: the loop went on.
    int restsAfterRefusal = 0;
    bool exitRan = false;
};

// Rests all the time. After a few idle calls it does what should end the loop, once more after
// each refused close; a loop that runs on exits with status 99 after kPatienceCalls.
class EndingApp : public ofBaseApp
{
public:
    static constexpr int kStartCalls = 3;
    // Ten seconds at 30 frames per second.
    static constexpr int kPatienceCalls = 300;

    EndingApp(EndingRecord& record, std::function<void()> end, int closesRefused)
        : mRecord(record), mEnd(std::move(end)), mClosesRefused(closesRefused)
    {}

    bool needsFrame() override { return false; }
    void idle() override
    {
        ++mCalls;
        if (mRecord.closeRequests > 0)
            ++mRecord.restsAfterRefusal;
        if (mCalls == kStartCalls || (mRefusedSinceEnd && mCalls > kStartCalls)) {
            mRefusedSinceEnd = false;
            mEnd();
        }
        if (mCalls == kPatienceCalls)
            ofExit(99);
    }
    bool windowCloseRequested() override
    {
        mRefusedSinceEnd = ++mRecord.closeRequests <= mClosesRefused;
        return !mRefusedSinceEnd;
    }
    void exit() override { mRecord.exitRan = true; }

private:
    EndingRecord& mRecord;
    std::function<void()> mEnd;
    const int mClosesRefused;
    int mCalls = 0;
    bool mRefusedSinceEnd = false;
};

// The window manager's close request, as its close button sends it.
void send_close_request()
{
    Display* display = glfwGetX11Display();
    const Window window = glfwGetX11Window(glfwGetCurrentContext());
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

} // namespace

// A signal sent from elsewhere while the loop rests ends it as ofExit(0) does: exit() runs.
TEST(KitLoop, EndSignalsEndARestingLoopThroughExit)
{
    kittest::ensureWindow();
    ofSetFrameRate(30);
    ofSetEndSignalsQuitApp(true);
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        EndingRecord record;
        std::thread sender;
        const int status = ofRunApp(std::make_unique<EndingApp>(
            record, [&sender, signal] { sender = std::thread([signal] { kill(getpid(), signal); }); }, 0));
        if (sender.joinable())
            sender.join();
        EXPECT_EQ(status, 0) << "signal " << signal << " (99: the loop went on)";
        EXPECT_TRUE(record.exitRan) << "signal " << signal;
        // The handler stood for one signal; it is put back for the next.
        ofSetEndSignalsQuitApp(true);
    }
    ofSetEndSignalsQuitApp(false);
    ofSetFrameRate(60);
}

// A close the application refuses leaves the loop running; the next one it accepts ends it.
TEST(KitLoop, WindowCloseEndsTheLoopOnlyWhenTheAppAgrees)
{
    kittest::ensureWindow();
    ofSetFrameRate(30);
    EndingRecord record;
    EXPECT_EQ(ofRunApp(std::make_unique<EndingApp>(record, send_close_request, 1)), 0)
        << "99: the loop went on";
    EXPECT_EQ(record.closeRequests, 2);
    EXPECT_GT(record.restsAfterRefusal, 0);
    EXPECT_TRUE(record.exitRan);
    // The window stays for the other tests.
    glfwSetWindowShouldClose(glfwGetCurrentContext(), GLFW_FALSE);
    ofSetFrameRate(60);
}

namespace {

struct PressRecord
{
    bool pointerDriven = true;
    int presses = 0;
    std::vector<std::pair<int, int>> releases;
    int releasesBeforeButtonUp = 0;
    int dragsAfterShown = 0;
    bool passArrived = false;
};

// What the pointer does once the window shows again, with no button held.
enum class AfterShown
{
    Pass,
    // At the press's place, so no move comes before it.
    Click
};

// Animates all the time. Presses the left button in the window and hides the window once the
// press has arrived; lets the button go while the window is hidden, shows the window again and
// passes the pointer over it with no button held (or clicks); exits once the pass (or the click)
// has arrived. Briefly: hides, lets go and shows again within one frame, between two hand-outs of
// input, so the kit never finds the window hidden.
class PressCutByHidingApp : public ofBaseApp
{
public:
    static constexpr int kHiddenCalls = 10;
    // A pass that never arrives ends the run here.
    static constexpr int kMaxFrames = 300;
    static constexpr int kPressX = 40, kPressY = 30;
    static constexpr int kPassEndX = 120, kPassEndY = 80;

    PressCutByHidingApp(PressRecord& record, const Hiding& hiding, bool briefly = false,
                        AfterShown after = AfterShown::Pass)
        : mRecord(record), mHiding(hiding), mBriefly(briefly), mAfter(after)
    {}

    bool needsFrame() override { return true; }
    void update() override
    {
        if (++mFrames > kMaxFrames || mRecord.passArrived) {
            ofExit();
            return;
        }
        if (mFrames == 2)
            pointer("mousemove --sync " + onScreen(kPressX, kPressY) + " mousedown 1");
        if (mState == State::Pressed) {
            mWindowManager.hide(mHiding);
            mState = State::Hidden;
            if (mBriefly) {
                letGo();
                showAgain();
            }
        }
        if (mState == State::Shown && ++mFramesShown == 2) {
            pointer(mAfter == AfterShown::Click ? "click 1"
                                                : "mousemove --sync " + onScreen(60, 50) +
                                                      " mousemove --sync " + onScreen(kPassEndX, kPassEndY));
        }
    }
    void idle() override
    {
        if (mState != State::Hidden)
            return;
        ++mIdleCalls;
        if (mIdleCalls == 1)
            letGo();
        if (mIdleCalls == kHiddenCalls)
            showAgain();
    }
    void mousePressed(int, int, int) override
    {
        ++mRecord.presses;
        if (mState == State::Before)
            mState = State::Pressed;
    }
    void mouseReleased(int x, int y, int) override
    {
        mRecord.releases.emplace_back(x, y);
        if (!mButtonUp)
            ++mRecord.releasesBeforeButtonUp;
        if (mAfter == AfterShown::Click && mRecord.presses == 2)
            mRecord.passArrived = true;
    }
    void mouseDragged(int x, int y, int) override
    {
        if (mState == State::Shown) {
            ++mRecord.dragsAfterShown;
            notePass(x, y);
        }
    }
    void mouseMoved(int x, int y) override
    {
        if (mState == State::Shown)
            notePass(x, y);
    }

private:
    enum class State
    {
        Before,
        Pressed,
        Hidden,
        Shown
    };

    static std::string onScreen(int x, int y)
    {
        return std::to_string(ofGetWindowPositionX() + x) + " " + std::to_string(ofGetWindowPositionY() + y);
    }
    void letGo()
    {
        pointer("mouseup 1");
        mButtonUp = true;
    }
    void showAgain()
    {
        mWindowManager.show(mHiding);
        mState = State::Shown;
    }
    void pointer(const std::string& actions)
    {
        mRecord.pointerDriven = std::system(("xdotool " + actions).c_str()) == 0 && mRecord.pointerDriven;
    }
    void notePass(int x, int y)
    {
        if (x == kPassEndX && y == kPassEndY)
            mRecord.passArrived = true;
    }

    PressRecord& mRecord;
    const Hiding mHiding;
    const bool mBriefly;
    const AfterShown mAfter;
    WindowManagerStandIn mWindowManager;
    State mState = State::Before;
    int mFrames = 0;
    int mFramesShown = 0;
    int mIdleCalls = 0;
    bool mButtonUp = false;
};

} // namespace

// The X server sends no release to an unmapped window: the press ends when the window is found
// hidden, with the release the application would get, once.
TEST(KitLoop, PressHeldWhenTheWindowHidesEndsThenAndOnce)
{
    kittest::ensureWindow();
    ofSetFrameRate(30);
    for (const Hiding& hiding : kHidings) {
        PressRecord record;
        EXPECT_EQ(ofRunApp(std::make_unique<PressCutByHidingApp>(record, hiding)), 0) << hiding.name;
        ASSERT_TRUE(record.pointerDriven) << hiding.name << ": xdotool failed";
        ASSERT_EQ(record.presses, 1) << hiding.name;
        const std::vector<std::pair<int, int>> atThePress = {
            {PressCutByHidingApp::kPressX, PressCutByHidingApp::kPressY}};
        EXPECT_EQ(record.releases, atThePress) << hiding.name << ": one release, where the pointer was";
        EXPECT_EQ(record.releasesBeforeButtonUp, 1)
            << hiding.name << ": the release comes as the window hides";
        EXPECT_TRUE(record.passArrived) << hiding.name << ": the pass after the window shows again";
        EXPECT_EQ(record.dragsAfterShown, 0) << hiding.name << ": a pass with no button held drags";
    }
    ofSetFrameRate(60);
}

namespace {

// Puts the keyboard focus on the root window for its life, as a desktop with no window manager
// leaves it once a window has been unmapped; then the kit's window hears of no focus change.
class FocusOnTheRootWindow
{
public:
    FocusOnTheRootWindow() : mDisplay(glfwGetX11Display())
    {
        XGetInputFocus(mDisplay, &mSavedFocus, &mSavedRevert);
        XSetInputFocus(mDisplay, DefaultRootWindow(mDisplay), RevertToNone, CurrentTime);
        XSync(mDisplay, False);
    }
    ~FocusOnTheRootWindow()
    {
        XSetInputFocus(mDisplay, mSavedFocus, mSavedRevert, CurrentTime);
        XSync(mDisplay, False);
    }
    FocusOnTheRootWindow(const FocusOnTheRootWindow&) = delete;
    FocusOnTheRootWindow& operator=(const FocusOnTheRootWindow&) = delete;

private:
    Display* mDisplay;
    Window mSavedFocus = 0;
    int mSavedRevert = 0;
};

} // namespace

// A window unmapped and mapped again between two hand-outs of input never shows as hidden, and
// the release the server sent elsewhere meanwhile reaches no window: the next move, or the next
// press, ends the press where the pointer was, and nothing drags.
TEST(KitLoop, PressWhoseReleaseWentElsewhereEndsWithTheNextMoveOrPress)
{
    kittest::ensureWindow();
    ofSetFrameRate(30);
    const FocusOnTheRootWindow focus;
    const Hiding kUnmapped = {"unmapped", true, false};
    const std::pair<int, int> atThePress = {PressCutByHidingApp::kPressX, PressCutByHidingApp::kPressY};
    const struct
    {
        const char* what;
        AfterShown after;
        std::vector<std::pair<int, int>> releases;
    } cases[] = {
        {"a pass", AfterShown::Pass, {atThePress}},
        {"a click", AfterShown::Click, {atThePress, atThePress}},
    };
    for (const auto& c : cases) {
        PressRecord record;
        EXPECT_EQ(ofRunApp(std::make_unique<PressCutByHidingApp>(record, kUnmapped, true, c.after)), 0)
            << c.what;
        ASSERT_TRUE(record.pointerDriven) << c.what << ": xdotool failed";
        EXPECT_TRUE(record.passArrived) << c.what << ": what came after the window showed again";
        EXPECT_EQ(record.presses, c.after == AfterShown::Click ? 2 : 1) << c.what;
        EXPECT_EQ(record.releases, c.releases)
            << c.what << ": a release for each press, where the pointer was";
        EXPECT_EQ(record.dragsAfterShown, 0) << c.what << ": a pass with no button held drags";
    }
    ofSetFrameRate(60);
}

namespace {

// What a BurstApp saw, kept beyond its life.
struct BurstRecord
{
    int presses = 0;
    bool pointerDriven = true;
    bool exitRan = false;
};

// On its second frame it has 20 clicks queued for its window and, once they wait in the queue,
// asks the loop to end in the given way; a loop that runs on ends with status 99.
class BurstApp : public ofBaseApp
{
public:
    static constexpr int kClicks = 20;
    static constexpr int kMaxFrames = 300;

    BurstApp(BurstRecord& record, std::function<void()> endAfterQueueing, bool endOnFirstPress)
        : mRecord(record), mEnd(std::move(endAfterQueueing)), mEndOnFirstPress(endOnFirstPress)
    {}

    bool needsFrame() override { return true; }
    void update() override
    {
        if (++mFrames > kMaxFrames) {
            ofExit(99);
            return;
        }
        if (mFrames != 2)
            return;
        const std::string at =
            std::to_string(ofGetWindowPositionX() + 50) + " " + std::to_string(ofGetWindowPositionY() + 50);
        mRecord.pointerDriven = std::system(("xdotool mousemove " + at + " click --repeat " +
                                             std::to_string(kClicks) + " --delay 1 1")
                                                .c_str()) == 0;
        // A round trip: every click the server made is in the queue before its answer.
        XSync(glfwGetX11Display(), False);
        if (mEnd)
            mEnd();
    }
    void mousePressed(int, int, int) override
    {
        if (++mRecord.presses == 1 && mEndOnFirstPress)
            ofExit(0);
    }
    void exit() override { mRecord.exitRan = true; }

private:
    BurstRecord& mRecord;
    std::function<void()> mEnd;
    const bool mEndOnFirstPress;
    int mFrames = 0;
};

} // namespace

// Once the loop is to end, what is still queued no longer reaches the application: a burst of
// clicks whose handling takes long cannot hold off an end signal or a quit.
TEST(KitLoop, QueuedInputStopsReachingTheAppOnceTheLoopIsToEnd)
{
    kittest::ensureWindow();
    ofSetEndSignalsQuitApp(true);
    const struct
    {
        const char* what;
        std::function<void()> end;
        bool endOnFirstPress;
        int presses;
    } cases[] = {
        {"SIGTERM caught while the clicks wait", [] { kill(getpid(), SIGTERM); }, false, 0},
        {"ofExit while the clicks wait", [] { ofExit(0); }, false, 0},
        {"ofExit from the first click", nullptr, true, 1},
    };
    for (const auto& c : cases) {
        BurstRecord record;
        EXPECT_EQ(ofRunApp(std::make_unique<BurstApp>(record, c.end, c.endOnFirstPress)), 0) << c.what;
        ASSERT_TRUE(record.pointerDriven) << c.what << ": xdotool failed";
        EXPECT_EQ(record.presses, c.presses) << c.what;
        EXPECT_TRUE(record.exitRan) << c.what;
        ofSetEndSignalsQuitApp(true);
        // Nothing of one case's burst is left for the next.
        glfwPollEvents();
    }
    ofSetEndSignalsQuitApp(false);
}
