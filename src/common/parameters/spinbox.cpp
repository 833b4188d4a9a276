/*
 * A QSpinBox with a gradient value bar drawn through its style sheet and rebuilt on every value
 * change. It has a WRAP mode in which keys and steps past either end wrap around, and C-locale
 * parsing through its own QIntValidator. Signals re-emit mouse, key, focus and step events for an
 * owning editor.
 */
#include "common/parameters/spinbox.h"

#include "common/parameters/spinbox_line_edit.h"
#include "common/qt/qt_helpers.h"

#include <QIntValidator>
#include <QKeyEvent>
#include <QStyle>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// %1 is where the fill ends, %2 where the background begins, and %3 the fill colour, with one
// gradient for each widget state.
const char* const value_bar_style =
    "Spinbox { background-color: QLinearGradient(x1:0,y1:0, x2:1,y2:0, stop: 0 %3, stop: %1 %3, stop: %2 "
    "#252525, stop: 1 #252525); }"
    "Spinbox:disabled { background-color: QLinearGradient(x1:0,y1:0, x2:1,y2:0, stop: 0 %3, stop: %1 %3, "
    "stop: %2 #303030, stop: 1 #303030); }"
    "Spinbox:hover { background-color: QLinearGradient(x1:0,y1:0, x2:1,y2:0, stop: 0 %3, stop: %1 %3, stop: "
    "%2 #363636, stop: 1 #363636); }"
    "Spinbox:focus { background-color: QLinearGradient(x1:0,y1:0, x2:1,y2:0, stop: 0 %3, stop: %1 %3, stop: "
    "%2 #464646, stop: 1 #464646); }";
const char* const value_bar_colour = "#2b77b0";

// The value bar's edge is this wide on either side of the value's place.
const double value_bar_edge = 0.001;

// Keys that step a WRAP spin box, and by how many steps.
int wrap_key_steps(int key)
{
    // Steps from these keys go through stepBy, which wraps; every other key keeps the base
    // handling.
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

// min + ((v - min) mod (max - min)) with a non-negative remainder, in 64 bits
// so that neither the width nor v may overflow.
int wrap_into_range(std::int64_t v, int min, int max)
{
    // With min 0 and max 359, the width is 359: v = 360 gives 1, v = -1 gives -1 + 359 = 358, and
    // v = 359 gives 0.
    const std::int64_t width = static_cast<std::int64_t>(max) - min;
    if (width == 0)
        return max;
    std::int64_t offset = (v - min) % width;
    if (offset < 0)
        offset += width;
    return static_cast<int>(min + offset);
}

} // namespace

Spinbox::Spinbox(QWidget* parent, int mode)
    : QSpinBox(parent), mMode(mode),
      mValidator(new QIntValidator(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), nullptr))
{
    // The C locale keeps validation in line with valueFromText, which also parses in the C locale.
    mValidator->setLocale(QLocale::c());
    SetHorizontalPolicyFixed();
    setLineEdit(new SpinboxLineEdit<Spinbox>(this));
    setContextMenuPolicy(Qt::PreventContextMenu);
    // The bar also follows values the user steps or types, not only values set through setValue.
    connect(this, SIGNAL(valueChanged(int)), this, SLOT(OnValueChanged(int)));
}

Spinbox::~Spinbox()
{
    delete mValidator;
}

void Spinbox::setValue(int value)
{
    QSpinBox::setValue(value);
    // Updated even for an unchanged value, for which QSpinBox emits no valueChanged.
    UpdateValueBar();
}

void Spinbox::OnValueChanged(int)
{
    UpdateValueBar();
}

void Spinbox::SetValueBarVisible(bool visible)
{
    if (visible == mValueBarVisible)
        return;
    mValueBarVisible = visible;
    UpdateValueBar();
}

// f = (value - min) / (max - min), clamped to 0..1; an empty range counts as full.
void Spinbox::UpdateValueBar()
{
    if (mValueBarVisible) {
        const double width = static_cast<double>(maximum()) - minimum();
        // Range 0..200 with value 50 gives 0.25, so the gradient stops fall at 0.249 and 0.251.
        const float fraction =
            width == 0.0 ? 1.0f
                         : std::clamp(static_cast<float>((value() - static_cast<double>(minimum())) / width),
                                      0.0f, 1.0f);
        setStyleSheet(QString(value_bar_style)
                          .arg(fraction - value_bar_edge)
                          .arg(fraction + value_bar_edge)
                          .arg(value_bar_colour));
    } else {
        setStyleSheet(QString());
    }
    style()->unpolish(this);
    style()->polish(this);
    update();
}

