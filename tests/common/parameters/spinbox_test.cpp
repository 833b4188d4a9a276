/*
 * Tests the spin box helpers and classes without a pointer. setup_spinbox sets range, value,
 * single step and decimals with no signal emitted, and setup_slider_spinbox also links a QSlider
 * to the spin box in both directions through whole-numbered notches. The Spinbox tests cover
 * wrapping, key stepping per mode with StepBy and KeyPressed, special value text, text read in the
 * C locale with prefix and suffix stripped, the value bar style sheet and the size and edit
 * policies. The last tests check the LambdaConnectorHelper classes, which connect an old-style
 * SIGNAL string to a function and are parented to the sender when made in its thread but not when
 * made in another.
 */
#include "common/parameters/slider_spinbox.h"
#include "support/qt_printers.h"
#include "test_spinboxes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSlider>
#include <gtest/gtest.h>

#include <climits>
#include <thread>
#include <vector>

namespace {

void press_key(QWidget& widget, int key)
{
    // The key press is sent synchronously and with no matching release.
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

} // namespace

TEST(SetupSpinbox, DecimalsShowTheStepAndTheSingleStepIsAHundredthOfTheRange)
{
    // Pairs of step and expected decimals; 0.25 gets one decimal and 0.01 three, so the count is
    // not simply the step's digits.
    const std::pair<float, int> cases[] = {{0.1f, 1},   {0.25f, 1}, {0.5f, 1},    {1.0f, 0},
                                           {0.001f, 3}, {0.01f, 3}, {0.0001f, 5}, {5.0f, 0}};
    for (const auto& [step, decimals] : cases) {
        OpenDoubleSpinbox spinbox;
        int changes = 0;
        // QOverload picks the double form of valueChanged; counting it shows the set-up changes
        // the value silently.
        QObject::connect(&spinbox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), [&] { ++changes; });
        setup_spinbox(&spinbox, 0, 10, 5, step);
        EXPECT_EQ(spinbox.decimals(), decimals) << "step " << step;
        // The single step is the range over 100, 10 / 100, whatever step is passed.
        EXPECT_DOUBLE_EQ(spinbox.singleStep(), 0.1) << "step " << step;
        EXPECT_DOUBLE_EQ(spinbox.value(), 5) << "step " << step;
        EXPECT_EQ(changes, 0) << "set-up emits nothing";
        // Signals are live again after the set-up.
        EXPECT_FALSE(spinbox.signalsBlocked());
    }
}

TEST(SetupSpinbox, ValueWithinOneStepIsKept)
{
    OpenDoubleSpinbox spinbox;
    setup_spinbox(&spinbox, 0, 1, 0.503f, 0.001f);
    // 0.503 is less than one 0.01 step from the new 0.5, so the current value stays.
    setup_spinbox(&spinbox, 0, 1, 0.5f, 0.01f);
    EXPECT_DOUBLE_EQ(spinbox.value(), 0.503);
    // 0.5172 is 0.0142 from 0.503, more than a step, so it is applied and snapped to 0.52.
    setup_spinbox(&spinbox, 0, 1, 0.5172f, 0.01f);
    EXPECT_DOUBLE_EQ(spinbox.value(), 0.52) << "a whole step away is applied, snapped to the step";

    OpenSpinbox integer;
    // Integer bounds and value drop their fraction: -5.7 to -5, 20.9 to 20, 7.9 to 7.
    setup_spinbox(&integer, -5.7f, 20.9f, 7.9f, 1);
    EXPECT_EQ(integer.minimum(), -5);
    EXPECT_EQ(integer.maximum(), 20);
    EXPECT_EQ(integer.value(), 7);
}

