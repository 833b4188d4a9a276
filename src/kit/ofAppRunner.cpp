#include "kit/ofAppRunner.h"

#include "kit/ofAppGLFWWindow.h"
#include "kit/ofGraphics.h"
#include "kit/ofRenderer.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <stdexcept>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kDefaultFrameRate = 60.0;

struct LoopState
{
    std::weak_ptr<ofAppGLFWWindow> window;
    double targetFrameRate = kDefaultFrameRate;
    std::uint64_t frameNumber = 0;
    double lastFrameTime = 1.0 / kDefaultFrameRate;
    bool exitRequested = false;
    int exitStatus = 0;
    bool escapeQuits = true;
};

LoopState& loop()
{
    static LoopState state;
    return state;
}

// The signals that end the loop as ofExit does.
constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

// Set by their handler, which may do nothing else; the loop reads it at least once per frame
// time, since even a rest waits no longer.
volatile std::sig_atomic_t gEndSignalCaught = 0;

void onEndSignal(int)
{
    gEndSignalCaught = 1;
}

bool exitRequested()
{
    return loop().exitRequested || gEndSignalCaught != 0;
}

std::shared_ptr<ofAppGLFWWindow> window()
{
    return loop().window.lock();
}

double targetFrameTime()
{
    const double rate = loop().targetFrameRate;
    return rate > 0 ? 1.0 / rate : 1.0 / kDefaultFrameRate;
}

void drawFrame(ofAppGLFWWindow& win, ofBaseApp& app)
{
    detail::Renderer& renderer = detail::Renderer::instance();
    renderer.beginView(0, win.getWidth(), win.getHeight(), detail::RowOrder::TopRowLast);
    const glm::vec4 background = renderer.background();
    ofClear(background.r, background.g, background.b, background.a);
    app.draw();
    win.swapBuffers();
}

void updateAndDraw(ofAppGLFWWindow& win, ofBaseApp& app)
{
    app.update();
    drawFrame(win, app);
}

Clock::duration targetFramePeriod()
{
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(targetFrameTime()));
}

// Waits without drawing while the application needs no frame and nothing arrived, or while the
// window is hidden; returns whether it waited. Each frame time of the wait ends in one idle()
// call. What arrives while the window is hidden is kept for the first frame once it shows.
bool rest(ofAppGLFWWindow& win, ofBaseApp& app)
{
    bool rested = false;
    bool requested = false;
    Clock::time_point due = Clock::now() + targetFramePeriod();
    while (!exitRequested() && !win.shouldClose()) {
        requested = win.takeFrameRequest() || requested;
        // Whether the window shows is asked of the X server only when a frame is wanted, so a
        // plain rest costs no round trip.
        if ((requested || app.needsFrame()) && !win.isHidden())
            break;
        rested = true;
        // Returns early when an event comes, and the conditions are asked again; at the end of a
        // frame time idle() comes first, so they are asked once per frame time.
        const Clock::time_point start = Clock::now();
        if (start < due)
            win.waitEvents(std::chrono::duration<double>(due - start).count());
        const Clock::time_point now = Clock::now();
        if (now >= due) {
            app.idle();
            // A late call does not bring a burst of calls after it.
            due = std::max(due, now - targetFramePeriod()) + targetFramePeriod();
        }
    }
    return rested;
}

// Whether the loop ends after this frame. A close of the window that the application refuses is
// forgotten.
bool loopEnds(ofAppGLFWWindow& win, ofBaseApp& app)
{
    if (exitRequested())
        return true;
    if (!win.shouldClose())
        return false;
    if (app.windowCloseRequested())
        return true;
    win.setShouldClose(false);
    return exitRequested();
}

} // namespace

std::shared_ptr<ofAppBaseWindow> ofCreateWindow(const ofGLFWWindowSettings& settings)
{
    if (window())
        throw std::runtime_error("ofCreateWindow(): a window is open already");
    auto created = std::make_shared<ofAppGLFWWindow>(settings);
    loop() = LoopState();
    loop().window = created;
    return created;
}

std::shared_ptr<ofAppBaseWindow> ofGetWindowPtr()
{
    return window();
}

int ofRunApp(ofBaseApp* app)
{
    return ofRunApp(std::unique_ptr<ofBaseApp>(app));
}

