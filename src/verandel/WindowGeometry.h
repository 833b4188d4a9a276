#pragma once

#include <QRect>

#include <vector>

class ofxXmlSettings;

// The window's size, mode and place on the desktop as the settings file keeps them
// ("window:width", "window:height", "window:windowMode", "window:x", "window:y").
struct WindowGeometry
{
    static constexpr int kDefaultWidth = 1300;
    static constexpr int kDefaultHeight = 900;

    int width = kDefaultWidth;
    int height = kDefaultHeight;
    int windowMode = 0;
    // Without a stored position the window is centred on the screen.
    bool hasPosition = false;
    int x = 0;
    int y = 0;

    // Missing keys take their defaults; "window:y" counts only with "window:x".
    static WindowGeometry read(const ofxXmlSettings& settings);

    // What the window can be opened with on these screens (desktop rectangles, the
    // primary one first): a size of 0 or less takes the default, a size larger than the
    // screen is cut down to it, and a window whose centre would lie on no screen, or
    // that has no stored position, is centred on the primary screen. With no screens
    // known the geometry stays as it is.
    WindowGeometry fittedTo(const std::vector<QRect>& screens) const;
};

// The desktop rectangles of the connected screens, the primary one first.
std::vector<QRect> desktop_screens();