// Every notch of the slider reaches the spin box and every step of the spin
// box reaches the slider, including those whose float value misses the step.
TEST(SliderSpinbox, EveryNotchCrossesInBothDirections)
{
    struct Range
    {
        float min, max, step;
        int notches;
    };
    // Notches are (max - min) / step: 1 / 0.01 = 100, 10 / 0.1 = 100 and 360 / 0.5 = 720, though
    // 0.01f and 0.1f are not exact in float.
    for (const Range r : {Range{0, 1, 0.01f, 100}, Range{-5, 5, 0.1f, 100}, Range{0, 360, 0.5f, 720}}) {
        QSlider slider;
        OpenDoubleSpinbox spinbox;
        setup_slider_spinbox(&slider, &spinbox, r.min, r.max, r.min, r.step);
        ASSERT_EQ(slider.maximum(), r.notches);
        // The width is taken in double so the expected notch values add no float error of their
        // own.
        const double width = double(r.max) - r.min;
        for (int k = 0; k <= r.notches; ++k) {
            slider.setValue(k);
            EXPECT_NEAR(spinbox.value(), r.min + width * k / r.notches, 1e-4)
                << "slider to notch " << k << " of " << r.min << ".." << r.max;
        }
        for (int k = r.notches; k >= 0; --k) {
            spinbox.setValue(r.min + width * k / r.notches);
            // Each notch value set on the spin box lands the slider on exactly that notch.
            EXPECT_EQ(slider.value(), k) << "spin box to " << spinbox.value();
        }
    }
}

TEST(SliderSpinbox, ValueBetweenNotchesStaysInTheSpinbox)
{
    QSlider slider;
    OpenDoubleSpinbox spinbox;
    setup_slider_spinbox(&slider, &spinbox, 0, 1, 0.5f, 0.01f);
    EXPECT_EQ(slider.value(), 50);
    // 0.257 is 25.7 notches; the slider goes to 25, not 26, and its move does not rewrite the spin
    // box.
    spinbox.setValue(0.257);
    EXPECT_EQ(slider.value(), 25);
    EXPECT_DOUBLE_EQ(spinbox.value(), 0.257);

    // Values outside the range clamp the slider to 0 and N.
    setup_slider_spinbox(&slider, &spinbox, 0, 1, -3, 0.01f);
    EXPECT_EQ(slider.value(), 0) << "below the range clamps to 0";
    setup_slider_spinbox(&slider, &spinbox, 0, 1, 7, 0.01f);
    EXPECT_EQ(slider.value(), 100) << "above the range clamps to N";
}

TEST(SliderSpinbox, IntegerPairMovesTogether)
{
    QSlider slider;
    OpenSpinbox spinbox;
    // Integer pairs have one notch per unit, with the float bounds and value dropping their
    // fraction as in setup_spinbox.
    setup_slider_spinbox(&slider, &spinbox, -10.5f, 30.8f, 4, 1);
    EXPECT_EQ(slider.minimum(), -10);
    EXPECT_EQ(slider.maximum(), 30);
    EXPECT_EQ(slider.value(), 4);
    for (int v = -10; v <= 30; ++v) {
        slider.setValue(v);
        EXPECT_EQ(spinbox.value(), v);
    }
    spinbox.setValue(-3);
    EXPECT_EQ(slider.value(), -3);

    QSlider alone;
    // A null spin box sets up the slider alone.
    setup_slider_spinbox(&alone, nullptr, 1.9f, 9.9f, 5.9f, 1);
    EXPECT_EQ(alone.minimum(), 1);
    EXPECT_EQ(alone.maximum(), 9);
    EXPECT_EQ(alone.value(), 5);
}

TEST(Spinbox, WrapValueBringsAnyValueIntoTheRange)
{
    struct Case
    {
        int min, max, v, expected;
    };
    // The period is max - min, so min and max are the same point: 21 in 10..20 gives 11, -15 gives
    // -15 + 3 * 10 = 15, and 0 in -20..-10 gives -20; an empty span returns min, and over the
    // whole int range INT_MAX maps to INT_MIN.
    const Case cases[] = {{10, 20, 21, 11},   {10, 20, 9, 19},    {10, 20, 25, 15},
                          {0, 360, 370, 10},  {0, 360, -30, 330}, {10, 20, -15, 15},
                          {-20, -10, 0, -20}, {5, 5, 99, 5},      {INT_MIN, INT_MAX, INT_MAX, INT_MIN}};
    for (const Case& c : cases) {
        OpenSpinbox spinbox(SpinboxMode::WRAP);
        spinbox.setRange(c.min, c.max);
        EXPECT_EQ(spinbox.WrapValue(c.v), c.expected) << c.v << " into " << c.min << ".." << c.max;
    }
    OpenDoubleSpinbox floating(SpinboxMode::WRAP);
    floating.setRange(10, 20);
    // The double form wraps the same way: 9.5 is 0.5 below 10 and comes out 0.5 below 20.
    EXPECT_DOUBLE_EQ(floating.WrapValue(9.5), 19.5);
    EXPECT_DOUBLE_EQ(floating.WrapValue(20.5), 10.5);
}

