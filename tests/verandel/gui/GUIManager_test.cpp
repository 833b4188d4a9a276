#include "test_event_log.h"
#include "verandel/gui/AnimatedDouble.h"
#include "verandel/gui/GUIManager.h"
#include "verandel/gui/Widget.h"
#include "verandel/gui/WidgetLayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

using guitest::at;
using guitest::EventLog;
using guitest::move;
using guitest::press;
using guitest::release;

namespace {

// Two layers: "low" alone in the bottom one; "back" and, added after it,
// "front" in the top one. low and back overlap at x 50..100, back and front
// at x 100..150; all span y 0..100.
struct Scene
{
    GUIManager manager;
    std::shared_ptr<WidgetLayer> bottom = manager.createLayer();
    std::shared_ptr<WidgetLayer> top = manager.createLayer();
    std::shared_ptr<Widget> low = std::make_shared<Widget>();
    std::shared_ptr<Widget> back = std::make_shared<Widget>();
    std::shared_ptr<Widget> front = std::make_shared<Widget>();
    EventLog log;

    Scene()
    {
        bottom->addWidget(low);
        top->addWidget(back);
        top->addWidget(front);
        low->setRect({0, 0, 100, 100});
        back->setRect({50, 0, 100, 100});
        front->setRect({100, 0, 100, 100});
        log.watch(*low, "low");
        log.watch(*back, "back");
        log.watch(*front, "front");
    }
};

struct RoutingCase
{
    const char* name;
    std::function<void(Scene&)> prepare;
    std::vector<MouseEvent> events;
    const char* expectedLog;
    bool expectedConsumed; // of the last event
};

void noChange(Scene&) {}

std::ostream& operator<<(std::ostream& out, const MouseEvent& e)
{
    return out << "(type " << e.type << " at " << e.x << ", " << e.y << " time " << e.time << ")";
}

// Each case on a fresh scene: the callbacks fired and whether the last event was consumed.
void expectRouting(const std::vector<RoutingCase>& cases)
{
    for (const RoutingCase& c : cases) {
        Scene scene;
        c.prepare(scene);
        bool consumed = false;
        std::string sent;
        for (MouseEvent e : c.events) {
            std::ostringstream text;
            text << e;
            sent += text.str() + " ";
            consumed = scene.manager.dispatch(e);
            EXPECT_EQ(consumed, e.consumed) << c.name;
        }
        EXPECT_EQ(scene.log.take(), c.expectedLog) << c.name << "\n  events: " << sent;
        EXPECT_EQ(consumed, c.expectedConsumed) << c.name << "\n  events: " << sent;
    }
}

} // namespace

