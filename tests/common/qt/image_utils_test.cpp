/*
 * Checks the image and widget helpers on small images built in memory: alpha uniformity, grey
 * masks, byte inversion, object ancestry, text pixmaps and the extra icon pixmaps for a button's
 * other modes. Each test builds its own images and widgets, and none is shown on screen. Expected
 * values are worked out from channel means and alpha scaling, with the arithmetic traced in the
 * cases.
 */
#include "common/qt/image_utils.h"

#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The QImage constructor leaves pixels uninitialised, so fill gives every test image a known value
// in all pixels.
QImage filled(int width, int height, QImage::Format format, const QColor& color)
{
    QImage image(width, height, format);
    image.fill(color);
    return image;
}

} // namespace

TEST(ImageUtils, HasUniformAlpha)
{
    // Opaque and fully transparent images, formats without an alpha channel and the null image all
    // count as uniform.
    EXPECT_TRUE(has_uniform_alpha(filled(4, 3, QImage::Format_ARGB32, QColor(1, 2, 3, 255))));
    EXPECT_TRUE(has_uniform_alpha(filled(4, 3, QImage::Format_ARGB32, QColor(1, 2, 3, 0))));
    EXPECT_TRUE(has_uniform_alpha(filled(4, 3, QImage::Format_RGB32, QColor(1, 2, 3))));
    EXPECT_TRUE(has_uniform_alpha(QImage()));
    // Images of other depths are judged by their converted pixels.
    EXPECT_TRUE(has_uniform_alpha(filled(5, 5, QImage::Format_Grayscale8, Qt::gray)));

    // Only one pixel is given alpha 128, so a single differing pixel must be enough to make the
    // alpha non-uniform.
    QImage oneHalf = filled(4, 3, QImage::Format_ARGB32, QColor(1, 2, 3, 255));
    oneHalf.setPixelColor(3, 2, QColor(1, 2, 3, 128));
    EXPECT_FALSE(has_uniform_alpha(oneHalf));
}

TEST(ImageUtils, MaskFromBrightnessOrFromAlpha)
{
    struct Case
    {
        const char* what;
        QColor first, second;
        int firstMask, secondMask;
    };
    // Worked cases: opaque pixels give the integer channel mean, (30 + 60 + 90) / 3 = 60 and (10 +
    // 0 + 0) / 3 = 3. A uniform alpha of 128 still gives brightness. Varying alpha gives 255 -
    // alpha instead, so 255 - 0 = 255 and 255 - 200 = 55, whatever the colour.
    const Case cases[] = {
        {"opaque white", QColor(255, 255, 255), QColor(255, 255, 255), 255, 255},
        {"opaque colours give their mean", QColor(30, 60, 90), QColor(10, 0, 0), 60, 3},
        {"uniform half alpha still gives brightness", QColor(90, 90, 90, 128), QColor(0, 0, 0, 128), 90, 0},
        {"varying alpha gives inverted alpha", QColor(255, 255, 255, 0), QColor(255, 255, 255, 255), 255, 0},
        {"colour of transparent pixels does not matter", QColor(0, 0, 0, 0), QColor(12, 34, 56, 200), 255,
         55},
    };
    for (const auto& c : cases) {
        QImage source(2, 1, QImage::Format_ARGB32);
        source.setPixelColor(0, 0, c.first);
        source.setPixelColor(1, 0, c.second);
        QImage mask;
        image_to_mask(source, mask);
        // The mask is rebuilt as a one-byte-per-pixel grey image of the source's size, so its scan
        // lines can be read as plain bytes.
        ASSERT_EQ(mask.format(), QImage::Format_Grayscale8) << c.what;
        ASSERT_EQ(mask.size(), source.size()) << c.what;
        EXPECT_EQ(mask.constScanLine(0)[0], c.firstMask) << c.what;
        EXPECT_EQ(mask.constScanLine(0)[1], c.secondMask) << c.what;
    }

    // An opaque premultiplied source must give the same mean as a straight one: (200 + 100 + 0) /
    // 3 = 100.
    QImage premultiplied = filled(3, 3, QImage::Format_ARGB32_Premultiplied, QColor(200, 100, 0, 255));
    QImage mask;
    image_to_mask(premultiplied, mask);
    EXPECT_EQ(mask.pixelColor(1, 1), QColor(100, 100, 100));
}

TEST(ImageUtils, InvertImageBytes)
{
    QImage image(5, 3, QImage::Format_Grayscale8);
    // Values x * 50 + y reach at most 4 * 50 + 2 = 202, so each pixel byte is distinct and fits
    // without wrapping.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.scanLine(y)[x] = static_cast<uchar>(x * 50 + y);
    const QImage original = image.copy();

    // Each byte must become 255 minus itself, and a second inversion must restore the copy
    // exactly.
    invert_image_bytes(image);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            EXPECT_EQ(image.constScanLine(y)[x], 255 - original.constScanLine(y)[x])
                << "at " << x << ", " << y;
    invert_image_bytes(image);
    EXPECT_EQ(image, original);

    // Rows of one-bit images are shorter than their width in bytes.
    QImage mono(64, 2, QImage::Format_Mono);
    mono.fill(0);
    invert_image_bytes(mono);
    // Pixel 63 of row 1 is the last bit of the last byte holding pixels, so index 1 there shows
    // the inversion reached the end of each row.
    EXPECT_EQ(mono.pixelIndex(63, 1), 1);
}

