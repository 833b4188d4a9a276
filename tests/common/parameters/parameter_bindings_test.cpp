/*
 * Checks the free functions that bind spin boxes and sliders to numeric parameters through a
 * ParametersPtrMap. The fixture owns a float and an integer parameter with their range maps and
 * target variables, the widgets, and the map that records every binding. Each test calls a set-up
 * function first, then moves the widget or the parameter and reads the other side. The cases cover
 * echo suppression, main-thread changes versus worker changes delivered through the event loop,
 * repeated set-up, write-only pairs refreshed by update_widgets_from_param, refusal of non-numeric
 * types, and posted values that outlive their binding.
 */
#include "common/parameters/parameter_bindings.h"

#include "common/parameters/color_button.h"
#include "common/parameters/parameter.h"
#include "common/parameters/parameters_ptr_map.h"
#include "common/parameters/slider_spinbox.h"
#include "common/qt/test_threads.h"
#include "test_spinboxes.h"

#include <QCheckBox>
#include <QSlider>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// A float parameter 0..1 with step 0.01 and an integer parameter 0..100, a
// map and the widgets the tests bind.
class Bindings : public ::testing::Test
{
protected:
    int spinboxChanges() const { return mSpinboxChanges; }

    // Connect this only after set-up, so the set-up's own setValue is not counted; QOverload
    // selects the double form of the overloaded valueChanged signal.
    void countSpinboxChanges()
    {
        QObject::connect(&spinbox, QOverload<double>::of(&QDoubleSpinBox::valueChanged),
                         [this] { ++mSpinboxChanges; });
    }

    // Input 0..1 maps to output 0..1 with step 0.01. It is declared before floatParameter because
    // the parameter keeps the range map by address, and later tests change it in place.
    RangeMap floatRange{0, 1, 0, 1, 0.01f};
    // level and size are the target variables; 0.37 and 40 are what the widgets must show straight
    // after set-up.
    float level = 0.37f;
    ParameterFloat floatParameter{1, "level", level, floatRange};
    RangeMap intRange{0, 100, 0, 100, 1};
    int size = 40;
    ParameterInt intParameter{2, "size", size, intRange};
    OpenDoubleSpinbox spinbox;
    OpenSpinbox integer;
    QSlider slider;
    // Declared last, so it is destroyed first, releasing its bindings while the widgets and
    // parameters still exist.
    ParametersPtrMap map;

private:
    // Counts valueChanged emissions of the double spin box once countSpinboxChanges has connected.
    int mSpinboxChanges = 0;
};

// Fails the test when the call returns normally or the message differs; an exception of another
// type escapes and is reported by gtest.
void expect_runtime_error(const std::function<void()>& call, const std::string& message)
{
    try {
        call();
        ADD_FAILURE() << "no exception, expected: " << message;
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), message);
    }
}

} // namespace

TEST_F(Bindings, SpinboxAndFloatParameterFollowEachOtherWithoutEcho)
{
    // The last argument makes both directions live. Range 0..1 with step 0.01 must give three
    // decimals and show the target's 0.37.
    setup_spinbox_param(&spinbox, &floatParameter, 0, 1, 0.01f, &map, true);
    EXPECT_EQ(spinbox.decimals(), 3);
    EXPECT_NEAR(spinbox.value(), 0.37, 1e-6);

    // A single setValue must produce exactly one signal. A second signal would mean the parameter
    // callback wrote 0.5 back into the spin box.
    countSpinboxChanges();
    spinbox.setValue(0.5);
    EXPECT_FLOAT_EQ(floatParameter.GetValue(), 0.5f);
    EXPECT_EQ(spinboxChanges(), 1) << "the parameter does not write back into the spin box";

    floatParameter.SetValue(0.8f);
    EXPECT_NEAR(spinbox.value(), 0.8, 1e-6) << "main-thread changes show at once";

    // SetValue on a worker thread does not touch the widget; the update is posted to the main
    // thread and runs only when events are processed.
    std::thread([this] { floatParameter.SetValue(0.25f); }).join();
    EXPECT_NEAR(spinbox.value(), 0.8, 1e-6) << "a worker's change waits for the event loop";
    ASSERT_TRUE(process_events_until([this] { return std::abs(spinbox.value() - 0.25) < 1e-6; }));
}

// A change of exactly one step reaches the spin box at every step of the range.
TEST_F(Bindings, EveryStepOfTheParameterReachesTheSpinbox)
{
    setup_spinbox_param(&spinbox, &floatParameter, 0, 1, 0.01f, &map, true);
    // Walks from 1.00 down to 0.00, so each SetValue differs from the last by exactly one step and
    // all 101 values are checked.
    for (int k = 100; k >= 0; --k) {
        floatParameter.SetValue(k * 0.01f);
        EXPECT_NEAR(spinbox.value(), k * 0.01, 1e-6) << "step " << k;
    }
}