// Which keys step, and what each mode does at the limits.
TEST(Spinbox, KeysStepByModeAndAreAlwaysReported)
{
    struct Case
    {
        int mode, key, start, expected;
    };
    // With a single step of 10, Up from 355 wraps to 5 and PageUp, ten steps, takes 300 to 400 and
    // wraps to 40; linear stops at 360 and exponential stays at 0.
    const Case cases[] = {
        {SpinboxMode::WRAP, Qt::Key_Up, 355, 5},        {SpinboxMode::WRAP, Qt::Key_Down, 5, 355},
        {SpinboxMode::WRAP, Qt::Key_PageUp, 300, 40},   {SpinboxMode::WRAP, Qt::Key_PageDown, 50, 310},
        {SpinboxMode::LINEAR, Qt::Key_Up, 360, 360},    {SpinboxMode::LINEAR, Qt::Key_Up, 100, 110},
        {SpinboxMode::EXPONENTIAL, Qt::Key_Down, 0, 0},
    };
    for (const Case& c : cases) {
        OpenSpinbox spinbox(c.mode);
        spinbox.setRange(0, 360);
        spinbox.setSingleStep(10);
        spinbox.setValue(c.start);
        std::vector<std::string> events;
        QObject::connect(&spinbox, &Spinbox::StepBy, [&](Spinbox* s, int steps) {
            EXPECT_EQ(s, &spinbox);
            events.push_back("StepBy " + std::to_string(steps));
        });
        QObject::connect(&spinbox, &Spinbox::KeyPressed,
                         [&](int key) { events.push_back("Key " + std::to_string(key)); });
        press_key(spinbox, c.key);
        EXPECT_EQ(spinbox.value(), c.expected)
            << "mode " << c.mode << " key " << c.key << " from " << c.start;
        ASSERT_FALSE(events.empty());
        // KeyPressed is emitted in every mode and is the last signal.
        EXPECT_EQ(events.back(), "Key " + std::to_string(c.key)) << "KeyPressed comes last";
        if (c.mode == SpinboxMode::WRAP) {
            // Only in wrap mode is StepBy checked to come first.
            EXPECT_EQ(events.front().rfind("StepBy", 0), 0u) << "StepBy comes first";
        }
    }
}

TEST(Spinbox, SpecialValueTextHoldsTheValueButReportsTheSteps)
{
    for (const int mode : {SpinboxMode::LINEAR, SpinboxMode::EXPONENTIAL, SpinboxMode::WRAP}) {
        OpenSpinbox spinbox(mode);
        spinbox.setRange(0, 10);
        spinbox.setSpecialValueText("auto");
        spinbox.setValue(0);
        ASSERT_TRUE(spinbox.IsSpecialValueShown());
        std::vector<int> steps;
        QObject::connect(&spinbox, &Spinbox::StepBy, [&](Spinbox*, int n) { steps.push_back(n); });
        // stepBy(3) leaves the value at 0 in each mode but still emits StepBy with 3.
        spinbox.stepBy(3);
        EXPECT_EQ(spinbox.value(), 0) << "mode " << mode;
        EXPECT_EQ(steps, std::vector<int>{3});
    }
}