TEST(GUIManagerRouting, EventSequencesFireTheExpectedCallbacks)
{
    const std::vector<RoutingCase> cases = {
        {"the widget added last takes a press on an overlap; the one below sees it consumed",
         noChange,
         {press(125, 50)},
         "front.click low.pressOut",
         true},
        {"a lower layer sees a press that the top layer consumed",
         noChange,
         {press(75, 50)},
         "front.pressOut back.click",
         true},
        {"a press on nothing reaches every widget as outside and stays unconsumed",
         noChange,
         {press(300, 50)},
         "front.pressOut back.pressOut low.pressOut",
         false},
        {"a release 3.9 px from its press is a tap",
         noChange,
         {press(25, 50), release(28.9f, 50)},
         "front.pressOut back.pressOut low.click front.releaseOut back.releaseOut low.tap",
         true},
        {"a release 4.0 px from its press is no tap",
         noChange,
         {press(25, 50), release(29, 50)},
         "front.pressOut back.pressOut low.click front.releaseOut back.releaseOut",
         true},
        {"a diagonal release 4.0 px away is no tap",
         noChange,
         {press(25, 50), release(27.4f, 53.2f)},
         "front.pressOut back.pressOut low.click front.releaseOut back.releaseOut",
         true},
        {"moves between press and release fire nothing and do not spoil the tap",
         noChange,
         {press(25, 50), move(60, 60), move(26, 50), release(26, 50)},
         "front.pressOut back.pressOut low.click front.releaseOut back.releaseOut low.tap",
         true},
        {"a release without a press is no tap but is consumed",
         noChange,
         {release(25, 50)},
         "front.releaseOut back.releaseOut",
         true},
        {"a disabled widget lets the press and the release through to the one below",
         [](Scene& s) { s.front->setEnabled(false); },
         {press(125, 50), release(125, 50)},
         "back.click low.pressOut back.tap low.releaseOut",
         true},
        {"a disabled widget alone under the pointer leaves the press unconsumed",
         [](Scene& s) { s.front->setEnabled(false); },
         {press(175, 50)},
         "back.pressOut low.pressOut",
         false},
        {"a widget that does not block clicks and leaves the press unconsumed",
         [](Scene& s) { s.front->setBlocksEvents(false); },
         {press(175, 50)},
         "front.click back.pressOut low.pressOut",
         false},
        {"a widget that does not block passes the press on to the one below",
         [](Scene& s) { s.front->setBlocksEvents(false); },
         {press(125, 50)},
         "front.click back.click low.pressOut",
         true},
        {"a hidden layer takes no events",
         [](Scene& s) { s.top->setVisible(false); },
         {press(75, 50)},
         "low.click",
         true},
        {"a layer that has begun to hide takes no press: the layer below gets it",
         [](Scene& s) { s.top->setHiding(true); },
         {press(75, 50), release(75, 50)},
         "low.click low.tap",
         true},
        {"a layer that hides itself on a press takes nothing more: a second click goes below",
         [](Scene& s) {
             s.front->setOnClick([&s] {
                 s.log.add("front.click");
                 s.top->setHiding(true);
             });
         },
         {press(125, 50), release(125, 50), press(75, 50), release(75, 50)},
         "front.click low.pressOut low.click low.tap",
         true},
        {"a layer fading in again takes presses at once, even at opacity 0",
         [](Scene& s) {
             s.top->setHiding(true);
             s.top->setAlpha(0.0);
             s.top->setHiding(false);
         },
         {press(125, 50), release(125, 50)},
         "front.click low.pressOut front.tap low.releaseOut",
         true},
        {"a layer hidden at the end of its fade and shown again takes presses",
         [](Scene& s) {
             s.top->setHiding(true);
             s.top->setVisible(false);
             s.top->setVisible(true);
         },
         {press(125, 50)},
         "front.click low.pressOut",
         true},
        {"a hidden layer cannot begin to hide, so showing it is enough",
         [](Scene& s) {
             s.top->setVisible(false);
             s.top->setHiding(true);
             s.top->setVisible(true);
         },
         {press(125, 50)},
         "front.click low.pressOut",
         true},
        {"a visible layer at opacity 0 still takes presses",
         [](Scene& s) { s.top->setAlpha(0.0); },
         {press(125, 50)},
         "front.click low.pressOut",
         true},
        {"a point on the edge of the hit rectangle is outside",
         noChange,
         {press(100, 50)},
         "front.pressOut back.click low.pressOut",
         true},
        {"a larger hit scale catches a press beside the drawing rectangle",
         [](Scene& s) { s.front->setHitScale(1.2f, 1.0f); },
         {press(205, 50)},
         "front.click back.pressOut low.pressOut",
         true},
        {"a drag out of the widget ends in a release outside",
         noChange,
         {press(25, 50), release(300, 50)},
         "front.pressOut back.pressOut low.click front.releaseOut back.releaseOut low.releaseOut",
         false},
    };
    expectRouting(cases);
}

namespace {

// A click on "back" closes the top layer, at its press or at its tap; "low" lies beneath.
void closeOnClick(Scene& s)
{
    s.back->setOnClick([&s] {
        s.log.add("back.click");
        s.top->setHiding(true);
    });
}

void closeOnTap(Scene& s)
{
    s.back->setOnTap([&s] {
        s.log.add("back.tap");
        s.top->setHiding(true);
    });
}

} // namespace

