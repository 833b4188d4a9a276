/*
 * Pairs a QSlider with a Spinbox or DoubleSpinbox. An integer pair shares one range and forwards
 * values directly. A DoubleSpinbox pair maps through a NotchScale, so the slider moves over
 * notches, and each side ignores a change that does not move it by a whole notch. The
 * LambdaConnectorHelper classes route an old-style SIGNAL() string to a std::function. The
 * coupling connectors carry one object name, so a later set-up can find and delete them before
 * coupling again.
 */
#include "common/parameters/slider_spinbox.h"

#include "common/parameters/double_spinbox.h"
#include "common/parameters/spinbox.h"

#include <QPointer>
#include <QSlider>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace {

// A tolerance in step units for values that should sit on a step but miss it
// by float rounding.
const double step_tolerance = 1e-3;

QObject* parent_in_this_thread(QObject* sender)
{
    // Qt requires a parent in the same thread, so a connector made from another thread gets no
    // parent.
    return sender->thread() == QThread::currentThread() ? sender : nullptr;
}

// Names the connectors that couple a slider and a spin box.
const char* const coupling_name = "slider_spinbox_coupling";

// A second set-up replaces the first: connectors left from it would answer
// every change with their own scale, and two scales never agree.
void remove_couplings(QObject* widget)
{
    // Only direct children are searched. Deleting a QObject breaks its connections, which ends the
    // old coupling.
    for (QObject* connector : widget->findChildren<QObject*>(coupling_name, Qt::FindDirectChildrenOnly))
        delete connector;
}

} // namespace

LambdaConnectorHelper::LambdaConnectorHelper(QObject* sender, const char* signal,
                                             std::function<void()> function)
    : QObject(parent_in_this_thread(sender)), mSignal(QString::fromLatin1(signal)),
      mFunction(std::move(function))
{
    // mConnected is false when the signal string names no signal of the sender.
    mConnected = static_cast<bool>(connect(sender, signal, this, SLOT(trigger())));
}

void LambdaConnectorHelper::trigger()
{
    mFunction();
}

LambdaConnectorHelperInt::LambdaConnectorHelperInt(QObject* sender, const char* signal,
                                                   std::function<void(int)> function)
    : QObject(parent_in_this_thread(sender)), mSignal(QString::fromLatin1(signal)),
      mFunction(std::move(function))
{
    mConnected = static_cast<bool>(connect(sender, signal, this, SLOT(trigger(int))));
}

void LambdaConnectorHelperInt::trigger(int i)
{
    mFunction(i);
}

LambdaConnectorHelperDouble::LambdaConnectorHelperDouble(QObject* sender, const char* signal,
                                                         std::function<void(double)> function)
    : QObject(parent_in_this_thread(sender)), mSignal(QString::fromLatin1(signal)),
      mFunction(std::move(function))
{
    mConnected = static_cast<bool>(connect(sender, signal, this, SLOT(trigger(double))));
}

void LambdaConnectorHelperDouble::trigger(double d)
{
    mFunction(d);
}

LambdaConnectorHelperBool::LambdaConnectorHelperBool(QObject* sender, const char* signal,
                                                     std::function<void(bool)> function)
    : QObject(parent_in_this_thread(sender)), mSignal(QString::fromLatin1(signal)),
      mFunction(std::move(function))
{
    mConnected = static_cast<bool>(connect(sender, signal, this, SLOT(trigger(bool))));
}

void LambdaConnectorHelperBool::trigger(bool b)
{
    mFunction(b);
}

NotchScale::NotchScale(float min, float max, float step) : mMin(min), mMax(max)
{
    const float notches = std::abs(max - min) / step;
    // A non-finite quotient, from a zero step, gives an empty scale. The tolerance stops a
    // quotient that rounding leaves just under a whole number, such as 99.9995, from truncating to
    // 99.
    mCount = std::isfinite(notches) ? static_cast<int>(notches + step_tolerance) : 0;
}

int NotchScale::PositionOf(double value) const
{
    if (mCount <= 0 || mMax == mMin)
        return 0;
    // A reversed range also works, because the ratio's sign flips with it: min 1, max 0, value
    // 0.25 gives 0.75 N.
    const float position = (static_cast<float>(value) - mMin) / (mMax - mMin) * mCount;
    // Negative and NaN positions both fail this test and give 0.
    if (!(position > 0.0f))
        return 0;
    return std::min(mCount, static_cast<int>(position + step_tolerance));
}

float NotchScale::ValueAt(int position) const
{
    if (mCount <= 0)
        return mMin;
    const float value = mMin + (static_cast<float>(position) / mCount) * (mMax - mMin);
    // The bounds are ordered, since std::clamp needs lo <= hi and a reversed range has min > max.
    return std::clamp(value, std::min(mMin, mMax), std::max(mMin, mMax));
}