TEST(Spinbox, TextIsReadWithoutPrefixSuffixAndInTheCLocale)
{
    OpenSpinbox linear(SpinboxMode::LINEAR);
    linear.setRange(0, 100);
    linear.setPrefix("$");
    linear.setSuffix(" px");
    // The prefix, the suffix and the space after the prefix are all ignored.
    EXPECT_EQ(linear.valueFromText("$ 42 px"), 42);
    EXPECT_EQ(linear.valueFromText("$250 px"), 100) << "above the range reads the maximum";
    OpenSpinbox wrap(SpinboxMode::WRAP);
    wrap.setRange(0, 100);
    // Above the range linear reads the maximum while wrap wraps 250 to 50, by the period of 100.
    EXPECT_EQ(wrap.valueFromText("250"), 50);

    QString text = "$ 12 px";
    int pos = 4;
    EXPECT_EQ(linear.validate(text, pos), QValidator::Acceptable);
    // Validation removes the space after the prefix and moves the cursor back with it, so it stays
    // after the 1.
    EXPECT_EQ(text, "$12 px");
    EXPECT_EQ(pos, 3);

    OpenDoubleSpinbox floating;
    floating.setRange(-1e6, 1e6);
    floating.setDecimals(2);
    floating.setValue(3);
    // A comma is taken as a group separator; text that cannot be read gives back the current value
    // 3.
    EXPECT_DOUBLE_EQ(floating.valueFromText("1,234.5"), 1234.5);
    EXPECT_DOUBLE_EQ(floating.valueFromText("1,5"), 3) << "a comma is never a decimal point";
    QString comma = "1,5";
    int commaPos = 3;
    EXPECT_NE(floating.validate(comma, commaPos), QValidator::Acceptable);
    QString point = "1.5";
    int pointPos = 3;
    EXPECT_EQ(floating.validate(point, pointPos), QValidator::Acceptable);
}

TEST(Spinbox, TextOfAValueOutsideTheRangeIsTheEditorsText)
{
    OpenSpinbox spinbox;
    spinbox.setRange(0, 10);
    spinbox.setSuffix(" %");
    spinbox.setValue(7);
    EXPECT_EQ(spinbox.textFromValue(5), "5");
    // 50 is out of range, so the text is that of the current value 7, and the suffix is never part
    // of it.
    EXPECT_EQ(spinbox.textFromValue(50), "7");
    OpenDoubleSpinbox floating;
    floating.setDecimals(2);
    EXPECT_EQ(floating.textFromValue(0.5), "0.50");
}

TEST(Spinbox, ValueBarStyleFollowsTheValue)
{
    OpenSpinbox spinbox;
    spinbox.setRange(0, 200);
    spinbox.SetValueBarVisible(true);
    spinbox.setValue(50);
    // 50 of 0..200 is 0.25, so the bar stops at 0.249 and the background starts at 0.251, once for
    // each of the normal, disabled, hover and focus states.
    EXPECT_EQ(
        spinbox.styleSheet(),
        "Spinbox { background-color: QLinearGradient(x1:0,y1:0, x2:1,y2:0, stop: 0 #2b77b0, stop: 0.249 "
        "#2b77b0, stop: 0.251 #252525, stop: 1 #252525); }Spinbox:disabled { background-color: "
        "QLinearGradient(x1:0,y1:0, x2:1,y2:0, stop: 0 #2b77b0, stop: 0.249 #2b77b0, stop: 0.251 #303030, "
        "stop: 1 #303030); }Spinbox:hover { background-color: QLinearGradient(x1:0,y1:0, x2:1,y2:0, stop: 0 "
        "#2b77b0, stop: 0.249 #2b77b0, stop: 0.251 #363636, stop: 1 #363636); }Spinbox:focus { "
        "background-color: QLinearGradient(x1:0,y1:0, x2:1,y2:0, stop: 0 #2b77b0, stop: 0.249 #2b77b0, "
        "stop: 0.251 #464646, stop: 1 #464646); }");

    spinbox.blockSignals(true);
    spinbox.setValue(0);
    // The stops are the fraction plus and minus 0.001 with no clamping, so 0 gives -0.001 and
    // 0.001; blocked signals do not stop the update.
    EXPECT_TRUE(spinbox.styleSheet().contains("stop: -0.001 #2b77b0, stop: 0.001 #252525"))
        << "the bar follows while signals are blocked";
    spinbox.blockSignals(false);
    spinbox.setValue(200);
    EXPECT_TRUE(spinbox.styleSheet().contains("stop: 0.999 #2b77b0, stop: 1.001 #252525"));
    spinbox.SetValueBarVisible(false);
    EXPECT_EQ(spinbox.styleSheet(), "");
    // The selectors name Spinbox, and the meta-object reports that class name for an OpenSpinbox
    // too, which is what style sheet type selectors match.
    EXPECT_EQ(QString(spinbox.metaObject()->className()), "Spinbox");
}

