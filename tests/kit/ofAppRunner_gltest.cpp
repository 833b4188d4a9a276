// The frame loop: order of the calls, frame numbers and times, ofExit.
#include "test_gl_window.h"

#include "kit/ofGraphics.h"
#include "kit/ofKeyMapping.h"

#include <GLFW/glfw3.h>

#include <string>
#include <vector>

namespace {

class RecordingApp : public ofBaseApp
{
public:
    RecordingApp(std::vector<std::string>& log, bool& destroyed) : mLog(log), mDestroyed(destroyed) {}
    ~RecordingApp() override { mDestroyed = true; }

    void setup() override { mLog.push_back("setup"); }
    void update() override
    {
        mLog.push_back("update " + std::to_string(ofGetFrameNum()));
        if (ofGetFrameNum() == 2)
            ofExit(7);
    }
    void draw() override { mLog.push_back("draw " + std::to_string(ofGetFrameNum())); }
    void exit() override
    {
        mLog.push_back("exit");
        ofExit(3); // asking again while exiting changes nothing but the status
    }

private:
    std::vector<std::string>& mLog;
    bool& mDestroyed;
};

} // namespace

TEST(KitLoop, UpdateThenDrawEveryFrameAndExitRunsOnce)
{
    kittest::ensureWindow();
    std::vector<std::string> log;
    bool destroyed = false;
    ofSetFrameRate(30);
    auto* app = new RecordingApp(log, destroyed);
    const int status = ofRunApp(app);
    const std::vector<std::string> expected = {"setup",  "update 0", "draw 0", "update 1",
                                               "draw 1", "update 2", "draw 2", "exit"};
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(status, 3);
    EXPECT_EQ(ofGetFrameNum(), 3u);
    ofSetFrameRate(60);
}

TEST(KitLoop, FirstFrameReportsTheTargetFrameTime)
{
    kittest::ensureWindow();
    struct TimingApp : ofBaseApp
    {
        std::vector<double>* times = nullptr;
        void update() override
        {
            times->push_back(ofGetLastFrameTime());
            if (times->size() == 3)
                ofExit();
        }
    };
    std::vector<double> times;
    auto app = std::make_unique<TimingApp>();
    app->times = &times;
    ofSetFrameRate(40);
    EXPECT_EQ(ofRunApp(std::move(app)), 0);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_DOUBLE_EQ(times[0], 1.0 / 40.0);
    // The limiter sleeps: later frames take about the frame time, not less.
    EXPECT_GT(times[1], 0.02);
    EXPECT_GT(times[2], 0.02);
    ofSetFrameRate(60);
}

TEST(KitLoop, WindowQueriesDescribeTheWindow)
{
    kittest::ensureWindow();
    EXPECT_EQ(ofGetWidth(), kittest::kWindowWidth);
    EXPECT_EQ(ofGetHeight(), kittest::kWindowHeight);
    EXPECT_EQ(ofGetScreenWidth(), 1920);
    EXPECT_EQ(ofGetScreenHeight(), 1080);
    EXPECT_EQ(ofGetWindowMode(), OF_WINDOW);
    ofGetWindowPtr()->setWindowPosition(123, 45);
    glfwPollEvents();
    EXPECT_EQ(ofGetWindowPositionX(), 123);
    EXPECT_EQ(ofGetWindowPositionY(), 45);
}

TEST(KitLoop, KeysArriveAsTheNumbersTheProgramUses)
{
    kittest::ensureWindow();
    struct Case
    {
        int glfwKey;
        int mods;
        int expected;
    };
    const std::vector<Case> cases = {
        {GLFW_KEY_ESCAPE, 0, 27},
        {GLFW_KEY_F11, 0, 267},
        {GLFW_KEY_Q, 0, 'q'},
        {GLFW_KEY_Q, GLFW_MOD_SHIFT, 'Q'},
        {GLFW_KEY_F, GLFW_MOD_CAPS_LOCK, 'F'},
        {GLFW_KEY_F, GLFW_MOD_CAPS_LOCK | GLFW_MOD_SHIFT, 'f'},
        {GLFW_KEY_ENTER, 0, OF_KEY_RETURN},
        {GLFW_KEY_SPACE, 0, ' '},
    };
    for (const Case& c : cases)
        EXPECT_EQ(detail::ofKeyFromGlfw(c.glfwKey, glfwGetKeyScancode(c.glfwKey), c.mods), c.expected)
            << "GLFW key " << c.glfwKey << " with modifiers " << c.mods;
}

TEST(KitLoop, FullScreenToggleCoversTheScreenAndRestoresTheWindow)
{
    kittest::ensureWindow();
    ofGetWindowPtr()->setWindowPosition(60, 70);
    glfwPollEvents();
    ofToggleFullscreen();
    glfwPollEvents();
    EXPECT_EQ(ofGetWindowMode(), OF_FULLSCREEN);
    EXPECT_EQ(ofGetWidth(), 1920);
    EXPECT_EQ(ofGetHeight(), 1080);
    ofToggleFullscreen();
    glfwPollEvents();
    EXPECT_EQ(ofGetWindowMode(), OF_WINDOW);
    EXPECT_EQ(ofGetWidth(), kittest::kWindowWidth);
    EXPECT_EQ(ofGetHeight(), kittest::kWindowHeight);
    EXPECT_EQ(ofGetWindowPositionX(), 60);
    EXPECT_EQ(ofGetWindowPositionY(), 70);
}