// Ancestry is strict and follows parents upwards: a parent and a grandparent count, but a child,
// the object itself, an unrelated object and a null object do not.
TEST(ImageUtils, IsDescendantOf)
{
    QWidget window;
    auto* panel = new QWidget(&window);
    auto* button = new QPushButton(panel);
    QObject stranger;

    struct Case
    {
        const char* what;
        const QObject* object;
        const QObject* ancestor;
        bool expected;
    };
    const Case cases[] = {
        {"widget of its window", button, &window, true},  {"widget of its parent", button, panel, true},
        {"window of its widget", &window, button, false}, {"object of itself", button, button, false},
        {"unrelated objects", button, &stranger, false},  {"top-level object", &window, &stranger, false},
        {"no object", nullptr, &window, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_descendant_of(c.object, c.ancestor), c.expected) << c.what;
    // button->window() is the top-level window, so this is the grandparent case reached through
    // Qt's own lookup.
    EXPECT_TRUE(is_descendant_of(button, button->window()));
}

TEST(ImageUtils, TextPixmapDrawsOnlyTheTextInItsColour)
{
    const QPixmap pixmap = text_pixmap(60, 24, Qt::AlignCenter, "Wm", QColor(255, 0, 0));
    ASSERT_EQ(pixmap.size(), QSize(60, 24));
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Transparent pixels are skipped. Every painted pixel, edges included, must have zero
            // green and blue, so only red and alpha vary.
            if (qAlpha(pixel) == 0)
                continue;
            ++drawn;
            EXPECT_EQ(qGreen(pixel), 0) << "at " << x << ", " << y;
            EXPECT_EQ(qBlue(pixel), 0) << "at " << x << ", " << y;
        }
    }
    // More than 20 painted pixels shows the text was really drawn and the colour checks above did
    // not pass vacuously.
    EXPECT_GT(drawn, 20);
    // All four corners must be fully zero, which shows the background was left transparent rather
    // than filled.
    for (const QPoint corner : {QPoint(0, 0), QPoint(59, 0), QPoint(0, 23), QPoint(59, 23)})
        EXPECT_EQ(image.pixel(corner), 0u) << "corner " << corner.x() << ", " << corner.y();
}

TEST(ImageUtils, IconStatePixmapsWithoutIconChangeNothing)
{
    QPushButton button;
    // A button without an icon must keep a null icon rather than gain empty mode pixmaps.
    add_icon_state_pixmaps(&button);
    EXPECT_TRUE(button.icon().isNull());
}

TEST(ImageUtils, IconStatePixmapsAreGreyCopiesOfTheLargestPicture)
{
    QIcon icon;
    // The three sizes are added out of order, so the 32 x 32 brown picture is the largest by size,
    // not the last one added.
    icon.addPixmap(QPixmap::fromImage(filled(16, 16, QImage::Format_ARGB32, QColor(0, 0, 255))));
    icon.addPixmap(QPixmap::fromImage(filled(32, 32, QImage::Format_ARGB32, QColor(120, 60, 30))));
    icon.addPixmap(QPixmap::fromImage(filled(24, 24, QImage::Format_ARGB32, QColor(0, 255, 0))));
    QPushButton button;
    button.setIcon(icon);

    add_icon_state_pixmaps(&button);

    // Grey is the channel mean (120 + 60 + 30) / 3 = 70, scaled with alpha.
    struct Case
    {
        QIcon::Mode mode;
        const char* name;
        QColor expected;
    };
    // Active keeps the original colour. Disabled scales both grey and alpha by about 0.75: 70 x
    // 0.75 = 52.5 gives 52 and 255 x 0.75 = 191.25 gives 191. Selected uses 0.5: 35 and 127.
    const Case cases[] = {
        {QIcon::Active, "active", QColor(120, 60, 30, 255)},
        {QIcon::Disabled, "disabled", QColor(52, 52, 52, 191)},
        {QIcon::Selected, "selected", QColor(35, 35, 35, 127)},
    };
    const QIcon result = button.icon();
    for (const auto& c : cases) {
        for (const QIcon::State state : {QIcon::On, QIcon::Off}) {
            // Requesting 32 x 32 matches the largest picture, so the centre pixel (16, 16) comes
            // from it without scaling.
            const QImage image =
                result.pixmap(QSize(32, 32), c.mode, state).toImage().convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(image.size(), QSize(32, 32)) << c.name;
            const QColor got = image.pixelColor(16, 16);
            const QColor& want = c.expected;
            // Pixmaps store premultiplied channels, which may move a straight channel by one.
            EXPECT_NEAR(got.red(), want.red(), 1) << c.name << " state " << state;
            EXPECT_NEAR(got.green(), want.green(), 1) << c.name << " state " << state;
            EXPECT_NEAR(got.blue(), want.blue(), 1) << c.name << " state " << state;
            EXPECT_EQ(got.alpha(), want.alpha()) << c.name << " state " << state;
        }
    }
}
