// Pointer input from the X server reaches the application as the kit's
// calls, with the stored pointer position, between frames.
#include "test_gl_window.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Presses, drags, releases and scrolls with xdotool, then reports what it
// saw through the references it was given.
class PointerApp : public ofBaseApp
{
public:
    struct Event
    {
        std::string kind;
        int x, y, extra, storedX, storedY;
    };

    PointerApp(std::vector<Event>& events, bool& launched) : mEvents(events), mLaunched(launched) {}

    void update() override
    {
        if (ofGetFrameNum() == 1) {
            const int x = ofGetWindowPositionX();
            const int y = ofGetWindowPositionY();
            const std::string command = "xdotool mousemove --sync " + std::to_string(x + 50) + " " +
                                        std::to_string(y + 40) + " mousedown 1 mousemove --sync " +
                                        std::to_string(x + 70) + " " + std::to_string(y + 45) +
                                        " mouseup 1 click 5 mousemove --sync " + std::to_string(x + 90) +
                                        " " + std::to_string(y + 60);
            mLaunched = std::system(command.c_str()) == 0;
        }
        if (ofGetFrameNum() == 12)
            ofExit();
    }
    void mouseMoved(int x, int y) override { record("moved", x, y, -1); }
    void mouseDragged(int x, int y, int button) override { record("dragged", x, y, button); }
    void mousePressed(int x, int y, int button) override { record("pressed", x, y, button); }
    void mouseReleased(int x, int y, int button) override { record("released", x, y, button); }
    void mouseScrolled(int x, int y, float, float scrollY) override
    {
        record("scrolled", x, y, static_cast<int>(scrollY));
    }

private:
    void record(const std::string& kind, int x, int y, int extra)
    {
        mEvents.push_back({kind, x, y, extra, mouseX, mouseY});
    }

    std::vector<Event>& mEvents;
    bool& mLaunched;
};

} // namespace

TEST(KitInput, PointerEventsArriveWithPositionAndButton)
{
    kittest::ensureWindow();
    ofGetWindowPtr()->setWindowPosition(200, 150);
    std::vector<PointerApp::Event> events;
    bool launched = false;
    ofRunApp(std::make_unique<PointerApp>(events, launched));
    ASSERT_TRUE(launched) << "xdotool did not run";

    auto find = [&](const std::string& kind) -> const PointerApp::Event* {
        for (const auto& e : events)
            if (e.kind == kind)
                return &e;
        return nullptr;
    };
    const auto* pressed = find("pressed");
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(pressed->x, 50);
    EXPECT_EQ(pressed->y, 40);
    EXPECT_EQ(pressed->extra, OF_MOUSE_BUTTON_LEFT);
    const auto* dragged = find("dragged");
    ASSERT_NE(dragged, nullptr);
    EXPECT_EQ(dragged->extra, OF_MOUSE_BUTTON_LEFT);
    EXPECT_EQ(dragged->storedX, dragged->x);
    const auto* released = find("released");
    ASSERT_NE(released, nullptr);
    EXPECT_EQ(released->x, 70);
    EXPECT_EQ(released->y, 45);
    const auto* scrolled = find("scrolled");
    ASSERT_NE(scrolled, nullptr);
    EXPECT_EQ(scrolled->extra, -1); // wheel down
    const auto& last = events.back();
    EXPECT_EQ(last.kind, "moved");
    EXPECT_EQ(last.x, 90);
    EXPECT_EQ(last.y, 60);
}