TEST(Spinbox, NoContextMenuAndAReadOnlyEditorAtRest)
{
    OpenSpinbox spinbox;
    EXPECT_EQ(spinbox.contextMenuPolicy(), Qt::PreventContextMenu);
    EXPECT_TRUE(spinbox.findChild<QLineEdit*>()->isReadOnly());
    EXPECT_EQ(spinbox.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    spinbox.SetHorizontalPolicyMinimumExpanding();
    EXPECT_EQ(spinbox.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    // The policy is also recorded in the horizontalPolicy property.
    EXPECT_EQ(spinbox.property("horizontalPolicy").toString(), "minimum_expanding");
    spinbox.SetAlwaysEditable(true);
    // With always editable set, the editor leaves its read-only rest state.
    EXPECT_FALSE(spinbox.findChild<QLineEdit*>()->isReadOnly());
}

TEST(LambdaConnector, OldStyleSignalReachesTheFunction)
{
    QSlider slider;
    std::vector<int> seen;
    // The connector is made with new and has the slider as parent, so the slider deletes it.
    auto* connector =
        new LambdaConnectorHelperInt(&slider, SIGNAL(valueChanged(int)), [&](int v) { seen.push_back(v); });
    EXPECT_TRUE(connector->mConnected);
    // The signal is kept as given by the SIGNAL macro, whose leading 2 marks a signal.
    EXPECT_EQ(connector->mSignal, "2valueChanged(int)");
    EXPECT_EQ(connector->parent(), &slider) << "made in the sender's thread, the sender owns it";
    slider.setValue(7);
    EXPECT_EQ(seen, std::vector<int>{7});

    // A signal the slider does not have leaves the connector unconnected.
    LambdaConnectorHelperBool wrong(&slider, SIGNAL(noSuchSignal(bool)), [](bool) {});
    EXPECT_FALSE(wrong.mConnected);

    LambdaConnectorHelper* elsewhere = nullptr;
    // Made on another thread, the connector gets no parent and is deleted by hand below.
    std::thread([&] {
        elsewhere = new LambdaConnectorHelper(&slider, SIGNAL(sliderPressed()), [] {});
    }).join();
    EXPECT_EQ(elsewhere->parent(), nullptr) << "made in another thread, it has no parent";
    delete elsewhere;
}

// A German number format in the application changes nothing: the spin box
// shows, accepts and reads the same C-locale text.
TEST(Spinbox, UserNumberFormatDoesNotChangeTheText)
{
    // The current default locale is copied and restored at the end; the checks use EXPECT, so a
    // failure does not skip the restore.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    OpenDoubleSpinbox spinbox;
    spinbox.setRange(0, 100);
    spinbox.setDecimals(1);
    spinbox.setValue(2);
    QString comma = "1,5";
    int pos = 3;
    EXPECT_NE(spinbox.validate(comma, pos), QValidator::Acceptable);
    // Under the German default "1,5" still cannot be read and gives back the current value 2.
    EXPECT_DOUBLE_EQ(spinbox.valueFromText("1,5"), 2);
    EXPECT_DOUBLE_EQ(spinbox.valueFromText("1.5"), 1.5);
    EXPECT_EQ(spinbox.textFromValue(1.5), "1.5");
    QLocale::setDefault(previous);
}
