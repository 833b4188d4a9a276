/*
 * A push button with a colour swatch. SetColor and SetTransparent update mColor and mTransparent,
 * rebuild the cached swatch pixmap through UpdateSwatch, and report the change through
 * EmitChanges. paintEvent draws that pixmap over the button face at the style's content rectangle,
 * and resize and enable changes rebuild it. A left-button move past the drag distance starts a
 * colour drag. A drop from another widget sets the colour and emits ColorDropped.
 */
#include "common/parameters/color_button.h"

#include "common/qt/color_utils.h"

#include <QApplication>
#include <QDebug>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

#include <cstdlib>

namespace {

// Checkerboard of the transparent state: 6-pixel cells, the first row and
// column of cells one pixel narrower.
const int checker_cell = 6;
const QRgb checker_light = qRgb(153, 153, 153);
const QRgb checker_dark = qRgb(102, 102, 102);

} // namespace

ColorButton::ColorButton(QWidget* parent) : QPushButton(parent)
{
    SetColor(QColor(255, 255, 255, 255));
    setAcceptDrops(true);
}

QRect ColorButton::ContentRect() const
{
    // The option is initialised from this widget, so the rectangle follows its current size and
    // style.
    QStyleOptionButton option;
    option.initFrom(this);
    return style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
}

void ColorButton::UpdateSwatch()
{
    const QRect contents = ContentRect();
    QImage image(contents.width(), contents.height(), QImage::Format_RGB32);
    if (image.isNull())
        return;
    // Example: with cells of 6, (x + 1) / 6 is 0 for x 0 to 4 and 1 for x 5 to 10, so the first
    // column of cells is one pixel narrower.
    if (mTransparent) {
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                row[x] = ((x + 1) / checker_cell + (y + 1) / checker_cell) % 2 ? checker_light : checker_dark;
        }
    } else {
        QColor shown = mColor;
        if (!isEnabled()) {
            // Half the mean of the channels: white shows as grey 127.
            const int grey = (mColor.red() + mColor.green() + mColor.blue()) / 6;
            shown.setRgb(grey, grey, grey);
        }
        image.fill(qRgb(shown.red(), shown.green(), shown.blue()));
    }
    // The pixmap is cached and only redrawn by paintEvent; update schedules that repaint.
    mSwatch = QPixmap::fromImage(image);
    update();
}

void ColorButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    // The swatch is drawn after the base painting, so it covers the button's face.
    painter.drawPixmap(ContentRect().topLeft(), mSwatch);
}

void ColorButton::SetColor(QColor color)
{
    if (!color.isValid()) {
        qDebug() << "ColorButton::SetColor(" << color << ") invalid color!";
        return;
    }
    if (color.alpha() == 0) {
        SetTransparent();
        return;
    }
    // A colour that colors_equal treats as the current one is still stored and redrawn, but no
    // signal is sent.
    if (colors_equal(mColor, color) && !mTransparent) {
        mColor = color;
        UpdateSwatch();
        return;
    }
    // Leaving the transparent state always goes through EmitChanges, even for the same colour.
    mTransparent = false;
    const QColor old = mColor;
    mColor = color;
    UpdateSwatch();
    EmitChanges(old, color);
}

// The kept colour is compared against transparent black but not replaced, so
// a later SetColor with the same colour announces only ColorChanged.
void ColorButton::SetTransparent()
{
    if (mTransparent) {
        UpdateSwatch();
        return;
    }
    mTransparent = true;
    UpdateSwatch();
    // The change is reported as one from the kept colour to transparent black.
    EmitChanges(mColor, QColor(0, 0, 0, 0));
}

void ColorButton::EmitChanges(const QColor& old, const QColor& color)
{
    // Each component signal fires only when that component differs; ColorChanged always fires.
    if (old.hsvHue() != color.hsvHue())
        emit ColorHueChanged(color.hsvHue());
    if (old.hsvSaturation() != color.hsvSaturation())
        emit ColorSatChanged(color.hsvSaturation());
    if (old.value() != color.value())
        emit ColorValChanged(color.value());
    if (old.red() != color.red())
        emit ColorRedChanged(color.red());
    if (old.green() != color.green())
        emit ColorGreenChanged(color.green());
    if (old.blue() != color.blue())
        emit ColorBlueChanged(color.blue());
    emit ColorChanged(color);
}

void ColorButton::mousePressEvent(QMouseEvent* event)
{
    QAbstractButton::mousePressEvent(event);
    // The press point is the reference for the drag distance in mouseMoveEvent.
    if (event->button() == Qt::LeftButton)
        mPressPos = event->pos();
}

void ColorButton::mouseDoubleClickEvent(QMouseEvent*)
{
    emit MouseDoubleClicked();
}

void ColorButton::mouseMoveEvent(QMouseEvent* event)
{
    QAbstractButton::mouseMoveEvent(event);
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint moved = event->pos() - mPressPos;
    // The distance is the sum of the x and y moves, compared with the platform's drag threshold.
    if (std::abs(moved.x()) + std::abs(moved.y()) >= QApplication::startDragDistance())
        StartDrag();
}

void ColorButton::StartDrag()
{
    auto* data = new QMimeData;
    // The drag carries mColor, the kept colour, even while the button shows transparent.
    data->setColorData(QVariant(mColor));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const QPixmap pixmap(":/images/drag.png");
    if (!pixmap.isNull())
        drag->setPixmap(pixmap);
    // exec blocks until the drag ends, so DragStarted is emitted only after the drop or cancel.
    drag->exec(Qt::CopyAction);
    emit DragStarted();
}

void ColorButton::resizeEvent(QResizeEvent*)
{
    UpdateSwatch();
}

QColor ColorButton::DroppedColor(const QDropEvent* event) const
{
    const QMimeData* data = event->mimeData();
    // Drops coming from this same button are refused.
    if (!data || !data->hasColor() || event->source() == this)
        return QColor();
    const QVariant value = data->colorData();
    if (value.userType() == QMetaType::QColor)
        return value.value<QColor>();
    // Other variant types, such as a colour name string, are accepted only if QVariant can convert
    // them.
    return value.canConvert<QColor>() ? value.value<QColor>() : QColor();
}

void ColorButton::dragEnterEvent(QDragEnterEvent* event)
{
    if (DroppedColor(event).isValid())
        event->acceptProposedAction();
    else
        event->ignore();
}

// Data that cannot become a colour is refused like data without a colour.
void ColorButton::dropEvent(QDropEvent* event)
{
    const QColor color = DroppedColor(event);
    if (!color.isValid()) {
        event->ignore();
        return;
    }
    qDebug() << "ColorsView::dropEvent() color:" << color;
    // The old colour is taken before SetColor changes it, so ColorDropped reports the previous
    // value.
    const QColor old = mColor;
    SetColor(color);
    emit ColorDropped(old, color, event->source());
    event->acceptProposedAction();
}

void ColorButton::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    // A disabled button shows its colour as grey, so an enable change redraws the swatch.
    if (event->type() == QEvent::EnabledChange)
        UpdateSwatch();
}