TEST_F(Bindings, IntegerParameterUsesTruncatedBoundsAndIgnoresTheStep)
{
    // The input range the binding sets is that of the map, so the value keeps its meaning.
    intRange = RangeMap(-5, 50, -5, 50, 1);
    // The bounds -5.9 and 50.7 truncate toward zero to -5 and 50. The step 0.25 is not applied to
    // the integer spin box, and the map keeps step 1.
    setup_spinbox_param(&integer, &intParameter, -5.9f, 50.7f, 0.25f, &map, true);
    EXPECT_EQ(integer.minimum(), -5);
    EXPECT_EQ(integer.maximum(), 50);
    EXPECT_EQ(integer.value(), 40);
    EXPECT_EQ(intRange.mInMin, -5);
    EXPECT_EQ(intRange.mStep, 1);
    integer.setValue(12);
    EXPECT_EQ(intParameter.GetValue(), 12);
    intParameter.SetValue(30);
    EXPECT_EQ(integer.value(), 30);
}

TEST_F(Bindings, SliderPairMovesTheParameterAndFollowsIt)
{
    // There is one notch per 0.01 of the range, so 0..1 gives a maximum of 100, 0.37 sits at notch
    // 37, and notch k sets k * 0.01.
    setup_slider_spinbox_param(&slider, &spinbox, &floatParameter, 0, 1, &map);
    EXPECT_EQ(slider.maximum(), 100);
    EXPECT_EQ(slider.value(), 37);
    for (int k = 0; k <= 100; ++k) {
        slider.setValue(k);
        EXPECT_NEAR(floatParameter.GetValue(), k * 0.01f, 1e-6) << "slider notch " << k;
    }
    for (int k = 100; k >= 0; --k) {
        floatParameter.SetValue(k * 0.01f);
        EXPECT_EQ(slider.value(), k) << "parameter step " << k;
        EXPECT_NEAR(spinbox.value(), k * 0.01, 1e-6);
    }
    // The map lists the most recently bound widget first, so this form binds the spin box after
    // the slider; the form without bounds below does the opposite.
    EXPECT_EQ(map.GetWidgets(&floatParameter), (std::vector<QObject*>{&spinbox, &slider}));
}

// Set up again, with another range or the same: the second set-up replaces
// the first. Connectors left from the first answered the slider with their own
// scale, so two scales passed the value back and forth without end.
TEST_F(Bindings, SecondSliderPairSetUpReplacesTheFirst)
{
    setup_slider_spinbox_param(&slider, &spinbox, &floatParameter, 0, 1, &map);
    // Tries a changed range (0.5), the same range again (0.5), and then a return to 1.
    for (const float max : {0.5f, 0.5f, 1.0f}) {
        setup_slider_spinbox_param(&slider, &spinbox, &floatParameter, 0, max, &map);
        // For max 0.5, lround(0.5 / 0.01) gives 50 notches; notch 25 must show 0.25, and a spin
        // box value of 0.1 must put the slider at notch 10.
        const int notches = static_cast<int>(std::lround(max / 0.01f));
        ASSERT_EQ(slider.maximum(), notches) << "range 0.." << max;
        slider.setValue(notches / 2);
        EXPECT_NEAR(spinbox.value(), max / 2, 1e-6) << "range 0.." << max;
        spinbox.setValue(max / 5);
        EXPECT_EQ(slider.value(), notches / 5) << "range 0.." << max;
        // The connector helpers are children of the widgets, so a count of exactly one per widget
        // shows that each earlier set-up's helper was removed, not left beside the new one.
        EXPECT_EQ(slider.findChildren<LambdaConnectorHelperInt*>().size(), 1) << "range 0.." << max;
        EXPECT_EQ(spinbox.findChildren<LambdaConnectorHelperDouble*>().size(), 1) << "range 0.." << max;
    }
}

TEST_F(Bindings, SliderPairFromTheParametersOwnRangeWritesOnly)
{
    floatRange.mInMax = 2;
    floatRange.mOutMax = 2;
    // Without bounds, the pair takes its range from the parameter's map, here 0..2, which gives
    // 200 notches. No parameter callback is installed, so the widgets only write to the parameter.
    setup_slider_spinbox_param(&slider, &spinbox, &floatParameter, &map);
    EXPECT_EQ(map.GetWidgets(&floatParameter), (std::vector<QObject*>{&slider, &spinbox}));
    EXPECT_EQ(slider.maximum(), 200);
    slider.setValue(150);
    EXPECT_FLOAT_EQ(floatParameter.GetValue(), 1.5f);
    floatParameter.SetValue(0.5f);
    EXPECT_EQ(slider.value(), 150) << "no parameter callback";
    // update_widgets_from_param pulls the current value into every widget bound to the parameter:
    // 0.5 becomes notch 50 and 0.5 in the spin box.
    update_widgets_from_param(&floatParameter, &map);
    EXPECT_EQ(slider.value(), 50);
    EXPECT_NEAR(spinbox.value(), 0.5, 1e-6);
}