int ofRunApp(std::unique_ptr<ofBaseApp> app)
{
    const std::shared_ptr<ofAppGLFWWindow> win = window();
    if (!win)
        throw std::runtime_error("ofRunApp(): no window; call ofCreateWindow first");
    LoopState& state = loop();
    state.exitRequested = false;
    state.exitStatus = 0;
    state.frameNumber = 0;
    win->makeCurrent();
    win->setApp(app.get());

    app->setup();
    Clock::time_point previousStart{};
    bool rested = false;
    while (!loopEnds(*win, *app)) {
        const Clock::time_point start = Clock::now();
        // After a rest the frame steps by one frame's time, so nothing jumps by the time spent waiting.
        state.lastFrameTime = state.frameNumber == 0 || rested
                                  ? targetFrameTime()
                                  : std::chrono::duration<double>(start - previousStart).count();
        previousStart = start;
        // This frame answers whatever arrived until now.
        win->takeFrameRequest();
        updateAndDraw(*win, *app);
        win->pollEvents();
        if (state.targetFrameRate > 0)
            std::this_thread::sleep_until(start + targetFramePeriod());
        // Input that comes during a rest carries this frame's number, as input polled after it
        // does: both are answered by the next frame.
        rested = rest(*win, *app);
        ++state.frameNumber;
    }
    app->exit();
    win->setApp(nullptr);
    app.reset();
    return state.exitStatus;
}

void detail::runOneFrame(ofBaseApp& app, double frameTime)
{
    const std::shared_ptr<ofAppGLFWWindow> win = window();
    if (!win)
        throw std::runtime_error("detail::runOneFrame(): no window; call ofCreateWindow first");
    win->makeCurrent();
    loop().lastFrameTime = frameTime;
    updateAndDraw(*win, app);
    ++loop().frameNumber;
}

std::optional<double> detail::inputQueuedAfter()
{
    const std::shared_ptr<ofAppGLFWWindow> win = window();
    return win ? win->inputQueuedAfter() : std::nullopt;
}

bool detail::takeExitRequest()
{
    const bool requested = exitRequested();
    loop().exitRequested = false;
    return requested;
}

bool detail::exitPending()
{
    return exitRequested();
}

void ofExit(int status)
{
    loop().exitRequested = true;
    loop().exitStatus = status;
}

void ofSetEndSignalsQuitApp(bool quits)
{
    gEndSignalCaught = 0;
    struct sigaction action = {};
    action.sa_handler = quits ? onEndSignal : SIG_DFL;
    sigemptyset(&action.sa_mask);
    // The handler stands for the first signal only: an exit that hangs ends with the second.
    action.sa_flags = quits ? SA_RESETHAND : 0;
    for (const int signal : kEndSignals)
        sigaction(signal, &action, nullptr);
}

void ofSetEscapeQuitsApp(bool quits)
{
    loop().escapeQuits = quits;
}

bool detail::escapeQuitsApp()
{
    return loop().escapeQuits;
}

void ofSetFrameRate(int framesPerSecond)
{
    loop().targetFrameRate = framesPerSecond;
}

float ofGetTargetFrameRate()
{
    return static_cast<float>(loop().targetFrameRate);
}

float ofGetFrameRate()
{
    return static_cast<float>(1.0 / loop().lastFrameTime);
}

std::uint64_t ofGetFrameNum()
{
    return loop().frameNumber;
}

double ofGetLastFrameTime()
{
    return loop().lastFrameTime;
}

int ofGetWidth()
{
    const auto win = window();
    return win ? win->getWidth() : 0;
}

int ofGetHeight()
{
    const auto win = window();
    return win ? win->getHeight() : 0;
}

int ofGetWindowWidth()
{
    return ofGetWidth();
}

int ofGetWindowHeight()
{
    return ofGetHeight();
}

int ofGetWindowPositionX()
{
    const auto win = window();
    return win ? static_cast<int>(win->getWindowPosition().x) : 0;
}

int ofGetWindowPositionY()
{
    const auto win = window();
    return win ? static_cast<int>(win->getWindowPosition().y) : 0;
}

int ofGetScreenWidth()
{
    const auto win = window();
    return win ? static_cast<int>(win->getScreenSize().x) : 0;
}

int ofGetScreenHeight()
{
    const auto win = window();
    return win ? static_cast<int>(win->getScreenSize().y) : 0;
}

ofWindowMode ofGetWindowMode()
{
    const auto win = window();
    return win ? win->getWindowMode() : OF_WINDOW;
}

bool ofIsWindowIconified()
{
    const auto win = window();
    return win && win->isIconified();
}

void ofSetFullscreen(bool fullscreen)
{
    if (const auto win = window())
        win->setFullscreen(fullscreen);
}

void ofToggleFullscreen()
{
    if (const auto win = window())
        win->toggleFullscreen();
}

void ofSetWindowTitle(const std::string& title)
{
    if (const auto win = window())
        win->setWindowTitle(title);
}

void ofSetWindowIcon(const ofPixels& pixels)
{
    if (const auto win = window())
        win->setWindowIcon(pixels);
}
