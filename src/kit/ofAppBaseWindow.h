#pragma once
// The window as the program sees it.
#include "kit/ofPixels.h"
#include "kit/ofVec3f.h"
#include "kit/ofWindowSettings.h"

#include <string>

class ofAppBaseWindow
{
public:
    virtual ~ofAppBaseWindow() = default;

    // Desktop position of the window's top left corner; in full screen it is
    // kept for the return to windowed mode.
    virtual void setWindowPosition(int x, int y) = 0;
    virtual ofPoint getWindowPosition() const = 0;
    virtual ofPoint getWindowSize() const = 0;
    virtual ofPoint getScreenSize() const = 0;
    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;
    virtual ofWindowMode getWindowMode() const = 0;
    // Minimised to the task bar or dock.
    virtual bool isIconified() const = 0;
    virtual void setFullscreen(bool fullscreen) = 0;
    virtual void toggleFullscreen() = 0;
    virtual void setWindowTitle(const std::string& title) = 0;
    // The picture the desktop shows for the window (task bar, switcher); RGBA pixels.
    virtual void setWindowIcon(const ofPixels& pixels) = 0;
    virtual void setWindowShape(int w, int h) = 0;
};
