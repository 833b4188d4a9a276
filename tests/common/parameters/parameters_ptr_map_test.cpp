/*
 * Tests ParametersPtrMap, which records the widgets bound to each parameter together with each
 * binding's Qt connection and parameter callback handle. The fixture's bind() creates both
 * directions with counters, so a test can see whether unbinding, rebinding, clearing or destroying
 * the map really cuts them. Further tests cover listing order, per-binding flags, blocking of a
 * single widget's callback, and SetValue with its type checks.
 */
#include "common/parameters/parameters_ptr_map.h"

#include "common/parameters/parameter.h"

#include <QSlider>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Two integer parameters and two spin boxes. A binding made by bind() has both
// directions live and counts what crosses each of them.
class PtrMap : public ::testing::Test
{
protected:
    // Hands the map the valueChanged connection and the callback handle, which the map disconnects
    // when the binding ends; with withCallback false, only the widget-to-parameter direction
    // exists.
    void bind(QSpinBox& widget, ParameterInt& parameter, bool withCallback = true)
    {
        const auto connection =
            QObject::connect(&widget, QOverload<int>::of(&QSpinBox::valueChanged), [this, &parameter](int v) {
                ++widgetToParameter[&parameter];
                parameter.SetValue(v);
            });
        std::unique_ptr<CallbackConnectionInterface> callback;
        if (withCallback)
            callback = parameter.AddCallback(
                any_thread(), [this, &widget](ParameterInt*) { ++parameterToWidget[&widget]; }, false);
        map.Bind(&widget, &parameter, connection, std::move(callback));
    }

    RangeMap range{0, 100, 0, 100, 1};
    int first = 0, second = 0;
    ParameterInt a{1, "a", first, range};
    ParameterInt b{2, "b", second, range};
    QSpinBox spinbox;
    QSpinBox other;
    // Declared after the parameters and widgets, so it is destroyed first and removes its
    // callbacks while the parameters still exist.
    ParametersPtrMap map;
    std::map<Parameter*, int> widgetToParameter;
    std::map<QObject*, int> parameterToWidget;
};

} // namespace

TEST_F(PtrMap, WidgetsAreListedMostRecentlyBoundFirst)
{
    QSlider slider;
    QSlider third;
    // Bindings with neither a connection nor a callback are enough for the lookups.
    map.Bind(&slider, &a, {}, nullptr);
    map.Bind(&spinbox, &a, {}, nullptr);
    map.Bind(&third, &a, {}, nullptr);
    EXPECT_EQ(map.GetWidgets(&a), (std::vector<QObject*>{&third, &spinbox, &slider}));
    EXPECT_TRUE(map.GetWidgets(&b).empty());
    EXPECT_EQ(map.GetParameter(&slider), &a);
}

TEST_F(PtrMap, UnbindingOneWidgetKeepsTheOtherWorking)
{
    bind(spinbox, a);
    bind(other, a);
    map.Unbind(&spinbox);
    EXPECT_EQ(map.GetWidgets(&a), std::vector<QObject*>{&other});
    EXPECT_FALSE(map.Contains(&spinbox));

    spinbox.setValue(5);
    EXPECT_EQ(widgetToParameter[&a], 0) << "the unbound widget no longer writes the parameter";
    other.setValue(6);
    EXPECT_EQ(widgetToParameter[&a], 1);
    EXPECT_EQ(a.GetValue(), 6);
    EXPECT_EQ(parameterToWidget[&spinbox], 0) << "nor hears from it";
    EXPECT_EQ(parameterToWidget[&other], 1);
}

TEST_F(PtrMap, UnboundWidgetAnswersFalseAndChangesNothing)
{
    // Every call on a widget that was never bound is a no-op; the queries answer false or null.
    map.Unbind(&spinbox);
    map.BlockCallback(&spinbox);
    map.UnblockCallback(&spinbox);
    map.SetUpdating(&spinbox, true);
    map.SetFlag(&spinbox, true);
    EXPECT_FALSE(map.IsUpdating(&spinbox));
    EXPECT_FALSE(map.GetFlag(&spinbox));
    EXPECT_FALSE(map.Contains(&spinbox));
    EXPECT_EQ(map.GetParameter(&spinbox), nullptr);
}

TEST_F(PtrMap, FlagsBelongToTheirBinding)
{
    bind(spinbox, a);
    map.SetUpdating(&spinbox, true);
    map.SetFlag(&spinbox, true);
    EXPECT_TRUE(map.IsUpdating(&spinbox));
    EXPECT_TRUE(map.GetFlag(&spinbox));
    // Binding the same widget to b replaces its binding, and the new binding starts with cleared
    // flags.
    bind(spinbox, b);
    EXPECT_FALSE(map.IsUpdating(&spinbox)) << "a new binding starts with cleared flags";
    EXPECT_FALSE(map.GetFlag(&spinbox));
}

