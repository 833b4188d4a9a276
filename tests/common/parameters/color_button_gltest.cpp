// A real colour drag from one button to another, driven through the X server.
#include "common/parameters/color_button.h"

#include <QApplication>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs xdotool with the arguments once the drag's own event loop is running.
void drive_pointer_later(const QStringList& arguments)
{
    QTimer::singleShot(200, [arguments] { QProcess::startDetached("xdotool", arguments); });
}

QString number(int value)
{
    return QString::number(value);
}

// Two shown buttons side by side; the drag starts on the first.
class ColorDrag : public ::testing::Test
{
protected:
    ColorDrag()
    {
        for (ColorButton* button : {&source, &target}) {
            button->setWindowFlags(Qt::FramelessWindowHint);
            button->resize(80, 40);
        }
        source.move(200, 200);
        target.move(400, 200);
        source.show();
        target.show();
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        source.SetColor(QColor(20, 120, 220));
        QObject::connect(&target, &ColorButton::ColorDropped, [this](QColor, QColor c, QObject* from) {
            dropped = c;
            dropSource = from;
        });
        QObject::connect(&source, &ColorButton::ColorDropped,
                         [this](QColor, QColor, QObject*) { ++selfDrops; });
        QObject::connect(&source, &ColorButton::DragStarted, [this] { ++dragsFinished; });
    }

    // Presses on the source, then drags to the point and releases there.
    void dragTo(QPoint end)
    {
        const QPoint start = source.mapToGlobal(source.rect().center());
        QProcess::execute("xdotool", {"mousemove", number(start.x()), number(start.y()), "mousedown", "1"});
        drive_pointer_later({"mousemove", number(start.x() + 20), number(start.y()), "sleep", "0.3",
                             "mousemove", number(end.x()), number(end.y()), "sleep", "0.3", "mousemove",
                             number(end.x() + 1), number(end.y()), "sleep", "0.3", "mouseup", "1"});
        source.StartDrag();
    }

    ColorButton source{nullptr};
    ColorButton target{nullptr};
    QColor dropped;
    QObject* dropSource = nullptr;
    int selfDrops = 0;
    int dragsFinished = 0;
};

} // namespace

TEST_F(ColorDrag, ColourDraggedToAnotherButtonIsTakenThere)
{
    dragTo(target.mapToGlobal(target.rect().center()));
    EXPECT_EQ(dragsFinished, 1);
    EXPECT_EQ(target.Color(), QColor(20, 120, 220));
    EXPECT_EQ(dropped, QColor(20, 120, 220));
    EXPECT_EQ(dropSource, &source);
}

TEST_F(ColorDrag, ColourDroppedOnItsOwnButtonIsRefused)
{
    const QColor before = source.Color();
    dragTo(source.mapToGlobal(source.rect().center() + QPoint(10, 0)));
    EXPECT_EQ(dragsFinished, 1);
    EXPECT_EQ(selfDrops, 0);
    EXPECT_EQ(source.Color(), before);
}
