/*
 * Wraps one GLFW window and its OpenGL context. The constructor sets the context hints and creates
 * the window, full screen on the chosen monitor if asked. It then loads GL entry points with GLEW,
 * prepares the renderer, and routes GLFW's callbacks through the user pointer to member handlers.
 * The handlers forward input to the application that inputReceiver returns and set
 * mFrameRequested, which the loop reads with takeFrameRequest. mPressedButtons tracks held mouse
 * buttons, so each press ends in one release whether it comes from GLFW, from hiding, from lost
 * focus or from a release seen elsewhere.
 */
#include "kit/ofAppGLFWWindow.h"

#include "kit/ofAppRunner.h"
#include "kit/ofGLObjects.h"
#include "kit/ofKeyMapping.h"
#include "kit/ofPointerButtons.h"
#include "kit/ofRenderer.h"
#include "kit/ofUtils.h"

#include <GLFW/glfw3.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// A function-local static that holds the text of the last GLFW error; fail reads it to add detail.
std::string& lastGlfwError()
{
    static std::string error;
    return error;
}

void rememberGlfwError(int code, const char* description)
{
    // Keeps only the latest error; a null description leaves just the code.
    lastGlfwError() = std::to_string(code) + " " + (description ? description : "");
}

// Every construction failure throws through here, with the last GLFW error appended when there is
// one.
[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error("ofCreateWindow(): " + what +
                             (lastGlfwError().empty() ? "" : ": " + lastGlfwError()));
}

// Left, right and middle map to the kit's numbers; any other button keeps GLFW's number.
int ofButton(int glfwButton)
{
    switch (glfwButton) {
    case GLFW_MOUSE_BUTTON_LEFT:
        return OF_MOUSE_BUTTON_LEFT;
    case GLFW_MOUSE_BUTTON_RIGHT:
        return OF_MOUSE_BUTTON_RIGHT;
    case GLFW_MOUSE_BUTTON_MIDDLE:
        return OF_MOUSE_BUTTON_MIDDLE;
    default:
        return glfwButton;
    }
}

} // namespace

