/*
 * Shows a frameless window filled with a known green at a fixed place on screen, then polls
 * screen_color_at inside it until that green is read or five seconds pass. Reading the screen
 * needs a real display, so the test cannot pass without one.
 */
#include "common/qt/image_utils.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPalette>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

TEST(ImageUtilsOnScreen, ScreenColorAtReadsThePixelUnderThePoint)
{
    const QColor green(10, 200, 30);
    QWidget window(nullptr, Qt::FramelessWindowHint);
    QPalette palette;
    palette.setColor(QPalette::Window, green);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    // The window spans x 100 to 159 and y 120 to 159, so the sampled point (130, 140) is its
    // centre, away from any border or shadow.
    window.setGeometry(100, 120, 60, 40);
    window.show();

    // Wait until the window has been mapped and painted (or give up after a while).
    QColor got;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 5000) {
        QCoreApplication::processEvents();
        got = screen_color_at(QPoint(130, 140));
        if (got == green)
            break;
        QThread::msleep(20);
    }
    EXPECT_EQ(got, green) << "got " << got.name().toStdString() << " alpha " << got.alpha();
    EXPECT_EQ(got.alpha(), 255);
}
