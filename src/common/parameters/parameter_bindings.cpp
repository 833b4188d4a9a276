/*
 * Ties numeric parameters to spin boxes and sliders, and pushes bool, colour and numeric values
 * into any widgets a ParametersPtrMap holds for a parameter. Each setup function unbinds the
 * widgets, rejects non-numeric parameters, sets the parameter's input range, configures the
 * widgets and then records them in the map. A connected spin box writes the parameter on
 * valueChanged, and a typed callback on the main thread writes the parameter's value back into the
 * spin box. The map's flags keep this from looping: the spin box's handler returns while the
 * callback is updating it, and the parameter's callback for that spin box is blocked while the
 * spin box is writing the parameter.
 */
#include "common/parameters/parameter_bindings.h"

#include "common/parameters/color_button.h"
#include "common/parameters/double_spinbox.h"
#include "common/parameters/parameter.h"
#include "common/parameters/parameters_ptr_map.h"
#include "common/parameters/slider_spinbox.h"
#include "common/parameters/spinbox.h"
#include "common/qt/qt_helpers.h"
#include "common/qt/scope_guard.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPointer>
#include <QSlider>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

using CallbackHandle = std::unique_ptr<CallbackConnectionInterface>;

[[noreturn]] void throw_not_numeric(const char* function)
{
    throw std::runtime_error(std::string(function) + "(): Invalid parameter type! Numeric type expected!");
}

float step_of(Parameter* param)
{
    // The static casts are used only after the tag check; a non-numeric parameter gets a step of
    // 1.
    if (param->mType == ParameterType::FLOAT)
        return static_cast<ParameterFloat*>(param)->mRangeMap->mStep;
    if (param->mType == ParameterType::INT)
        return static_cast<ParameterInt*>(param)->mRangeMap->mStep;
    return 1.0f;
}

// Halves away from zero.
int rounded(float value)
{
    // For example, 2.5 gives 3 and -2.5 gives -3.
    return static_cast<int>(std::round(value));
}

// What a parameter-to-widget function writes to. Such a function may run
// posted, after its binding was undone or its widgets or map destroyed: then
// it does nothing.
struct BoundSpinbox
{
    // qobject_cast yields null for any other class, so at most one of mDouble and mInteger is set.
    // The map must be valid here because Lifetime is called at once.
    BoundSpinbox(QAbstractSpinBox* spinbox, Parameter* param, ParametersPtrMap* map)
        : mSpinbox(spinbox), mDouble(qobject_cast<DoubleSpinbox*>(spinbox)),
          mInteger(qobject_cast<Spinbox*>(spinbox)), mParameter(param), mMap(map),
          mMapLifetime(map->Lifetime())
    {}

    bool IsLive() const
    {
        // The QPointer turns null when the spin box is destroyed, and the weak pointer expires
        // when the map goes away. The lookup catches a spin box that was unbound or rebound to
        // another parameter. Short-circuiting keeps mMap from being used once its lifetime has
        // expired.
        return mSpinbox && !mMapLifetime.expired() && mMap->GetParameter(mSpinbox) == mParameter;
    }

    // Runs the write with the updating flag set, so the widget's echo is ignored.
    template <typename Write> void Update(Write&& write) const
    {
        if (!IsLive())
            return;
        // The raw copy lets the guard clear the flag for the same widget even if the QPointer
        // turns null during the write.
        QAbstractSpinBox* spinbox = mSpinbox;
        mMap->SetUpdating(spinbox, true);
        // The guard clears the flag even if the write throws, and checks the lifetime again in
        // case the write destroyed the map.
        const ScopeGuard done([this, spinbox] {
            if (!mMapLifetime.expired())
                mMap->SetUpdating(spinbox, false);
        });
        write();
    }

    QPointer<QAbstractSpinBox> mSpinbox;
    DoubleSpinbox* mDouble;
    Spinbox* mInteger;
    Parameter* mParameter;
    ParametersPtrMap* mMap;
    std::weak_ptr<void> mMapLifetime;
};