ofAppGLFWWindow::ofAppGLFWWindow(const ofGLFWWindowSettings& settings) : mMonitorIndex(settings.monitor)
{
    // The callback is set before glfwInit, so failures of the init itself are recorded. The old
    // text is cleared so fail reports only this construction's errors.
    glfwSetErrorCallback(rememberGlfwError);
    lastGlfwError().clear();
    if (glfwInit() != GLFW_TRUE)
        fail("GLFW cannot start");

    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, settings.glVersionMajor);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, settings.glVersionMinor);
    // GLFW accepts a profile hint only for 3.2 and later, so earlier versions ask for any profile.
    // Example: 3.0 gives 30, below 32.
    glfwWindowHint(GLFW_OPENGL_PROFILE, settings.glVersionMajor * 10 + settings.glVersionMinor >= 32
                                            ? GLFW_OPENGL_COMPAT_PROFILE
                                            : GLFW_OPENGL_ANY_PROFILE);
    glfwWindowHint(GLFW_SAMPLES, settings.numSamples);
    glfwWindowHint(GLFW_DOUBLEBUFFER, settings.doubleBuffering ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_RED_BITS, settings.redBits);
    glfwWindowHint(GLFW_GREEN_BITS, settings.greenBits);
    glfwWindowHint(GLFW_BLUE_BITS, settings.blueBits);
    glfwWindowHint(GLFW_ALPHA_BITS, settings.alphaBits);
    glfwWindowHint(GLFW_DEPTH_BITS, settings.depthBits);
    glfwWindowHint(GLFW_STENCIL_BITS, settings.stencilBits);
    glfwWindowHint(GLFW_STEREO, settings.stereo ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_VISIBLE, settings.visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_DECORATED, settings.decorated ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_RESIZABLE, settings.resizable ? GLFW_TRUE : GLFW_FALSE);

    // The requested size is kept as the windowed geometry, so a window that starts full screen has
    // a size to return to.
    mWindowedWidth = settings.width;
    mWindowedHeight = settings.height;
    // Full screen takes the monitor's current video mode; with no monitor found, the window opens
    // windowed at the requested size.
    GLFWmonitor* monitor = settings.windowMode == OF_FULLSCREEN ? chosenMonitor() : nullptr;
    int width = settings.width;
    int height = settings.height;
    if (monitor) {
        const GLFWvidmode* mode = glfwGetVideoMode(monitor);
        width = mode->width;
        height = mode->height;
        glfwWindowHint(GLFW_REFRESH_RATE, mode->refreshRate);
    }
    mWindow = glfwCreateWindow(width, height, settings.title.c_str(), monitor, nullptr);
    if (!mWindow) {
        // A throwing constructor runs no destructor, so GLFW is terminated here before the throw.
        glfwTerminate();
        fail("no window with an OpenGL " + std::to_string(settings.glVersionMajor) + "." +
             std::to_string(settings.glVersionMinor) + " context");
    }
    // of() reads this pointer in every callback registered below.
    glfwSetWindowUserPointer(mWindow, this);
    glfwMakeContextCurrent(mWindow);

    // Lets GLEW load entry points that the driver does not list.
    glewExperimental = GL_TRUE;
    if (const GLenum result = glewInit(); result != GLEW_OK) {
        glfwDestroyWindow(mWindow);
        glfwTerminate();
        fail(std::string("GLEW: ") + reinterpret_cast<const char*>(glewGetErrorString(result)));
    }
    // GLEW probes entry points that may leave an error behind.
    detail::discardGLErrors();
    detail::setKitContextAlive(true);

    // No vertical sync: the frame loop's own limiter keeps the rate, also
    // where there is no display to sync with.
    glfwSwapInterval(0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    // The renderer's GL resources need the current context and loaded entry points, so they come
    // after GLEW.
    detail::Renderer::instance().createGLResources();
    detail::Renderer::instance().beginView(0, getWidth(), getHeight(), detail::RowOrder::TopRowLast);

    // This goes through setWindowPosition, which records the position even when the window starts
    // full screen.
    if (settings.isPositionSet())
        setWindowPosition(static_cast<int>(settings.getPosition().x),
                          static_cast<int>(settings.getPosition().y));
    if (settings.iconified)
        glfwIconifyWindow(mWindow);

    // With lock modifiers on, mods carries Caps Lock and Num Lock to the key mapping.
    glfwSetInputMode(mWindow, GLFW_LOCK_KEY_MODS, GLFW_TRUE);
    // Each callback is a captureless lambda, so it converts to GLFW's function pointer, and finds
    // the object through of().
    glfwSetKeyCallback(mWindow, [](GLFWwindow* w, int key, int scancode, int action, int mods) {
        of(w).onKey(key, scancode, action, mods);
    });
    glfwSetCursorPosCallback(mWindow, [](GLFWwindow* w, double x, double y) { of(w).onCursor(x, y); });
    glfwSetMouseButtonCallback(
        mWindow, [](GLFWwindow* w, int button, int action, int) { of(w).onButton(button, action); });
    glfwSetScrollCallback(mWindow, [](GLFWwindow* w, double dx, double dy) { of(w).onScroll(dx, dy); });
    glfwSetCursorEnterCallback(mWindow,
                               [](GLFWwindow* w, int entered) { of(w).onEnter(entered == GLFW_TRUE); });
    glfwSetFramebufferSizeCallback(
        mWindow, [](GLFWwindow* w, int width, int height) { of(w).onResize(width, height); });
    glfwSetDropCallback(mWindow,
                        [](GLFWwindow* w, int count, const char** paths) { of(w).onDrop(count, paths); });
    // What changes the picture without reaching the application as a call.
    glfwSetWindowRefreshCallback(mWindow, [](GLFWwindow* w) { of(w).mFrameRequested = true; });
    glfwSetWindowPosCallback(mWindow, [](GLFWwindow* w, int, int) { of(w).mFrameRequested = true; });
    glfwSetWindowIconifyCallback(
        mWindow, [](GLFWwindow* w, int iconified) { of(w).onIconify(iconified == GLFW_TRUE); });
    glfwSetWindowFocusCallback(mWindow,
                               [](GLFWwindow* w, int focused) { of(w).onFocus(focused == GLFW_TRUE); });
}