// The press of a click that closes a screen, the release and the next clicks of the same double
// click belong to that screen: what it uncovers sees them consumed. The widgets below still note
// the press; a later or farther click is a click of its own.
TEST(GUIManagerClosingClick, TheRestOfADoubleClickThatClosedALayerActsOnNothingBelow)
{
    const std::vector<RoutingCase> cases = {
        {"the release of a press that closed the layer above taps nothing below",
         closeOnClick,
         {at(press(75, 50), 0.0), at(release(75, 50), 0.08)},
         "front.pressOut back.click",
         true},
        {"nor does the second click of its double click",
         closeOnClick,
         {at(press(75, 50), 0.0), at(release(75, 50), 0.08), at(press(76, 51), 0.2),
          at(release(76, 51), 0.28)},
         "front.pressOut back.click",
         true},
        {"a second click later than a double click's time is a click below",
         closeOnClick,
         {at(press(75, 50), 0.0), at(release(75, 50), 0.08), at(press(75, 50), 0.5),
          at(release(75, 50), 0.58)},
         "front.pressOut back.click low.click low.tap",
         true},
        {"a second click farther than a double click's reach is a click below",
         closeOnClick,
         {at(press(75, 50), 0.0), at(release(75, 50), 0.08), at(press(82, 50), 0.2),
          at(release(82, 50), 0.28)},
         "front.pressOut back.click low.click low.tap",
         true},
        {"a layer closed by a tap: a burst of clicks after it acts on nothing, a click after the "
         "burst does",
         closeOnTap,
         {at(press(75, 50), 0.0), at(release(75, 50), 0.05), at(press(75, 50), 0.3),
          at(release(75, 50), 0.35), at(press(75, 50), 0.6), at(release(75, 50), 0.65),
          at(press(75, 50), 1.1), at(release(75, 50), 1.15)},
         "front.pressOut back.click front.releaseOut back.tap low.click low.tap",
         true},
        {"a layer that closes on a press outside it did not take the click: it goes on below",
         [](Scene& s) {
             s.front->setOnPressOutside([&s] {
                 s.log.add("front.pressOut");
                 s.top->setHiding(true);
             });
         },
         {at(press(25, 50), 0.0), at(release(25, 50), 0.05), at(press(25, 50), 0.1),
          at(release(25, 50), 0.15)},
         "front.pressOut back.pressOut low.click low.tap low.click low.tap",
         true},
    };
    expectRouting(cases);
}

namespace {

// Back's action takes it from under the pointer, as a reload of the gallery's tiles or a folding
// column does, and says its click was the action's whole; "low" then lies under the pointer.
void moveAway(Scene& s)
{
    s.back->setRect({300, 0, 100, 100});
    s.manager.swallowRestOfDoubleClick();
}

// The clicks and taps of a log, without the presses and releases outside.
std::string clicksAndTaps(const std::string& log)
{
    std::istringstream words(log);
    std::string word;
    std::string kept;
    while (words >> word) {
        if (word.size() < 3 || word.compare(word.size() - 3, 3, "Out") != 0)
            kept += (kept.empty() ? "" : " ") + word;
    }
    return kept;
}

} // namespace

// Whatever action was its click's whole, a second click within a double click's time (0.4 s) and
// reach (6 px) of it reaches nothing the action brought under the pointer; a later or farther
// one is a click of its own.
TEST(GUIManagerSwallowedClick, TheRestOfADoubleClickReachesNothingTheActionBroughtUnderThePointer)
{
    const struct
    {
        const char* name;
        std::function<void(Scene&)> prepare;
    } actions[] = {
        {"a click that moves its widget away", [](Scene& s) { s.back->setOnClick([&s] { moveAway(s); }); }},
        {"a tap that moves its widget away", [](Scene& s) { s.back->setOnTap([&s] { moveAway(s); }); }},
        {"a click that closes its layer", closeOnClick},
        {"a tap that closes its layer", closeOnTap},
    };
    const struct
    {
        double gap; // seconds from the first click to the second
        float dx;   // pixels from the first click to the second
        float dy;
        const char* expected; // what the second click fires
    } seconds[] = {
        {0.04, 0, 0, ""},
        {0.25, 0, 0, ""},
        {0.4, 0, 0, ""},
        {0.41, 0, 0, "low.click low.tap"},
        {1.0, 0, 0, "low.click low.tap"},
        {0.1, 6, 0, ""},
        {0.1, 0, -6, ""},
        {0.1, -7, 0, "low.click low.tap"},
        {0.1, 0, 7, "low.click low.tap"},
    };
    for (const auto& action : actions) {
        for (const auto& second : seconds) {
            Scene scene;
            action.prepare(scene);
            for (MouseEvent e : {at(press(75, 50), 0.0), at(release(75, 50), 0.0)})
                scene.manager.dispatch(e);
            scene.log.take();
            const float x = 75 + second.dx;
            const float y = 50 + second.dy;
            for (MouseEvent e : {at(press(x, y), second.gap), at(release(x, y), second.gap + 0.02)})
                scene.manager.dispatch(e);
            EXPECT_EQ(clicksAndTaps(scene.log.take()), second.expected)
                << action.name << ", then a click " << second.gap << " s later, moved by (" << second.dx
                << ", " << second.dy << ")";
        }
    }
}