bool at_least_one_step_apart(double a, double b, double step)
{
    // With a step of 0.1, the threshold is 0.0999, so two neighbouring steps that rounding leaves
    // 0.09999 apart still count as a step apart.
    return std::abs(a - b) >= std::abs(step) * (1.0 - step_tolerance);
}

void setup_slider(QSlider* slider, int min, int max, int value)
{
    slider->setMinimum(min);
    slider->setMaximum(max);
    slider->setValue(value);
}

// decimals = ceil(log10(1 / step)): 0.1 and 0.5 give 1, 0.01 gives 3 (the float
// 0.01 lies just below 0.01), 0.0001 gives 5, a step of 1 or more gives 0.
void setup_spinbox(QAbstractSpinBox* spinbox, float min, float max, float value, float step)
{
    // Blocked so that set-up emits no valueChanged to couplings or parameter bindings.
    spinbox->blockSignals(true);
    if (auto* integer = qobject_cast<Spinbox*>(spinbox)) {
        integer->setMinimum(static_cast<int>(min));
        integer->setMaximum(static_cast<int>(max));
        const int v = static_cast<int>(value);
        // Writes only on a change, after truncating the value to int.
        if (v != integer->value())
            integer->setValue(v);
    } else if (auto* floating = qobject_cast<DoubleSpinbox*>(spinbox)) {
        floating->setMinimum(min);
        floating->setMaximum(max);
        floating->setDecimals(std::max(0, static_cast<int>(std::ceil(std::log10(1.0 / step)))));
        // The single step is a hundredth of the range, whatever the step: a range of 0..5 steps by
        // 0.05.
        floating->setSingleStep(std::abs(static_cast<double>(max) - min) / 100.0);
        // Snapped to the nearest multiple of step: 0.37 with step 0.1 gives about 0.4.
        const double snapped = std::round(static_cast<double>(value) / step) * step;
        // A shown 0.45 against a snapped 0.4 with step 0.1 differs by 0.05, under 0.0999, so the
        // spin box keeps 0.45.
        if (at_least_one_step_apart(snapped, floating->value(), step))
            floating->setValue(snapped);
    }
    spinbox->blockSignals(false);
}

void setup_slider_spinbox(QSlider* slider, QAbstractSpinBox* spinbox, float min, float max, float value,
                          float step)
{
    // Without a slider, only the spin box is set up, and nothing is coupled.
    if (!slider) {
        if (spinbox)
            setup_spinbox(spinbox, min, max, value, step);
        return;
    }
    auto* floating = qobject_cast<DoubleSpinbox*>(spinbox);
    auto* integer = qobject_cast<Spinbox*>(spinbox);
    const NotchScale scale(min, max, step);
    // Only a DoubleSpinbox gets notches. Otherwise, including with no spin box, the slider spans
    // the truncated min..max directly.
    if (floating)
        setup_slider(slider, 0, scale.Count(), scale.PositionOf(value));
    else
        setup_slider(slider, static_cast<int>(min), static_cast<int>(max), static_cast<int>(value));
    if (!spinbox)
        return;
    setup_spinbox(spinbox, min, max, value, step);

    // Direct connections left between the pair from an earlier set-up are removed, in both
    // directions, before coupling again.
    QObject::disconnect(slider, nullptr, spinbox, nullptr);
    QObject::disconnect(spinbox, nullptr, slider, nullptr);
    remove_couplings(slider);
    remove_couplings(spinbox);
    if (floating) {
        // The exchange ends because each side ignores a change that does not
        // move it by a whole notch. Either widget may go first.
        const QPointer<DoubleSpinbox> target(floating);
        const QPointer<QSlider> notches(slider);
        auto* fromSlider =
            new LambdaConnectorHelperInt(slider, SIGNAL(valueChanged(int)), [target, scale](int position) {
                // Slider to notch 29 sets the spin box to ValueAt(29). The spin box's echo then
                // sets the slider to that same notch, and QSlider emits nothing for an unchanged
                // value, so the exchange ends.
                if (target && scale.PositionOf(target->value()) != position)
                    target->setValue(scale.ValueAt(position));
            });
        auto* fromSpinbox = new LambdaConnectorHelperDouble(spinbox, SIGNAL(valueChanged(double)),
                                                            [notches, scale](double v) {
                                                                if (notches)
                                                                    notches->setValue(scale.PositionOf(v));
                                                            });
        fromSlider->setObjectName(coupling_name);
        fromSpinbox->setObjectName(coupling_name);
    } else if (integer) {
        // The check also skips the style-sheet rebuild that Spinbox::setValue does even for an
        // unchanged value.
        QObject::connect(slider, &QSlider::valueChanged, integer, [integer](int v) {
            if (v != integer->value())
                integer->setValue(v);
        });
        // The slider ignores its own current value, so the echo back from here stops.
        QObject::connect(spinbox, SIGNAL(valueChanged(int)), slider, SLOT(setValue(int)));
    }
}