void Spinbox::SetAlwaysEditable(bool on)
{
    if (auto* editor = dynamic_cast<SpinboxLineEdit<Spinbox>*>(lineEdit()))
        editor->SetAlwaysEditable(on);
}

void Spinbox::SetStyleProperty(const char* name, const QVariant& value)
{
    // Property selectors are evaluated at polish time, so unpolishing and polishing makes a
    // changed property select its style rule.
    setProperty(name, value);
    style()->unpolish(this);
    style()->polish(this);
    update();
}

void Spinbox::SetHorizontalPolicyFixed()
{
    SetStyleProperty("horizontalPolicy", "fixed");
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Spinbox::SetHorizontalPolicyMinimumExpanding()
{
    SetStyleProperty("horizontalPolicy", "minimum_expanding");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

bool Spinbox::IsSpecialValueShown() const
{
    // An empty special-value text means there is no special value at all.
    return !specialValueText().isEmpty() && text() == specialValueText();
}

void Spinbox::EmitMousePressed()
{
    emit MousePressed();
}

int Spinbox::WrapValue(int v) const
{
    return wrap_into_range(v, minimum(), maximum());
}

void Spinbox::mousePressEvent(QMouseEvent* event)
{
    QSpinBox::mousePressEvent(event);
    emit MousePress(event);
}

void Spinbox::mouseReleaseEvent(QMouseEvent* event)
{
    QSpinBox::mouseReleaseEvent(event);
    emit MouseRelease(event);
}

void Spinbox::mouseMoveEvent(QMouseEvent* event)
{
    QSpinBox::mouseMoveEvent(event);
    emit MouseMove(event);
}

void Spinbox::keyPressEvent(QKeyEvent* event)
{
    // Only WRAP mode takes over the arrow and page keys. KeyPressed is emitted for every key
    // either way.
    const int steps = mMode == SpinboxMode::WRAP ? wrap_key_steps(event->key()) : 0;
    if (steps != 0) {
        event->accept();
        stepBy(steps);
    } else {
        QAbstractSpinBox::keyPressEvent(event);
    }
    emit KeyPressed(event->key());
}

void Spinbox::focusInEvent(QFocusEvent* event)
{
    QSpinBox::focusInEvent(event);
    emit FocusedIn();
}

void Spinbox::focusOutEvent(QFocusEvent* event)
{
    QSpinBox::focusOutEvent(event);
    emit FocusedOut();
}

QValidator::State Spinbox::validate(QString& input, int& pos) const
{
    // The validator checks the bare number. The prefix and suffix are then put back, and the
    // cursor is shifted past the prefix.
    strip_prefix_suffix(prefix(), suffix(), input, &pos);
    const QValidator::State state = mValidator->validate(input, pos);
    input = prefix() + input + suffix();
    pos += prefix().length();
    return state;
}

void Spinbox::stepBy(int steps)
{
    // Emitted before anything else, even when the step is then ignored.
    emit StepBy(this, steps);
    if (IsSpecialValueShown())
        return;
    if (mMode == SpinboxMode::WRAP) {
        // Computed in 64 bits so the sum cannot overflow int. With min 0, max 359, value 358 and
        // steps 10, it gives 368, which wraps to 9.
        const std::int64_t candidate =
            static_cast<std::int64_t>(value()) + std::int64_t(singleStep()) * steps;
        if (candidate > maximum() || candidate < minimum()) {
            QSpinBox::setValue(wrap_into_range(candidate, minimum(), maximum()));
            UpdateValueBar();
            return;
        }
    }
    // A step that lands inside the range takes the base stepping.
    QAbstractSpinBox::stepBy(steps);
}

int Spinbox::valueFromText(const QString& text) const
{
    QString number = text;
    strip_prefix_suffix(prefix(), suffix(), number, nullptr);
    bool isNumber = false;
    const int read = QLocale::c().toInt(number, &isNumber);
    // Unreadable text keeps the current value.
    if (!isNumber)
        return value();
    if (mMode == SpinboxMode::WRAP)
        return WrapValue(read);
    // The bounds are ordered, since std::clamp needs lo <= hi.
    return std::clamp(read, std::min(minimum(), maximum()), std::max(minimum(), maximum()));
}

QString Spinbox::textFromValue(int value) const
{
    // An out-of-range value keeps the text the line edit already shows, without its prefix and
    // suffix.
    if (minimum() <= value && value <= maximum())
        return QString::number(value);
    QString current = lineEdit()->text();
    strip_prefix_suffix(prefix(), suffix(), current, nullptr);
    return current;
}
