#pragma once
// What a window is made with; read by ofCreateWindow.
#include "kit/ofVec2f.h"

#include <string>

enum ofWindowMode
{
    OF_WINDOW = 0,
    OF_FULLSCREEN = 1
};

class ofGLWindowSettings
{
public:
    // The context is always a compatibility context: OpenGL 3.0 has no
    // profiles, and a core profile would break the program's checks.
    void setGLVersion(int major, int minor)
    {
        glVersionMajor = major;
        glVersionMinor = minor;
    }
    void setSize(int w, int h)
    {
        width = w;
        height = h;
    }
    void setPosition(const ofVec2f& p)
    {
        mPosition = p;
        mPositionSet = true;
    }
    ofVec2f getPosition() const { return mPosition; }
    bool isPositionSet() const { return mPositionSet; }

    int glVersionMajor = 3;
    int glVersionMinor = 0;
    int width = 1024;
    int height = 768;
    ofWindowMode windowMode = OF_WINDOW;
    std::string title;

private:
    ofVec2f mPosition;
    bool mPositionSet = false;
};

class ofGLFWWindowSettings : public ofGLWindowSettings
{
public:
    int numSamples = 4;
    bool doubleBuffering = true;
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 0;
    bool stereo = false;
    bool visible = true;
    bool iconified = false;
    bool decorated = true;
    bool resizable = true;
    // Index into the connected monitors; full screen covers this one.
    int monitor = 0;
};