// A slow action, such as a save: the double click's time runs from its end, so a second click
// that came while it ran, and arrives only after it, still belongs to it.
TEST(GUIManagerSwallowedClick, ASlowActionsDoubleClickTimeRunsFromItsEnd)
{
    Scene scene;
    scene.back->setOnTap([&scene] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the action's own work
        moveAway(scene);
    });
    const MouseEvent clicks[] = {at(press(75, 50), 0.0),  at(release(75, 50), 0.0),
                                 at(press(75, 50), 0.65), at(release(75, 50), 0.7),
                                 at(press(75, 50), 1.2),  at(release(75, 50), 1.25)};
    for (MouseEvent e : clicks)
        scene.manager.dispatch(e);
    EXPECT_EQ(clicksAndTaps(scene.log.take()), "back.click low.click low.tap")
        << "the click 0.65 s after the slow one's start is the rest of its double click; the one "
           "0.55 s after that is a click of its own";
}

namespace {

// The event as the window hands it out at takenAt, having reached the program after queuedAfter.
MouseEvent queued(MouseEvent e, double queuedAfter, double takenAt)
{
    e.time = takenAt;
    e.queuedAfter = queuedAfter;
    return e;
}

} // namespace

// On a slow machine input waits in the queue while the action runs and its result is drawn: a
// second click made within a double click's time still belongs to it when it is taken a second
// later, and one that came later than that is a click of its own, however late it is taken.
TEST(GUIManagerSwallowedClick, AQueuedPressCountsFromWhenItCameNotWhenItWasTaken)
{
    const struct
    {
        const char* name;
        MouseEvent firstPress;  // back's tap moves it away at the release, taken with it
        MouseEvent secondPress; // released where it pressed, 0.05 s later
        const char* expected;   // what the second click fires
    } cases[] = {
        {"the second press came during the action and was taken after a slow frame",
         queued(press(75, 50), 0.0, 0.0), queued(press(75, 50), 0.0, 1.2), ""},
        {"the first click itself waited through a slow frame, the second came just after it was taken",
         queued(press(75, 50), 0.0, 1.0), queued(press(76, 52), 1.0, 2.0), ""},
        {"the second came within the time of the action's end", queued(press(75, 50), 0.0, 0.0),
         queued(press(75, 50), 0.4, 1.5), ""},
        {"the second came later than a double click's time after the action", queued(press(75, 50), 0.0, 0.0),
         queued(press(75, 50), 0.45, 1.5), "low.click low.tap"},
        {"a queued second press beyond a double click's reach", queued(press(75, 50), 0.0, 0.0),
         queued(press(82, 50), 0.0, 1.2), "low.click low.tap"},
        {"without a queue time the time taken decides: within", at(press(75, 50), 0.0),
         at(press(75, 50), 0.35), ""},
        {"without a queue time the time taken decides: beyond", at(press(75, 50), 0.0),
         at(press(75, 50), 0.45), "low.click low.tap"},
    };
    for (const auto& c : cases) {
        Scene scene;
        scene.back->setOnTap([&scene] { moveAway(scene); });
        MouseEvent firstRelease = c.firstPress;
        firstRelease.type = MouseEvent::RELEASE;
        MouseEvent secondRelease = c.secondPress;
        secondRelease.type = MouseEvent::RELEASE;
        secondRelease.time += 0.05;
        for (MouseEvent e : {c.firstPress, firstRelease})
            scene.manager.dispatch(e);
        scene.log.take();
        for (MouseEvent e : {c.secondPress, secondRelease})
            scene.manager.dispatch(e);
        EXPECT_EQ(clicksAndTaps(scene.log.take()), c.expected) << c.name;
    }
}