// The integer value into either spin box class.
void show_integer(const BoundSpinbox& target, int value)
{
    if (target.mDouble) {
        // Compares against the box value truncated toward zero, so a box showing 3.7 is left alone
        // for the value 3.
        if (value != std::trunc(target.mDouble->value()))
            target.mDouble->QDoubleSpinBox::setValue(value);
    } else if (target.mInteger && value != target.mInteger->value()) {
        target.mInteger->setValue(value);
    }
}

// A float value into a DoubleSpinbox when it moved by a step, or rounded into a Spinbox.
void show_float(const BoundSpinbox& target, float value, float step)
{
    if (target.mDouble) {
        if (at_least_one_step_apart(value, target.mDouble->value(), step))
            target.mDouble->QDoubleSpinBox::setValue(value);
    } else if (target.mInteger) {
        // A float shown in an integer box rounds half away from zero, so 2.5 shows as 3.
        const int whole = rounded(value);
        if (whole != target.mInteger->value())
            target.mInteger->setValue(whole);
    }
}

// Connects the spin box's valueChanged to the function, with the spin box as
// context; a spin box of another class gets no connection.
template <typename Function>
QMetaObject::Connection connect_spinbox(QAbstractSpinBox* spinbox, const Function& function)
{
    // A direct connection runs the handler at once in the emitting thread. With the spin box as
    // context, Qt drops the connection when the spin box is destroyed.
    if (auto* floating = qobject_cast<DoubleSpinbox*>(spinbox))
        return QObject::connect(
            floating, QOverload<double>::of(&QDoubleSpinBox::valueChanged), floating,
            [function](double x) { function(x); }, Qt::DirectConnection);
    if (auto* integer = qobject_cast<Spinbox*>(spinbox))
        return QObject::connect(
            integer, QOverload<int>::of(&QSpinBox::valueChanged), integer, [function](int x) { function(x); },
            Qt::DirectConnection);
    // An empty connection is still returned so that callers can store it in the map.
    return {};
}

// Integer parameters take the value truncated toward zero.
void write_parameter(Parameter* param, double x)
{
    // Truncation toward zero turns 2.9 into 2 and -2.9 into -2. Any tag other than INT is treated
    // as FLOAT, so callers must check is_numeric first.
    if (param->mType == ParameterType::INT)
        static_cast<ParameterInt*>(param)->SetValue(static_cast<int>(x));
    else
        static_cast<ParameterFloat*>(param)->SetValue(static_cast<float>(x));
}

// The widget writes the parameter, silencing its own callback, unless the
// change came from the parameter.
QMetaObject::Connection connect_full(QAbstractSpinBox* spinbox, Parameter* param, ParametersPtrMap* map)
{
    return connect_spinbox(spinbox, [spinbox, param, map](double x) {
        // The flag is set while a parameter callback writes this spin box, so the valueChanged
        // that write causes is not sent back to the parameter.
        if (map->IsUpdating(spinbox))
            return;
        // Blocked, the parameter's callback for this spin box does not write the value back into
        // the box the user is editing; the guard unblocks it even if the write throws.
        map->BlockCallback(spinbox);
        const ScopeGuard unblock([map, spinbox] { map->UnblockCallback(spinbox); });
        write_parameter(param, x);
    });
}

QThread* main_thread()
{
    // Requires a QCoreApplication; the typed callbacks run on, or are posted to, this thread.
    return QCoreApplication::instance()->thread();
}

CallbackHandle add_single_callback(QAbstractSpinBox* spinbox, Parameter* param, ParametersPtrMap* map)
{
    // Each lambda holds its own copy of the target, so it checks the QPointer and the map's
    // lifetime every time it runs.
    const BoundSpinbox target(spinbox, param, map);
    if (param->mType == ParameterType::INT)
        return static_cast<ParameterInt*>(param)->AddCallback(
            main_thread(),
            [target](ParameterInt* p) { target.Update([&] { show_integer(target, p->GetValue()); }); }, true);
    return static_cast<ParameterFloat*>(param)->AddCallback(
        main_thread(),
        [target](ParameterFloat* p) {
            target.Update([&] { show_float(target, p->GetValue(), p->mRangeMap->mStep); });
        },
        true);
}