TEST_F(Bindings, WithoutConnectNeitherDirectionIsLive)
{
    // With connect false, the widget is still recorded in the map, but no signal or callback links
    // it with the parameter.
    setup_spinbox_param(&spinbox, &floatParameter, 0, 1, 0.01f, &map, false);
    EXPECT_TRUE(map.Contains(&spinbox));
    spinbox.setValue(0.9);
    EXPECT_FLOAT_EQ(floatParameter.GetValue(), 0.37f);
    floatParameter.SetValue(0.1f);
    EXPECT_NEAR(spinbox.value(), 0.9, 1e-6);
}

TEST_F(Bindings, NonNumericParametersAreRefusedAfterUnbinding)
{
    ParameterEnum mode(3, "mode", 1);
    setup_spinbox_param(&spinbox, &floatParameter, 0, 1, 0.01f, &map, true);
    setup_slider_spinbox_param(&slider, &integer, &intParameter, 0, 100, &map);
    // Each refused set-up drops the widgets' earlier bindings before it throws, which is why none
    // of the three widgets remains in the map afterwards.
    expect_runtime_error([&] { setup_spinbox_param(&spinbox, &mode, 0, 1, 1, &map, true); },
                         "setup_spinbox_param(): Invalid parameter type! Numeric type expected!");
    expect_runtime_error([&] { setup_slider_spinbox_param(&slider, &integer, &mode, 0, 1, &map); },
                         "setup_slider_spinbox_param(): Invalid parameter type! Numeric type expected!");
    expect_runtime_error([&] { setup_slider_spinbox_param(&slider, &integer, &mode, &map); },
                         "setup_slider_spinbox_param(): Invalid parameter type! Numeric type expected!");
    EXPECT_FALSE(map.Contains(&spinbox));
    EXPECT_FALSE(map.Contains(&slider));
    EXPECT_FALSE(map.Contains(&integer));

    std::string title = "t";
    ParameterString text(4, "title", title);
    // A string parameter is refused by the map itself with its own message, while the bool and
    // colour cases below are accepted.
    expect_runtime_error([&] { update_widgets_from_param(&text, &map); },
                         "ParametersPtrMap: Invalid parameter type! Number type expected!");
}

TEST_F(Bindings, UpdateWidgetsDoesNothingOffTheMainThread)
{
    // No live connection, so only update_widgets_from_param can move the widget.
    setup_spinbox_param(&integer, &intParameter, 0, 100, 1, &map, false);
    intParameter.SetValue(70);
    // Called on a worker, update_widgets_from_param returns without touching the widget; the same
    // call on the main thread then shows 70.
    std::thread([this] { update_widgets_from_param(&intParameter, &map); }).join();
    EXPECT_EQ(integer.value(), 40);
    update_widgets_from_param(&intParameter, &map);
    EXPECT_EQ(integer.value(), 70);
}

TEST_F(Bindings, UpdateWidgetsChecksBoxesAndColoursButtons)
{
    bool visible = true;
    ParameterBool toggle(5, "visible", visible);
    QCheckBox box;
    // Bound with no connection and no callback, so the box and the button change only through
    // update_widgets_from_param.
    map.Bind(&box, &toggle, {}, nullptr);
    update_widgets_from_param(&toggle, &map);
    EXPECT_TRUE(box.isChecked());
    toggle.SetValue(false);
    update_widgets_from_param(&toggle, &map);
    EXPECT_FALSE(box.isChecked());

    StraightColorA tint{12, 34, 200, 255};
    ParameterColor colour(6, "tint", tint);
    ColorButton button(nullptr);
    map.Bind(&button, &colour, {}, nullptr);
    update_widgets_from_param(&colour, &map);
    // The expected QColor takes the first three channels of the constructed tint in reverse order.
    EXPECT_EQ(button.Color(), QColor(200, 34, 12));
}

// A value posted before the widget was unbound or destroyed arrives to nothing.
TEST_F(Bindings, PostedValueForAGoneBindingDoesNothing)
{
    // The worker's SetValue posts a delivery; unbinding before events are processed must make that
    // delivery do nothing.
    setup_spinbox_param(&spinbox, &floatParameter, 0, 1, 0.01f, &map, true);
    std::thread([this] { floatParameter.SetValue(0.6f); }).join();
    map.Unbind(&spinbox);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_NEAR(spinbox.value(), 0.37, 1e-6);

    auto doomed = std::make_unique<OpenDoubleSpinbox>();
    // doomed is unbound and destroyed while its posted 0.7 is still pending, so the queued call
    // must not reach the freed widget.
    setup_spinbox_param(doomed.get(), &floatParameter, 0, 1, 0.01f, &map, true);
    std::thread([this] { floatParameter.SetValue(0.7f); }).join();
    map.Unbind(doomed.get());
    doomed.reset();
    auto secondMap = std::make_unique<ParametersPtrMap>();
    // This set-up shows the parameter's current 0.7 at once. The 0.2 posted afterwards must be
    // dropped when secondMap is destroyed.
    setup_spinbox_param(&spinbox, &floatParameter, 0, 1, 0.01f, secondMap.get(), true);
    std::thread([this] { floatParameter.SetValue(0.2f); }).join();
    secondMap.reset();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_NEAR(spinbox.value(), 0.7, 1e-6) << "neither a destroyed widget nor a destroyed map is written";
}
