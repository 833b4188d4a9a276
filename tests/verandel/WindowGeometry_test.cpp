// Window geometry from the settings file, and how it is fitted to the screens.
#include "verandel/WindowGeometry.h"

#include "kit/ofxXmlSettings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace {

// Checks WindowGeometry::read on settings files that hold the window keys, and fittedTo against
// two screens side by side, the second 1280 by 1024 to the right of a 1920 by 1080 one. read gives
// the stored size, mode and optional position, with defaults of 1300 by 900 and mode 0; fittedTo
// takes the screen rectangles and returns a geometry that always has a position. describe prints a
// geometry into each failure message.
std::string describe(const WindowGeometry& g)
{
    std::ostringstream out;
    out << g.width << " x " << g.height << " mode " << g.windowMode << " at "
        << (g.hasPosition ? "" : "(no position) ") << "(" << g.x << ", " << g.y << ")";
    return out.str();
}

struct ReadCase
{
    const char* xml;
    int width, height, mode;
    bool hasPosition;
    int x, y;
};

TEST(WindowGeometryTest, ReadsTheWindowKeysWithTheirDefaults)
{
    // An empty file and a width that is not a number both give the defaults; a position counts
    // only when x is present.
    const ReadCase cases[] = {
        {"", 1300, 900, 0, false, 0, 0},
        {"<window><width>800</width><height>600</height><windowMode>1</windowMode></window>", 800, 600, 1,
         false, 0, 0},
        {"<window><x>15</x><y>25</y></window>", 1300, 900, 0, true, 15, 25},
        // y counts only with x; x alone puts the window at y 0.
        {"<window><y>25</y></window>", 1300, 900, 0, false, 0, 0},
        {"<window><x>15</x></window>", 1300, 900, 0, true, 15, 0},
        {"<window><width>wide</width></window>", 1300, 900, 0, false, 0, 0},
    };
    for (const ReadCase& c : cases) {
        ofxXmlSettings settings;
        const std::string path = testing::TempDir() + "window_geometry_read.xml";
        {
            // The same temporary file is rewritten for each case before loadFile reads it.
            FILE* f = std::fopen(path.c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fputs(c.xml, f);
            std::fclose(f);
        }
        settings.loadFile(path);
        const WindowGeometry g = WindowGeometry::read(settings);
        EXPECT_EQ(g.width, c.width) << c.xml << " gave " << describe(g);
        EXPECT_EQ(g.height, c.height) << c.xml << " gave " << describe(g);
        EXPECT_EQ(g.windowMode, c.mode) << c.xml << " gave " << describe(g);
        EXPECT_EQ(g.hasPosition, c.hasPosition) << c.xml << " gave " << describe(g);
        EXPECT_EQ(g.x, c.x) << c.xml << " gave " << describe(g);
        EXPECT_EQ(g.y, c.y) << c.xml << " gave " << describe(g);
    }
}

struct FitCase
{
    const char* what;
    WindowGeometry stored;
    int width, height, x, y;
};

// Without x and y, hasPosition keeps its default of false, so fittedTo has to place the window
// itself.
WindowGeometry stored(int w, int h)
{
    WindowGeometry g;
    g.width = w;
    g.height = h;
    return g;
}

WindowGeometry stored(int w, int h, int x, int y)
{
    WindowGeometry g = stored(w, h);
    g.hasPosition = true;
    g.x = x;
    g.y = y;
    return g;
}

TEST(WindowGeometryTest, FitsTheStoredGeometryToTheScreens)
{
    const std::vector<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    // Unplaced or lost windows are centred on the first screen: (1920 - 1300) / 2 = 310 and (1080
    // - 900) / 2 = 90, or 460 and 190 for 1000 by 700. A position whose window centre lies on a
    // screen is kept, and a window too large for the screen it is on is shrunk to that screen's
    // size.
    const FitCase cases[] = {
        {"defaults are centred", stored(1300, 900), 1300, 900, 310, 90},
        {"stored place kept", stored(1000, 700, 100, 50), 1000, 700, 100, 50},
        {"on the second screen", stored(1000, 700, 2000, 100), 1000, 700, 2000, 100},
        {"partly off the edge, centre on screen", stored(1000, 700, 1500, 600), 1000, 700, 1500, 600},
        {"too large for the screen", stored(5000, 4000, 0, 0), 1920, 1080, 0, 0},
        {"too large, no position", stored(5000, 4000), 1920, 1080, 0, 0},
        {"too large for the second screen", stored(1900, 1060, 1950, 10), 1280, 1024, 1950, 10},
        {"off every screen", stored(1000, 700, -3000, 200), 1000, 700, 460, 190},
        {"below every screen", stored(1300, 900, 100, 5000), 1300, 900, 310, 90},
        {"far beyond int", stored(1300, 900, 2147483000, 2147483000), 1300, 900, 310, 90},
        {"zero size takes the default", stored(0, 0, 10, 10), 1300, 900, 10, 10},
        {"negative size takes the default", stored(-20, -1), 1300, 900, 310, 90},
    };
    for (const FitCase& c : cases) {
        const WindowGeometry g = c.stored.fittedTo(screens);
        // Every fitted geometry has a position, whether or not the stored one had one.
        EXPECT_TRUE(g.hasPosition) << c.what;
        EXPECT_EQ(g.width, c.width) << c.what << ": " << describe(c.stored) << " gave " << describe(g);
        EXPECT_EQ(g.height, c.height) << c.what << ": " << describe(c.stored) << " gave " << describe(g);
        EXPECT_EQ(g.x, c.x) << c.what << ": " << describe(c.stored) << " gave " << describe(g);
        EXPECT_EQ(g.y, c.y) << c.what << ": " << describe(c.stored) << " gave " << describe(g);
    }
}

TEST(WindowGeometryTest, FullScreenModeIsKept)
{
    WindowGeometry g = stored(1000, 700, 10, 10);
    g.windowMode = 1;
    // Fitting changes the size and place but keeps the full-screen mode.
    EXPECT_EQ(g.fittedTo({QRect(0, 0, 1920, 1080)}).windowMode, 1);
}

} // namespace