CallbackHandle add_pair_callback(QSlider* slider, QAbstractSpinBox* spinbox, Parameter* param, float min,
                                 float max, ParametersPtrMap* map)
{
    const BoundSpinbox target(spinbox, param, map);
    if (param->mType == ParameterType::INT)
        return static_cast<ParameterInt*>(param)->AddCallback(
            main_thread(),
            [target](ParameterInt* p) { target.Update([&] { show_integer(target, p->GetValue()); }); }, true);
    // A guarded pointer lets the callback skip the slider once it is destroyed.
    const QPointer<QSlider> notches(slider);
    return static_cast<ParameterFloat*>(param)->AddCallback(
        main_thread(),
        [target, notches, min, max](ParameterFloat* p) {
            target.Update([&] {
                const float value = p->GetValue();
                const float step = p->mRangeMap->mStep;
                if (target.mDouble) {
                    // min and max are captured when the callback is registered, so a later
                    // SetInputRange does not change how positions are computed. With an integer
                    // box, the slider takes the rounded value, so 4.6 sets it to 5.
                    if (notches)
                        notches->setValue(NotchScale(min, max, step).PositionOf(value));
                    show_float(target, value, step);
                } else if (target.mInteger) {
                    if (notches)
                        notches->setValue(rounded(value));
                    show_float(target, value, step);
                }
            });
        },
        true);
}

void set_numeric_input_range(Parameter* param, float min, float max)
{
    // Int bounds are truncated, so min 0.9 becomes 0.
    if (param->mType == ParameterType::INT)
        static_cast<ParameterInt*>(param)->SetInputRange(static_cast<int>(min), static_cast<int>(max));
    else
        static_cast<ParameterFloat*>(param)->SetInputRange(min, max);
}

float numeric_value(Parameter* param)
{
    if (param->mType == ParameterType::INT)
        return static_cast<float>(static_cast<ParameterInt*>(param)->GetValue());
    return static_cast<ParameterFloat*>(param)->GetValue();
}

bool is_numeric(Parameter* param)
{
    return param->mType == ParameterType::INT || param->mType == ParameterType::FLOAT;
}

} // namespace

void setup_spinbox_param(QAbstractSpinBox* spinbox, Parameter* param, float min, float max, float step,
                         ParametersPtrMap* map, bool connect)
{
    // Unbinding comes before the type check, so the widget is left unbound even when the function
    // throws.
    map->Unbind(spinbox);
    if (!is_numeric(param))
        throw_not_numeric("setup_spinbox_param");

    set_numeric_input_range(param, min, max);
    // Only float parameters take the new step; an integer parameter keeps its map's step while the
    // widget steps by 1.
    if (param->mType == ParameterType::FLOAT)
        static_cast<ParameterFloat*>(param)->mRangeMap->mStep = step;
    const bool integer = param->mType == ParameterType::INT;
    // The widget gets its range and value before any connection exists, so this setup does not
    // write back into the parameter.
    setup_spinbox(spinbox, min, max, numeric_value(param), integer ? 1.0f : step);

    if (!connect) {
        // The widget is recorded without a connection or callback, so only
        // update_widgets_from_param refreshes it.
        map->Bind(spinbox, param, {}, nullptr);
        return;
    }
    // The connection exists before the callback runs (callNow), and the callback's updating flag
    // makes that connection ignore the echo.
    const QMetaObject::Connection connection = connect_full(spinbox, param, map);
    CallbackHandle callback = add_single_callback(spinbox, param, map);
    map->Bind(spinbox, param, connection, std::move(callback));
}

void setup_slider_spinbox_param(QSlider* slider, QAbstractSpinBox* spinbox, Parameter* param, float min,
                                float max, ParametersPtrMap* map)
{
    map->Unbind(slider);
    map->Unbind(spinbox);
    if (!is_numeric(param))
        throw_not_numeric("setup_slider_spinbox_param");

    set_numeric_input_range(param, min, max);
    // The float step is read from the map and left unchanged, unlike the single spin box setup.
    const float step = param->mType == ParameterType::INT ? 1.0f : step_of(param);
    setup_slider_spinbox(slider, spinbox, min, max, numeric_value(param), step);

    const QMetaObject::Connection connection = connect_full(spinbox, param, map);
    CallbackHandle callback = add_pair_callback(slider, spinbox, param, min, max, map);
    // The slider is recorded with no connection or callback of its own.
    map->Bind(slider, param, {}, nullptr);
    map->Bind(spinbox, param, connection, std::move(callback));
}

