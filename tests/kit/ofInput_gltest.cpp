// Pointer input from the X server reaches the application as the kit's
// calls, with the stored pointer position, between frames, and with how early it can have
// reached the program.
#include "test_gl_window.h"

#include "kit/ofUtils.h"

#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>

// Last: Xlib defines names such as None and Status as macros.
#include <X11/Xlib.h>

// As glfw3native.h declares it; that header also wants the Xrandr headers.
extern "C" Display* glfwGetX11Display(void);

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

namespace {

// Whether a button press waits in Xlib's queue for the kit, after reading what the X server has
// sent; the queue is left as it was.
bool buttonPressQueued(Display* display)
{
    bool seen = false;
    XEvent unused;
    XCheckIfEvent(
        display, &unused,
        [](Display*, XEvent* event, XPointer seen) {
            if (event->type == ButtonPress)
                *reinterpret_cast<bool*>(seen) = true;
            return False;
        },
        reinterpret_cast<XPointer>(&seen));
    return seen;
}

// What the slow frame's click showed; kept past the run, which destroys the application.
struct SlowFrameClick
{
    bool launched = false;
    bool queued = false;
    double queuedAt = 0.0;
    std::optional<double> takenAt;
    std::optional<double> queuedAfter;
    bool handOutTimeOutsideHandOut = false;
};

// Clicks into its window during a frame and makes that frame slow, as a loaded machine does:
// the click waits in the queue until the frame has been drawn.
class SlowFrameApp : public ofBaseApp
{
public:
    static constexpr std::chrono::milliseconds kSlowFrame{500};

    explicit SlowFrameApp(SlowFrameClick& click) : mClick(click) {}

    void update() override
    {
        mClick.handOutTimeOutsideHandOut =
            mClick.handOutTimeOutsideHandOut || detail::inputQueuedAfter().has_value();
        if (ofGetFrameNum() == 1)
            clickAndDrawSlowly();
        // Long after any click would have come.
        if (mClick.takenAt || ofGetFrameNum() == 600)
            ofExit();
    }
    void mousePressed(int, int, int) override
    {
        mClick.takenAt = ofGetElapsedTimef();
        mClick.queuedAfter = detail::inputQueuedAfter();
    }

private:
    void clickAndDrawSlowly()
    {
        const std::string command = "xdotool mousemove --sync " +
                                    std::to_string(ofGetWindowPositionX() + 60) + " " +
                                    std::to_string(ofGetWindowPositionY() + 50) + " click 1";
        mClick.launched = std::system(command.c_str()) == 0;
        Display* const display = glfwGetX11Display();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (mClick.launched && !(mClick.queued = buttonPressQueued(display)) &&
               std::chrono::steady_clock::now() < deadline) {
            pollfd connection{ConnectionNumber(display), POLLIN, 0};
            poll(&connection, 1, 100);
        }
        mClick.queuedAt = ofGetElapsedTimef();
        std::this_thread::sleep_for(kSlowFrame);
    }

    SlowFrameClick& mClick;
};

} // namespace

// A click that waits through a slow frame is taken late, but the kit tells how early it can have
// come: after the hand-out of input before that frame. Outside a hand-out there is no such time.
TEST(KitInput, InputTakenAfterASlowFrameIsKnownToHaveComeBeforeIt)
{
    kittest::ensureWindow();
    ofGetWindowPtr()->setWindowPosition(200, 150);
    SlowFrameClick click;
    ofRunApp(std::make_unique<SlowFrameApp>(click));
    ASSERT_TRUE(click.launched) << "xdotool did not run";
    ASSERT_TRUE(click.queued) << "the click never reached the program";
    ASSERT_TRUE(click.takenAt.has_value()) << "the click was never taken";
    const double slowFrame = std::chrono::duration<double>(SlowFrameApp::kSlowFrame).count();
    EXPECT_GE(*click.takenAt - click.queuedAt, slowFrame) << "taken only after the slow frame";
    ASSERT_TRUE(click.queuedAfter.has_value());
    EXPECT_LE(*click.queuedAfter, click.queuedAt) << "known to have come before the slow frame";
    EXPECT_FALSE(click.handOutTimeOutsideHandOut);
}
