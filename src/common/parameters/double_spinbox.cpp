/*
 * A QDoubleSpinBox with its own validation, its own text parsing and an optional WRAP mode. In
 * WRAP mode, arrow and page keys and stepBy wrap values past either end back into the range
 * through WrapValue, and typed values wrap too; otherwise typed values are clamped. Mouse, key and
 * focus events are handled by the base class first, then emitted as signals.
 */
#include "common/parameters/double_spinbox.h"

#include "common/parameters/spinbox_line_edit.h"
#include "common/qt/qt_helpers.h"

#include <QDoubleValidator>
#include <QKeyEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Step counts for the keys that WRAP mode handles itself; 0 means the key is left to the base
// class.
int wrap_key_steps(int key)
{
    switch (key) {
    case Qt::Key_Up:
        return 1;
    case Qt::Key_Down:
        return -1;
    case Qt::Key_PageUp:
        return 10;
    case Qt::Key_PageDown:
        return -10;
    default:
        return 0;
    }
}

} // namespace

// Validation and reading share the C locale, the format textFromValue writes,
// so a text the validator accepts is read as the number it shows.
DoubleSpinbox::DoubleSpinbox(QWidget* parent, int mode)
    : QDoubleSpinBox(parent), mMode(mode),
      mValidator(new QDoubleValidator(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                                      decimals(), nullptr))
{
    mValidator->setLocale(QLocale::c());
    setLineEdit(new SpinboxLineEdit<DoubleSpinbox>(this));
    setContextMenuPolicy(Qt::PreventContextMenu);
    mValidator->setNotation(QDoubleValidator::StandardNotation);
}

DoubleSpinbox::~DoubleSpinbox()
{
    // The validator was created without a parent, so this class deletes it.
    delete mValidator;
}

void DoubleSpinbox::SetAlwaysEditable(bool on)
{
    if (auto* editor = dynamic_cast<SpinboxLineEdit<DoubleSpinbox>*>(lineEdit()))
        editor->SetAlwaysEditable(on);
}

bool DoubleSpinbox::IsSpecialValueShown() const
{
    return !specialValueText().isEmpty() && text() == specialValueText();
}

void DoubleSpinbox::EmitMousePressed()
{
    emit MousePressed();
}

// min + ((v - min) mod (max - min)) with a non-negative remainder.
double DoubleSpinbox::WrapValue(double v) const
{
    const double width = maximum() - minimum();
    // An empty range returns maximum, which also avoids fmod by zero.
    if (width == 0.0)
        return maximum();
    // Example: range 0 to 360 and v = -30 gives fmod = -30, which is raised to 330. v = 370 gives
    // 10.
    double offset = std::fmod(v - minimum(), width);
    if (offset < 0.0)
        offset += width;
    return minimum() + offset;
}

void DoubleSpinbox::mousePressEvent(QMouseEvent* event)
{
    QDoubleSpinBox::mousePressEvent(event);
    emit MousePress(event);
}

void DoubleSpinbox::mouseReleaseEvent(QMouseEvent* event)
{
    QDoubleSpinBox::mouseReleaseEvent(event);
    emit MouseRelease(event);
}

void DoubleSpinbox::mouseMoveEvent(QMouseEvent* event)
{
    QDoubleSpinBox::mouseMoveEvent(event);
    emit MouseMove(event);
}

void DoubleSpinbox::keyPressEvent(QKeyEvent* event)
{
    // The event is accepted and stepped here, so the base class does not step it a second time.
    const int steps = mMode == SpinboxMode::WRAP ? wrap_key_steps(event->key()) : 0;
    if (steps != 0) {
        event->accept();
        stepBy(steps);
    } else {
        QAbstractSpinBox::keyPressEvent(event);
    }
    // KeyPressed is emitted for every key, whether it was handled here or by the base class.
    emit KeyPressed(event->key());
}

void DoubleSpinbox::focusInEvent(QFocusEvent* event)
{
    QDoubleSpinBox::focusInEvent(event);
    emit FocusedIn();
}

void DoubleSpinbox::focusOutEvent(QFocusEvent* event)
{
    QDoubleSpinBox::focusOutEvent(event);
    emit FocusedOut();
}

QValidator::State DoubleSpinbox::validate(QString& input, int& pos) const
{
    strip_prefix_suffix(prefix(), suffix(), input, &pos);
    // Decimals can change after construction, so they are copied into the validator on each call.
    mValidator->setDecimals(decimals());
    const QValidator::State state = mValidator->validate(input, pos);
    // The validator sees only the bare number; the prefix and suffix are put back and the cursor
    // shifted past the prefix.
    input = prefix() + input + suffix();
    pos += prefix().length();
    return state;
}

void DoubleSpinbox::stepBy(int steps)
{
    emit StepBy(this, steps);
    // While the special text shows, the step is ignored, though StepBy has already been emitted.
    if (IsSpecialValueShown())
        return;
    if (mMode == SpinboxMode::WRAP) {
        const double candidate = value() + singleStep() * steps;
        // Only a step that leaves the range wraps; a candidate equal to maximum stays as is, and
        // in-range steps use the base stepping.
        if (candidate > maximum() || candidate < minimum()) {
            QDoubleSpinBox::setValue(WrapValue(candidate));
            return;
        }
    }
    QAbstractSpinBox::stepBy(steps);
}

// Commas are group separators; a text that is no number keeps the value.
double DoubleSpinbox::valueFromText(const QString& text) const
{
    QString number = text;
    strip_prefix_suffix(prefix(), suffix(), number, nullptr);
    bool isNumber = false;
    const double read = QLocale::c().toDouble(number, &isNumber);
    if (!isNumber)
        return value();
    if (mMode == SpinboxMode::WRAP)
        return WrapValue(read);
    // The bounds are ordered first, since std::clamp requires low <= high.
    return std::clamp(read, std::min(minimum(), maximum()), std::max(minimum(), maximum()));
}

QString DoubleSpinbox::textFromValue(double value) const
{
    // A value outside the range is not formatted; the current edit text, without prefix and
    // suffix, is returned instead.
    if (minimum() <= value && value <= maximum())
        return QString::number(value, 'f', decimals());
    QString current = lineEdit()->text();
    strip_prefix_suffix(prefix(), suffix(), current, nullptr);
    return current;
}