void setup_slider_spinbox_param(QSlider* slider, QAbstractSpinBox* spinbox, Parameter* param,
                                ParametersPtrMap* map)
{
    map->Unbind(slider);
    map->Unbind(spinbox);
    if (!is_numeric(param))
        throw_not_numeric("setup_slider_spinbox_param");

    // This overload takes its range from the parameter's map and leaves that map unchanged.
    const RangeMap& range = param->mType == ParameterType::INT
                                ? *static_cast<ParameterInt*>(param)->mRangeMap
                                : *static_cast<ParameterFloat*>(param)->mRangeMap;
    const float step = param->mType == ParameterType::INT ? 1.0f : range.mStep;
    // This handler has no updating check and no blocking, and no typed callback is added, so
    // parameter changes reach these widgets only through update_widgets_from_param.
    const QMetaObject::Connection connection =
        connect_spinbox(spinbox, [param](double x) { write_parameter(param, x); });
    if (spinbox)
        map->Rebind(spinbox, param, connection, nullptr);
    if (slider)
        map->Rebind(slider, param, {}, nullptr);
    // Runs after the connection exists, so any valueChanged that the setup causes is written to
    // the parameter.
    setup_slider_spinbox(slider, spinbox, range.mInMin, range.mInMax, numeric_value(param), step);
}

void update_widgets_from_param(Parameter* param, ParametersPtrMap* map)
{
    // Off the main thread the call does nothing, because the widgets are touched only from the
    // main thread here.
    if (!is_main_thread())
        return;
    float whole = 0.0f;   // the value rounded to a whole number
    float precise = 0.0f; // the unrounded value of a float parameter
    switch (param->mType) {
    case ParameterType::INT:
        whole = precise = numeric_value(param);
        break;
    case ParameterType::FLOAT:
        precise = numeric_value(param);
        // For example, 2.5 gives a whole value of 3.
        whole = std::round(precise);
        break;
    case ParameterType::BOOL:
        whole = static_cast<ParameterBool*>(param)->mValue ? 1.0f : 0.0f;
        break;
    case ParameterType::COLOR:
        // The colour is read from the parameter inside the loop.
        break;
    default:
        // ENUM, STRING and coordinate parameters throw here.
        throw std::runtime_error("ParametersPtrMap: Invalid parameter type! Number type expected!");
    }

    // Widgets of other classes are skipped.
    for (QObject* widget : map->GetWidgets(param)) {
        if (param->mType == ParameterType::BOOL) {
            if (auto* box = qobject_cast<QCheckBox*>(widget))
                box->setChecked(whole != 0.0f);
            else if (auto* button = qobject_cast<QPushButton*>(widget))
                button->setChecked(whole != 0.0f);
        } else if (param->mType == ParameterType::COLOR) {
            if (auto* button = qobject_cast<ColorButton*>(widget)) {
                const StraightColorA& c = static_cast<ParameterColor*>(param)->mValue;
                QColor color;
                color.setRgb(c.r, c.g, c.b, c.a);
                button->SetColor(color);
            }
        } else if (auto* slider = qobject_cast<QSlider*>(widget)) {
            const float step = step_of(param);
            // A float with a step below 1 places the slider through NotchScale over the current
            // input range; any other slider takes the whole number.
            if (param->mType == ParameterType::FLOAT && step < 1.0f) {
                const RangeMap& range = *static_cast<ParameterFloat*>(param)->mRangeMap;
                slider->setValue(NotchScale(range.mInMin, range.mInMax, step).PositionOf(precise));
            } else {
                slider->setValue(static_cast<int>(whole));
            }
        } else if (auto* floating = qobject_cast<DoubleSpinbox*>(widget)) {
            // A double spin box gets the unrounded value for a float parameter.
            const float value = param->mType == ParameterType::FLOAT ? precise : whole;
            if (at_least_one_step_apart(value, floating->value(), step_of(param)))
                floating->QDoubleSpinBox::setValue(value);
        } else if (auto* integer = qobject_cast<Spinbox*>(widget)) {
            const int value = rounded(whole);
            if (value != integer->value())
                integer->setValue(value);
        }
    }
}