ofAppGLFWWindow::~ofAppGLFWWindow()
{
    // The context is made current first, so the renderer deletes its resources in it. GLFW is
    // terminated last, after the window is destroyed.
    glfwMakeContextCurrent(mWindow);
    detail::Renderer::instance().destroyGLResources();
    detail::setKitContextAlive(false);
    glfwDestroyWindow(mWindow);
    glfwTerminate();
}

ofAppGLFWWindow& ofAppGLFWWindow::of(GLFWwindow* window)
{
    return *static_cast<ofAppGLFWWindow*>(glfwGetWindowUserPointer(window));
}

GLFWmonitor* ofAppGLFWWindow::chosenMonitor() const
{
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    if (count == 0)
        return nullptr;
    // A negative or out-of-range index falls back to the first monitor; the result is null only
    // when none is connected.
    return monitors[(mMonitorIndex >= 0 && mMonitorIndex < count) ? mMonitorIndex : 0];
}

void ofAppGLFWWindow::setWindowPosition(int x, int y)
{
    // Recorded even in full screen, so the window goes there when full screen ends, though nothing
    // moves now.
    mWindowedX = x;
    mWindowedY = y;
    if (getWindowMode() == OF_WINDOW)
        glfwSetWindowPos(mWindow, x, y);
}

ofPoint ofAppGLFWWindow::getWindowPosition() const
{
    int x = 0;
    int y = 0;
    glfwGetWindowPos(mWindow, &x, &y);
    return ofPoint(static_cast<float>(x), static_cast<float>(y));
}

ofPoint ofAppGLFWWindow::getWindowSize() const
{
    return ofPoint(static_cast<float>(getWidth()), static_cast<float>(getHeight()));
}

ofPoint ofAppGLFWWindow::getScreenSize() const
{
    GLFWmonitor* monitor = glfwGetWindowMonitor(mWindow);
    if (!monitor)
        monitor = chosenMonitor();
    if (!monitor)
        return ofPoint(0, 0);
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    return ofPoint(static_cast<float>(mode->width), static_cast<float>(mode->height));
}

int ofAppGLFWWindow::getWidth() const
{
    int w = 0;
    int h = 0;
    // Framebuffer pixels, which can differ from window coordinates on scaled displays.
    glfwGetFramebufferSize(mWindow, &w, &h);
    return w;
}

int ofAppGLFWWindow::getHeight() const
{
    int w = 0;
    int h = 0;
    glfwGetFramebufferSize(mWindow, &w, &h);
    return h;
}

ofWindowMode ofAppGLFWWindow::getWindowMode() const
{
    // Full screen exactly when GLFW has the window on a monitor.
    return glfwGetWindowMonitor(mWindow) ? OF_FULLSCREEN : OF_WINDOW;
}

bool ofAppGLFWWindow::isIconified() const
{
    return glfwGetWindowAttrib(mWindow, GLFW_ICONIFIED) != 0;
}