// The rest of a click that an action took whole calls nothing on any layer: no click or tap, and
// no press or release outside either, which would close a panel the action just brought in. The
// widgets still note the press, so a click after it is whole.
TEST(GUIManagerSwallowedClick, TheRestOfTheClickFiresNoCallbackOnAnyLayer)
{
    const auto onClick = [](Scene& s) { s.back->setOnClick([&s] { moveAway(s); }); };
    const auto onTap = [](Scene& s) { s.back->setOnTap([&s] { moveAway(s); }); };
    const std::vector<MouseEvent> pressed = {at(press(75, 50), 0.0)};
    const std::vector<MouseEvent> tapped = {at(press(75, 50), 0.0), at(release(75, 50), 0.05)};
    const std::vector<MouseEvent> secondClick = {at(press(75, 50), 0.2), at(release(75, 50), 0.25)};
    const struct
    {
        const char* name;
        std::function<void(Scene&)> prepare;
        std::vector<MouseEvent> action; // up to the event whose callback acts
        std::vector<MouseEvent> rest;
    } cases[] = {
        {"the release of a press that moved its widget away", onClick, pressed, {at(release(75, 50), 0.05)}},
        {"the second click after a press that moved its widget away",
         onClick,
         {at(press(75, 50), 0.0), at(release(75, 50), 0.05)},
         secondClick},
        {"the second click after a tap that moved its widget away", onTap, tapped, secondClick},
        {"the second click after a tap that closed its layer", closeOnTap, tapped, secondClick},
    };
    for (const auto& c : cases) {
        Scene scene;
        c.prepare(scene);
        // Beside all three widgets, on both layers, so each has a press and a release outside to call.
        for (const auto& layer : {scene.bottom, scene.top}) {
            auto beside = std::make_shared<Widget>();
            layer->addWidget(beside);
            beside->setRect({0, 200, 50, 50});
            scene.log.watch(*beside, "beside");
        }
        for (MouseEvent e : c.action)
            scene.manager.dispatch(e);
        scene.log.take();
        for (MouseEvent e : c.rest) {
            scene.manager.dispatch(e);
            EXPECT_TRUE(e.consumed && e.swallowed)
                << c.name << ": event of type " << e.type << " at " << e.time;
        }
        EXPECT_EQ(scene.log.take(), "") << c.name;
        for (MouseEvent e : {at(press(75, 50), 1.0), at(release(75, 50), 1.05)})
            scene.manager.dispatch(e);
        EXPECT_EQ(clicksAndTaps(scene.log.take()), "low.click low.tap")
            << c.name << ": a click of its own after it";
    }
}

TEST(GUIManagerLayers, LayersAndWidgetsKnowTheirManagerAndParentOpacity)
{
    GUIManager manager;
    auto layer = manager.createLayer();
    auto other = std::make_shared<WidgetLayer>(&manager);
    EXPECT_EQ(manager.addLayer(other), other);
    EXPECT_EQ(manager.getLayerCount(), 2);
    auto widget = std::make_shared<Widget>();
    layer->addWidget(widget);
    layer->setAlpha(0.5);
    widget->setAlpha(0.5);
    EXPECT_DOUBLE_EQ(widget->getGlobalAlpha(), 0.25);
    EXPECT_EQ(layer->getGUIManager(), &manager);
    EXPECT_EQ(layer->getParentFadeable(), nullptr);
}

namespace {
class CountingWidget : public Widget
{
public:
    explicit CountingWidget(std::vector<int>* order, int id) : mOrder(order), mId(id) {}
    void update() override { mOrder->push_back(mId); }

private:
    std::vector<int>* mOrder;
    int mId;
};
} // namespace

TEST(GUIManagerLayers, UpdateRunsVisibleLayersBottomUpAndWidgetsLastToFirst)
{
    GUIManager manager;
    auto first = manager.createLayer();
    auto hidden = manager.createLayer();
    auto second = manager.createLayer();
    std::vector<int> order;
    first->addWidget(std::make_shared<CountingWidget>(&order, 1));
    first->addWidget(std::make_shared<CountingWidget>(&order, 2));
    hidden->addWidget(std::make_shared<CountingWidget>(&order, 9));
    hidden->setVisible(false);
    second->addWidget(std::make_shared<CountingWidget>(&order, 3));
    manager.update();
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
}

