/*
 * Tests for ColorButton that connect its component and colour signals to recorders appending one
 * string per signal to heard, so a test can assert which signals fired and in which order.
 * OpenColorButton exposes the drag-enter and drop handlers so that drop can feed both events with
 * the same mime data. Other tests grab the button's face as an RGB32 image and read pixels inside
 * the contents rectangle, after setContentSize gives that rectangle an exact size. The cases cover
 * colour changes, transparency, the disabled and checkerboard faces, accepted and refused drops,
 * and double clicks.
 */
#include "common/parameters/color_button.h"

#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drop events are handed to the button directly: outside a real drag the
// application does not deliver them.
class OpenColorButton : public ColorButton
{
public:
    OpenColorButton() : ColorButton(nullptr) {}
    using ColorButton::dragEnterEvent;
    using ColorButton::dropEvent;
};

// A colour button recording its heard as text, in order.
class ColorButtonTest : public ::testing::Test
{
protected:
    ColorButtonTest()
    {
        // Builds one recording slot per component signal, tagging each value with the signal's
        // name.
        const auto record = [this](const char* name) {
            return
                [this, name](int value) { heard.push_back(std::string(name) + " " + std::to_string(value)); };
        };
        QObject::connect(&button, &ColorButton::ColorHueChanged, record("hue"));
        QObject::connect(&button, &ColorButton::ColorSatChanged, record("sat"));
        QObject::connect(&button, &ColorButton::ColorValChanged, record("val"));
        QObject::connect(&button, &ColorButton::ColorRedChanged, record("red"));
        QObject::connect(&button, &ColorButton::ColorGreenChanged, record("green"));
        QObject::connect(&button, &ColorButton::ColorBlueChanged, record("blue"));
        QObject::connect(&button, &ColorButton::ColorChanged, [this](QColor c) {
            heard.push_back("color " + c.name(QColor::HexArgb).toStdString());
        });
        QObject::connect(&button, &ColorButton::ColorDropped, [this](QColor old, QColor c, QObject*) {
            heard.push_back("dropped " + old.name().toStdString() + " " + c.name().toStdString());
        });
    }

    // The button's face as drawn, and the contents rectangle in it.
    QImage face() { return button.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Sizes the button so that its contents rectangle is width x height.
    void setContentSize(int width, int height)
    {
        button.resize(100, 60);
        const QRect contents = button.ContentRect();
        // The frame around the contents is measured at 100 x 60 and added to the wanted size: if
        // the contents there were 92 x 52, a 30 x 20 content needs 38 x 28.
        button.resize(100 - contents.width() + width, 60 - contents.height() + height);
        ASSERT_EQ(button.ContentRect().size(), QSize(width, height));
    }

    void drop(QMimeData* data)
    {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        button.dragEnterEvent(&enter);
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        // Both events share the mime data, which stays owned by the test and is deleted after the
        // call.
        button.dropEvent(&event);
        EXPECT_EQ(enter.isAccepted(), event.isAccepted()) << "entering and dropping agree";
        dropAccepted = event.isAccepted();
    }

    OpenColorButton button;
    std::vector<std::string> heard;
    bool dropAccepted = false;
};

using Strings = std::vector<std::string>;

} // namespace

TEST_F(ColorButtonTest, ChangedComponentsAreAnnouncedInOrderThenTheColour)
{
    button.SetColor(QColor(255, 0, 0));
    // The button starts white, so value 255 and red 255 are unchanged and not announced; hue,
    // saturation, green and blue are, followed by the colour.
    EXPECT_EQ(heard, (Strings{"hue 0", "sat 255", "green 0", "blue 0", "color #ffff0000"}));

    heard.clear();
    button.SetColor(QColor(255, 0, 0));
    // A change of alpha alone announces nothing, though the new alpha is stored.
    button.SetColor(QColor(255, 0, 0, 128));
    EXPECT_TRUE(heard.empty()) << "the same colour, or another alpha only, is no change";
    EXPECT_EQ(button.Color().alpha(), 128);
}

