#pragma once
// The application object that ofRunApp drives. Every hook does nothing
// unless overridden. Pointer positions are window pixels, origin top left.
#include "kit/ofEvents.h"

class ofBaseApp
{
public:
    virtual ~ofBaseApp() = default;

    virtual void setup() {}
    virtual void update() {}
    virtual void draw() {}
    virtual void exit() {}
    // The window's close button or the window manager asked to close. True lets the loop end
    // (then exit() runs); false keeps the window and the loop going.
    virtual bool windowCloseRequested() { return true; }

    // Whether a frame drawn now could differ from the last one (an animation runs, a stroke
    // goes on). While it says no and no input, resize or expose arrived, the loop draws
    // nothing and waits; by default every frame is drawn.
    virtual bool needsFrame() { return true; }
    // Called once per target frame time while the loop waits (also while the window is
    // hidden), for work that goes on without frames.
    virtual void idle() {}

    virtual void windowResized(int /*w*/, int /*h*/) {}
    virtual void keyPressed(int /*key*/) {}
    virtual void keyReleased(int /*key*/) {}
    virtual void mouseMoved(int /*x*/, int /*y*/) {}
    virtual void mouseDragged(int /*x*/, int /*y*/, int /*button*/) {}
    virtual void mousePressed(int /*x*/, int /*y*/, int /*button*/) {}
    virtual void mouseReleased(int /*x*/, int /*y*/, int /*button*/) {}
    virtual void mouseScrolled(int /*x*/, int /*y*/, float /*scrollX*/, float /*scrollY*/) {}
    virtual void mouseEntered(int /*x*/, int /*y*/) {}
    virtual void mouseExited(int /*x*/, int /*y*/) {}
    virtual void dragEvent(ofDragInfo /*dragInfo*/) {}
    virtual void gotMessage(ofMessage /*msg*/) {}

    // The last pointer position the window reported.
    int mouseX = 0;
    int mouseY = 0;
};
