/*
 * Reads the stored window geometry from the settings document and fits it to the current screens
 * before the window opens. read takes each key with its default, and fittedTo repairs the sizes
 * and picks a home screen. desktop_screens supplies the rectangles with the primary first, which
 * fittedTo relies on when centring.
 */
#include "verandel/WindowGeometry.h"

#include "kit/ofxXmlSettings.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

WindowGeometry WindowGeometry::read(const ofxXmlSettings& settings)
{
    WindowGeometry geometry;
    geometry.width = settings.getValue("window:width", kDefaultWidth);
    geometry.height = settings.getValue("window:height", kDefaultHeight);
    geometry.windowMode = settings.getValue("window:windowMode", 0);
    // Only x is tested, so a stored x without a y puts the window at y 0.
    geometry.hasPosition = settings.tagExists("window:x");
    if (geometry.hasPosition) {
        geometry.x = settings.getValue("window:x", 0);
        geometry.y = settings.getValue("window:y", 0);
    }
    return geometry;
}

WindowGeometry WindowGeometry::fittedTo(const std::vector<QRect>& screens) const
{
    WindowGeometry fitted = *this;
    if (fitted.width <= 0) {
        fitted.width = kDefaultWidth;
    }
    if (fitted.height <= 0) {
        fitted.height = kDefaultHeight;
    }
    if (screens.empty()) {
        return fitted;
    }

    const QRect* home = &screens.front();
    bool onScreen = false;
    if (fitted.hasPosition) {
        // In 64 bits: stored positions and sizes may be anything.
        const long long centreX = static_cast<long long>(fitted.x) + fitted.width / 2;
        const long long centreY = static_cast<long long>(fitted.y) + fitted.height / 2;
        for (const QRect& screen : screens) {
            // QRect's right() and bottom() are inclusive, so a centre on either edge still counts
            // as on screen.
            if (centreX >= screen.left() && centreX <= screen.right() && centreY >= screen.top() &&
                centreY <= screen.bottom()) {
                home = &screen;
                onScreen = true;
                break;
            }
        }
    }

    // Only the size is cut; a window found on a screen keeps its stored x and y.
    fitted.width = std::min(fitted.width, home->width());
    fitted.height = std::min(fitted.height, home->height());
    if (!onScreen) {
        // Example: a 1920 by 1080 primary at (0, 0) and a 1300 by 900 window give x 310 and y 90.
        fitted.x = home->x() + static_cast<int>(home->width() * 0.5 - fitted.width * 0.5);
        fitted.y = home->y() + static_cast<int>(home->height() * 0.5 - fitted.height * 0.5);
        fitted.hasPosition = true;
    }
    return fitted;
}

std::vector<QRect> desktop_screens()
{
    std::vector<QRect> rects;
    // The primary goes first because fittedTo centres a misplaced or unplaced window on the first
    // rectangle.
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary != nullptr) {
        rects.push_back(primary->geometry());
    }
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary) {
            rects.push_back(screen->geometry());
        }
    }
    return rects;
}