TEST_F(PtrMap, BlockedCallbackSkipsOnlyThatWidget)
{
    bind(spinbox, a);
    bind(other, a);
    // Blocking is per widget: other's callback on the same parameter still runs.
    map.BlockCallback(&spinbox);
    a.SetValue(3);
    EXPECT_EQ(parameterToWidget[&spinbox], 0);
    EXPECT_EQ(parameterToWidget[&other], 1);
    map.UnblockCallback(&spinbox);
    a.SetValue(4);
    EXPECT_EQ(parameterToWidget[&spinbox], 1);

    QSlider slider;
    map.Bind(&slider, &a, {}, nullptr);
    map.BlockCallback(&slider); // no callback connection: nothing to block
    map.UnblockCallback(&slider);
    EXPECT_TRUE(map.Contains(&slider));
}

// Both Rebind and Bind of a bound widget end the old binding first.
TEST_F(PtrMap, BindingABoundWidgetAgainReleasesItsOldConnections)
{
    for (const bool rebind : {false, true}) {
        SCOPED_TRACE(rebind ? "Rebind" : "Bind");
        // Clear and the counter resets make each round start from nothing.
        map.Clear();
        widgetToParameter.clear();
        parameterToWidget.clear();
        bind(spinbox, a);
        auto connection =
            QObject::connect(&spinbox, QOverload<int>::of(&QSpinBox::valueChanged), [this](int v) {
                ++widgetToParameter[&b];
                b.SetValue(v);
            });
        auto callback = b.AddCallback(
            any_thread(), [this](ParameterInt*) { ++parameterToWidget[&spinbox]; }, false);
        if (rebind)
            map.Rebind(&spinbox, &b, connection, std::move(callback));
        else
            map.Bind(&spinbox, &b, connection, std::move(callback));

        EXPECT_TRUE(map.GetWidgets(&a).empty());
        EXPECT_EQ(map.GetWidgets(&b), std::vector<QObject*>{&spinbox});
        EXPECT_EQ(map.GetParameter(&spinbox), &b);

        // Moving the spin box must reach only b. Changing a must reach no callback, and a's typed
        // list must be empty, which shows the old callback was removed, not merely skipped.
        spinbox.setValue(spinbox.value() + 1);
        EXPECT_EQ(widgetToParameter[&a], 0) << "the old widget connection is gone";
        EXPECT_EQ(widgetToParameter[&b], 1);
        const int heard = parameterToWidget[&spinbox];
        a.SetValue(a.GetValue() + 1);
        EXPECT_EQ(parameterToWidget[&spinbox], heard) << "the old parameter callback is gone";
        EXPECT_EQ(a.mTypedCallbacks.Size(), 0u);
    }
}

TEST_F(PtrMap, ClearEndsEveryBindingInBothDirections)
{
    bind(spinbox, a);
    bind(other, b);
    map.Clear();
    EXPECT_TRUE(map.GetWidgets(&a).empty());
    EXPECT_TRUE(map.GetWidgets(&b).empty());
    EXPECT_FALSE(map.Contains(&spinbox));

    spinbox.setValue(10);
    other.setValue(11);
    a.SetValue(20);
    b.SetValue(21);
    EXPECT_TRUE(widgetToParameter.empty());
    EXPECT_TRUE(parameterToWidget.empty());
}

TEST_F(PtrMap, DestroyingTheMapEndsItsBindings)
{
    {
        ParametersPtrMap scoped;
        auto callback = a.AddCallback(
            any_thread(), [](ParameterInt*) {}, false);
        // Only the callback is handed over; destroying the map must remove it from a's typed list.
        scoped.Bind(&spinbox, &a, {}, std::move(callback));
    }
    EXPECT_EQ(a.mTypedCallbacks.Size(), 0u);
}

TEST_F(PtrMap, SetValueWritesTheBoundParameterAndNotifiesEveryCallback)
{
    bind(spinbox, a);
    // The widget's own callback runs as well, so map.SetValue bypasses no notification.
    map.SetValue(&spinbox, 8);
    EXPECT_EQ(a.GetValue(), 8);
    EXPECT_EQ(parameterToWidget[&spinbox], 1) << "the widget's own callback runs too";

    bool flag = false;
    ParameterBool toggle(3, "t", flag);
    QObject box;
    int heard = 0;
    // Any QObject can serve as the widget; the map never needs a real control.
    map.Bind(&box, &toggle, {},
             toggle.AddCallback(
                 any_thread(), [&](ParameterBool*) { ++heard; }, false));
    map.SetValue(&box, true);
    EXPECT_TRUE(toggle.mValue);
    EXPECT_EQ(heard, 1);

    float level = 0;
    ParameterFloat floating(4, "f", level, range);
    map.Bind(&other, &floating, {}, nullptr);
    // range is the identity 0..100 map, so 2.5 is stored unchanged.
    map.SetValue(&other, 2.5f);
    EXPECT_FLOAT_EQ(floating.mValue, 2.5f);
}

TEST_F(PtrMap, SetValueOfAnUnboundWidgetOrTheWrongTypeIsReported)
{
    // SetValue throws for a widget with no binding, and for a value whose type differs from the
    // bound parameter's, here a float or a bool for an int parameter.
    EXPECT_THROW(map.SetValue(&spinbox, 1), std::runtime_error);
    bind(spinbox, a);
    EXPECT_THROW(map.SetValue(&spinbox, 1.5f), std::runtime_error);
    EXPECT_THROW(map.SetValue(&spinbox, true), std::runtime_error);
}