void ofAppGLFWWindow::setFullscreen(bool fullscreen)
{
    // A request for the current mode returns early, so the windowed geometry saved on entry is not
    // overwritten.
    if (fullscreen == (getWindowMode() == OF_FULLSCREEN))
        return;
    if (fullscreen) {
        GLFWmonitor* monitor = chosenMonitor();
        if (!monitor)
            return;
        // The windowed geometry is saved before the switch, for the way back.
        glfwGetWindowPos(mWindow, &mWindowedX, &mWindowedY);
        glfwGetWindowSize(mWindow, &mWindowedWidth, &mWindowedHeight);
        const GLFWvidmode* mode = glfwGetVideoMode(monitor);
        glfwSetWindowMonitor(mWindow, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    } else {
        // GLFW_DONT_CARE leaves the refresh rate of windowed mode to the system.
        glfwSetWindowMonitor(mWindow, nullptr, mWindowedX, mWindowedY, mWindowedWidth, mWindowedHeight,
                             GLFW_DONT_CARE);
    }
}

void ofAppGLFWWindow::toggleFullscreen()
{
    setFullscreen(getWindowMode() == OF_WINDOW);
}

void ofAppGLFWWindow::setWindowTitle(const std::string& title)
{
    glfwSetWindowTitle(mWindow, title.c_str());
}

void ofAppGLFWWindow::setWindowIcon(const ofPixels& pixels)
{
    // Only allocated four-channel pixels are used; anything else leaves the icon unchanged.
    if (!pixels.isAllocated() || pixels.getNumChannels() != 4) {
        return;
    }
    GLFWimage image;
    image.width = pixels.getWidth();
    image.height = pixels.getHeight();
    // GLFW copies the pixels before it returns.
    image.pixels = const_cast<unsigned char*>(pixels.getData());
    glfwSetWindowIcon(mWindow, 1, &image);
}

void ofAppGLFWWindow::setWindowShape(int w, int h)
{
    glfwSetWindowSize(mWindow, w, h);
}

void ofAppGLFWWindow::makeCurrent()
{
    glfwMakeContextCurrent(mWindow);
}

void ofAppGLFWWindow::swapBuffers()
{
    glfwSwapBuffers(mWindow);
}

template <typename Take> void ofAppGLFWWindow::handOutInput(Take take)
{
    // GLFW reads the X socket at the start of a poll, or as a wait ends, and hands out all it
    // has read: what this one hands out came after the previous one began.
    mHandOutQueuedAfter = std::exchange(mLastHandOutStart, ofGetElapsedTimef());
    // Example: if the previous hand-out began at 4.0 and this one at 4.5, the queued-after time is
    // 4.0 and 4.5 is kept for the next. take runs GLFW's poll or wait, which calls the handlers
    // below.
    take();
    // Runs after the hand-out, so a press in a window that became hidden during it ends before the
    // next frame.
    releaseHeldButtonsIfHidden();
    // Outside a hand-out, inputQueuedAfter is empty.
    mHandOutQueuedAfter.reset();
}

void ofAppGLFWWindow::pollEvents()
{
    handOutInput([] { glfwPollEvents(); });
}

void ofAppGLFWWindow::waitEvents(double timeout)
{
    handOutInput([timeout] { glfwWaitEventsTimeout(timeout); });
}

bool ofAppGLFWWindow::takeFrameRequest()
{
    // Read and cleared in one step, so each request is answered by one frame.
    const bool requested = mFrameRequested;
    mFrameRequested = false;
    return requested;
}

bool ofAppGLFWWindow::isHidden() const
{
    // A window manager may keep an iconified window mapped; a program may unmap one without
    // iconifying it, which only the X server can tell.
    return mIconified || glfwGetWindowAttrib(mWindow, GLFW_VISIBLE) == 0;
}

bool ofAppGLFWWindow::shouldClose() const
{
    return glfwWindowShouldClose(mWindow) == GLFW_TRUE;
}

void ofAppGLFWWindow::setShouldClose(bool close)
{
    glfwSetWindowShouldClose(mWindow, close ? GLFW_TRUE : GLFW_FALSE);
}

ofBaseApp* ofAppGLFWWindow::inputReceiver() const
{
    // Once the loop is to end, what is still queued is dropped: an end signal or a quit is not
    // held off behind the work that a burst of clicks or keys would start.
    return detail::exitPending() ? nullptr : mApp;
}

void ofAppGLFWWindow::onKey(int key, int scancode, int action, int mods)
{
    // The frame is requested even when the input is then dropped.
    mFrameRequested = true;
    ofBaseApp* const app = inputReceiver();
    // Repeats are dropped, so a held key gives one keyPressed.
    if (!app || action == GLFW_REPEAT)
        return;
    const int code = detail::ofKeyFromGlfw(key, scancode, mods);
    if (action == GLFW_PRESS) {
        app->keyPressed(code);
        // Escape ends the loop only after the application has seen the press, and only when that
        // is enabled.
        if (code == OF_KEY_ESC && detail::escapeQuitsApp())
            ofExit(0);
    } else {
        app->keyReleased(code);
    }
}

void ofAppGLFWWindow::onCursor(double x, double y)
{
    mFrameRequested = true;
    ofBaseApp* const app = inputReceiver();
    if (!app)
        return;
    // Where a held button's release went to another window, the press ends where the pointer
    // was last seen, and this move drags nothing.
    for (const int button : detail::buttonsReleasedElsewhere(mWindow, mPressedButtons))
        releaseButton(button);
    // Truncated to whole pixels; every other handler reports its position from these two fields.
    app->mouseX = static_cast<int>(x);
    app->mouseY = static_cast<int>(y);
    // With buttons held this is a drag, reported with the lowest held button number, since
    // std::set keeps them ordered.
    if (mPressedButtons.empty())
        app->mouseMoved(app->mouseX, app->mouseY);
    else
        app->mouseDragged(app->mouseX, app->mouseY, *mPressedButtons.begin());
}

void ofAppGLFWWindow::onButton(int button, int action)
{
    mFrameRequested = true;
    ofBaseApp* const app = inputReceiver();
    if (!app)
        return;
    // The kit's number is used in mPressedButtons and in every call to the application.
    const int ofButtonNumber = ofButton(button);
    if (action == GLFW_PRESS) {
        // A press of a button still held here follows a release that went elsewhere.
        if (mPressedButtons.count(ofButtonNumber) > 0)
            releaseButton(ofButtonNumber);
        mPressedButtons.insert(ofButtonNumber);
        // The press is reported at the last cursor position seen.
        app->mousePressed(app->mouseX, app->mouseY, ofButtonNumber);
    } else if (mPressedButtons.erase(ofButtonNumber) > 0) {
        // A press ended by hiding the window has had its release.
        app->mouseReleased(app->mouseX, app->mouseY, ofButtonNumber);
    }
}

void ofAppGLFWWindow::onIconify(bool iconified)
{
    // Kept for isHidden; iconifying also ends any held press.
    mIconified = iconified;
    mFrameRequested = true;
    if (iconified)
        releaseHeldButtons();
}

void ofAppGLFWWindow::onFocus(bool focused)
{
    mFrameRequested = true;
    // Losing the focus ends held presses; gaining it changes nothing.
    if (!focused)
        releaseHeldButtons();
}

void ofAppGLFWWindow::releaseHeldButtons()
{
    // Iterates a copy, because releaseButton erases from mPressedButtons.
    for (const int button : std::set<int>(mPressedButtons))
        releaseButton(button);
}

void ofAppGLFWWindow::releaseButton(int button)
{
    // Nothing is sent without an application or for a button not held, which limits each press to
    // one release. mApp is used rather than inputReceiver, so a release still goes out once the
    // loop is to end.
    if (!mApp || mPressedButtons.erase(button) == 0)
        return;
    mFrameRequested = true;
    mApp->mouseReleased(mApp->mouseX, mApp->mouseY, button);
}

void ofAppGLFWWindow::releaseHeldButtonsIfHidden()
{
    // The X server is asked only while a button is held: GLFW reports no unmap.
    if (!mPressedButtons.empty() && isHidden())
        releaseHeldButtons();
}

void ofAppGLFWWindow::onScroll(double dx, double dy)
{
    mFrameRequested = true;
    // Deltas are narrowed to float; the position is the last cursor position.
    if (ofBaseApp* const app = inputReceiver())
        app->mouseScrolled(app->mouseX, app->mouseY, static_cast<float>(dx), static_cast<float>(dy));
}

void ofAppGLFWWindow::onEnter(bool entered)
{
    mFrameRequested = true;
    ofBaseApp* const app = inputReceiver();
    if (!app)
        return;
    if (entered)
        app->mouseEntered(app->mouseX, app->mouseY);
    else
        app->mouseExited(app->mouseX, app->mouseY);
}

void ofAppGLFWWindow::onResize(int w, int h)
{
    mFrameRequested = true;
    // Goes through mApp rather than inputReceiver, so a resize still reaches the application once
    // the loop is to end.
    if (mApp)
        mApp->windowResized(w, h);
}

void ofAppGLFWWindow::onDrop(int count, const char** paths)
{
    mFrameRequested = true;
    ofBaseApp* const app = inputReceiver();
    if (!app)
        return;
    ofDragInfo info;
    // Copies each path, since GLFW's strings are valid only during the callback.
    info.files.assign(paths, paths + count);
    // GLFW gives no drop position, so the last cursor position stands in.
    info.position = ofVec2f(static_cast<float>(app->mouseX), static_cast<float>(app->mouseY));
    app->dragEvent(info);
}