TEST_F(ColorButtonTest, TransparentKeepsTheColourAndComparesAgainstTransparentBlack)
{
    button.SetColor(QColor(0, 128, 255));
    heard.clear();
    button.SetColor(QColor(0, 128, 255, 0));
    EXPECT_TRUE(button.IsTransparent());
    EXPECT_EQ(button.Color(), QColor(0, 128, 255));
    // The components are compared as transparent black, so the changes from (0, 128, 255) are hue
    // -1, saturation 0, value 0, green 0 and blue 0, with red already 0 and silent, while Color
    // still returns the opaque colour.
    EXPECT_EQ(heard, (Strings{"hue -1", "sat 0", "val 0", "green 0", "blue 0", "color #00000000"}));

    heard.clear();
    button.SetColor(QColor(0, 128, 255));
    EXPECT_FALSE(button.IsTransparent());
    // Turning opaque again announces only the colour, not the components.
    EXPECT_EQ(heard, (Strings{"color #ff0080ff"}));

    heard.clear();
    button.SetColor(QColor());
    EXPECT_TRUE(heard.empty()) << "an invalid colour changes nothing";
}

TEST_F(ColorButtonTest, DisabledButtonShowsHalfTheMeanGrey)
{
    setContentSize(30, 20);
    button.SetColor(QColor(255, 0, 0));
    const QPoint inside = button.ContentRect().center();
    EXPECT_EQ(QColor(face().pixel(inside)), QColor(255, 0, 0));
    button.setEnabled(false);
    // The mean of red (255, 0, 0) is 85, and half of it is 42.
    EXPECT_EQ(QColor(face().pixel(inside)), QColor(42, 42, 42));
    button.setEnabled(true);
    EXPECT_EQ(QColor(face().pixel(inside)), QColor(255, 0, 0));
}

TEST_F(ColorButtonTest, CheckerboardCellsAreSixWideAfterAFirstCellOfFive)
{
    setContentSize(30, 20);
    button.SetTransparent();
    const QImage image = face();
    const QPoint origin = button.ContentRect().topLeft();
    std::vector<int> cellStarts{0};
    for (int x = 1; x < 30; ++x)
        if (image.pixel(origin + QPoint(x, 0)) != image.pixel(origin + QPoint(x - 1, 0)))
            cellStarts.push_back(x);
    // Colour changes along the top row start at 5, 11, 17, 23 and 29, so the first cell is 5
    // pixels wide and each later one 6.
    EXPECT_EQ(cellStarts, (std::vector<int>{0, 5, 11, 17, 23, 29}));
    EXPECT_EQ(QColor(image.pixel(origin)), QColor(102, 102, 102));
    EXPECT_EQ(QColor(image.pixel(origin + QPoint(5, 0))), QColor(153, 153, 153));
    // At (5, 5) both the column and the row have advanced by one cell, giving back the first grey.
    EXPECT_EQ(QColor(image.pixel(origin + QPoint(5, 5))), QColor(102, 102, 102));
}

TEST_F(ColorButtonTest, DroppedColourIsTakenAndReported)
{
    auto* data = new QMimeData;
    data->setColorData(QColor(10, 20, 30));
    drop(data);
    EXPECT_TRUE(dropAccepted);
    EXPECT_EQ(button.Color(), QColor(10, 20, 30));
    // The report carries the old white and the dropped colour.
    EXPECT_EQ(heard.back(), "dropped #ffffff #0a141e");
    delete data;
}

TEST_F(ColorButtonTest, DropWithoutAColourIsIgnored)
{
    // An empty value, a string and an integer are all refused as colour data.
    for (const QVariant& payload : {QVariant(), QVariant(QString("no colour")), QVariant(42)}) {
        auto* data = new QMimeData;
        data->setColorData(payload);
        drop(data);
        EXPECT_FALSE(dropAccepted) << payload.toString().toStdString();
        delete data;
    }
    auto* text = new QMimeData;
    text->setText("red");
    // Plain text naming a colour is refused too, and the colour stays white with nothing heard.
    drop(text);
    EXPECT_FALSE(dropAccepted);
    delete text;
    EXPECT_EQ(button.Color(), QColor(255, 255, 255));
    EXPECT_TRUE(heard.empty());
}

TEST_F(ColorButtonTest, DoubleClickIsReportedAndNotPressed)
{
    int doubleClicks = 0;
    int presses = 0;
    QObject::connect(&button, &ColorButton::MouseDoubleClicked, [&] { ++doubleClicks; });
    QObject::connect(&button, &QPushButton::pressed, [&] { ++presses; });
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // A double click emits MouseDoubleClicked once and must not emit pressed.
    QApplication::sendEvent(&button, &event);
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(presses, 0);
}
