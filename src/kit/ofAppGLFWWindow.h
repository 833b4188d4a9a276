#pragma once
// The one window: a GLFW window with an OpenGL 3.0 compatibility context,
// which reports its input to the running ofBaseApp.
#include "kit/ofAppBaseWindow.h"
#include "kit/ofBaseApp.h"
#include "kit/ofWindowSettings.h"

#include <optional>
#include <set>

struct GLFWwindow;
struct GLFWmonitor;

class ofAppGLFWWindow : public ofAppBaseWindow
{
public:
    // Throws std::runtime_error when GLFW, the context or GLEW fail.
    explicit ofAppGLFWWindow(const ofGLFWWindowSettings& settings);
    ~ofAppGLFWWindow() override;
    ofAppGLFWWindow(const ofAppGLFWWindow&) = delete;
    ofAppGLFWWindow& operator=(const ofAppGLFWWindow&) = delete;

    void setWindowPosition(int x, int y) override;
    ofPoint getWindowPosition() const override;
    ofPoint getWindowSize() const override;
    ofPoint getScreenSize() const override;
    int getWidth() const override;
    int getHeight() const override;
    ofWindowMode getWindowMode() const override;
    bool isIconified() const override;
    void setFullscreen(bool fullscreen) override;
    void toggleFullscreen() override;
    void setWindowTitle(const std::string& title) override;
    void setWindowIcon(const ofPixels& pixels) override;
    void setWindowShape(int w, int h) override;

    // The application that receives input; null while none runs.
    void setApp(ofBaseApp* app) { mApp = app; }
    void makeCurrent();
    void swapBuffers();
    // Both hand the queued input to the application, and end a held press once the window is
    // found hidden.
    void pollEvents();
    // Returns when an event arrived or after timeout seconds.
    void waitEvents(double timeout);
    // While input is handed out: seconds on ofGetElapsedTimef's clock after which all of it
    // reached the program, since the hand-out before took in whatever had come by its start.
    // Input that waits through a slow frame is so known to be older than the frame.
    std::optional<double> inputQueuedAfter() const { return mHandOutQueuedAfter; }
    // Input, a resize, an expose or a move arrived since the last call.
    bool takeFrameRequest();
    // Iconified or unmapped: nothing drawn into the window can be seen.
    bool isHidden() const;
    // The close button or the window manager asked to close the window.
    bool shouldClose() const;
    // False forgets such a request: the window stays.
    void setShouldClose(bool close);

private:
    static ofAppGLFWWindow& of(GLFWwindow* window);
    GLFWmonitor* chosenMonitor() const;
    // The application, or none once the loop is to end.
    ofBaseApp* inputReceiver() const;
    void onKey(int key, int scancode, int action, int mods);
    void onCursor(double x, double y);
    void onButton(int button, int action);
    void onIconify(bool iconified);
    void onFocus(bool focused);
    // A press does not outlive a window that goes out of sight or loses the focus: the X server
    // sends no release to an unmapped window, so the application gets the release it would get,
    // once, and a pointer pass after the window shows again does not drag. A move or a press
    // ends a press whose release went elsewhere, however briefly the window was hidden.
    void releaseHeldButtons();
    void releaseButton(int button);
    void releaseHeldButtonsIfHidden();
    // Runs one hand-out of the queued input (a poll or a wait), knowing when it began.
    template <typename Take> void handOutInput(Take take);
    void onScroll(double dx, double dy);
    void onEnter(bool entered);
    void onResize(int w, int h);
    void onDrop(int count, const char** paths);

    GLFWwindow* mWindow = nullptr;
    int mMonitorIndex = 0;
    ofBaseApp* mApp = nullptr;
    std::set<int> mPressedButtons;
    double mLastHandOutStart = 0.0;
    std::optional<double> mHandOutQueuedAfter;
    bool mFrameRequested = false;
    // As the window manager last reported it.
    bool mIconified = false;
    // Windowed geometry, restored when full screen ends.
    int mWindowedX = 0;
    int mWindowedY = 0;
    int mWindowedWidth = 0;
    int mWindowedHeight = 0;
};