TEST(GUIManagerAnimations, FinishedTweensLeaveAndRunningOnesAreNotAddedTwice)
{
    GUIManager manager;
    auto shortOne = std::make_shared<AnimatedDouble>(0.25f);
    auto longOne = std::make_shared<AnimatedDouble>(0.75f);
    int longUpdates = 0;
    longOne->setOnUpdate([&](double) { ++longUpdates; });
    manager.addAnimation(shortOne);
    manager.addAnimation(longOne);
    manager.addAnimation(longOne);
    manager.updateAnimations(0.25);
    EXPECT_EQ(longUpdates, 1) << "a tween added twice must be advanced once per frame";
    EXPECT_TRUE(shortOne->isFinished());
    manager.updateAnimations(0.25);
    EXPECT_DOUBLE_EQ(shortOne->getElapsed(), 0.25) << "a finished tween left the list and is not advanced";
    manager.updateAnimations(0.25);
    manager.updateAnimations(0.25);
    EXPECT_EQ(longUpdates, 3) << "the long tween finished at its third frame and left the list";
}

TEST(GUIManagerAnimations, TweenAddedFromACallbackRunsInTheSameWalk)
{
    GUIManager manager;
    auto first = std::make_shared<AnimatedDouble>(0.5f);
    auto second = std::make_shared<AnimatedDouble>(1.0f);
    std::vector<double> secondValues;
    second->setOnUpdate([&](double v) { secondValues.push_back(v); });
    first->setOnFinished([&](double) { manager.addAnimation(second); });
    manager.addAnimation(first);
    manager.updateAnimations(0.25);
    EXPECT_TRUE(secondValues.empty());
    manager.updateAnimations(0.25);
    ASSERT_EQ(secondValues.size(), 1u) << "added behind the current position, so advanced in the same walk";
    EXPECT_DOUBLE_EQ(secondValues[0], 0.25);
    manager.updateAnimations(0.25);
    EXPECT_EQ(secondValues.size(), 2u);
}

TEST(GUIManagerAnimations, ReversedInItsFinishedCallbackTheTweenRunsOn)
{
    GUIManager manager;
    auto fade = std::make_shared<AnimatedDouble>(0.5f);
    int finishedCount = 0;
    fade->setOnFinished([&](double) {
        if (++finishedCount == 1)
            fade->setRange(1, 0);
    });
    manager.addAnimation(fade);
    manager.updateAnimations(0.5);
    EXPECT_EQ(finishedCount, 1);
    manager.updateAnimations(0.25);
    EXPECT_DOUBLE_EQ(fade->getValue(), 0.5);
    manager.updateAnimations(0.25);
    EXPECT_DOUBLE_EQ(fade->getValue(), 0.0);
    EXPECT_EQ(finishedCount, 2);
}

namespace {

// Animates until told otherwise.
class TurningWidget : public Widget
{
public:
    bool isAnimating() const override { return turning; }
    bool turning = true;
};

} // namespace

// Layers read their tweens in update(), before the tweens step: a tween's end shows one frame
// after the walk that reached it, so the manager animates for that frame too.
TEST(GUIManagerAnimations, AnimatesUntilTheFrameAfterTheLastTweenEnded)
{
    GUIManager manager;
    EXPECT_FALSE(manager.isAnimating());
    auto fade = std::make_shared<AnimatedDouble>(0.5f);
    manager.addAnimation(fade);
    EXPECT_TRUE(manager.isAnimating());
    manager.updateAnimations(0.25);
    EXPECT_TRUE(manager.isAnimating());
    manager.updateAnimations(0.25);
    EXPECT_TRUE(fade->isFinished());
    EXPECT_TRUE(manager.isAnimating()) << "the frame after the end still shows the end";
    manager.updateAnimations(0.25);
    EXPECT_FALSE(manager.isAnimating());
}

TEST(GUIManagerAnimations, AnimatesWhileAWidgetOfAVisibleLayerDoes)
{
    GUIManager manager;
    std::shared_ptr<WidgetLayer> layer = manager.createLayer();
    auto widget = std::make_shared<TurningWidget>();
    layer->addWidget(std::make_shared<Widget>());
    layer->addWidget(widget);
    EXPECT_TRUE(manager.isAnimating());
    layer->setVisible(false);
    EXPECT_FALSE(manager.isAnimating()) << "a hidden layer shows nothing";
    layer->setVisible(true);
    widget->turning = false;
    EXPECT_FALSE(manager.isAnimating());
}
