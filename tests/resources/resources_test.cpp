// The compiled-in pictures: every name the program uses loads at its size, and
// the pictures whose pixels the widgets compute with hold those pixels.
#include <QColor>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTransform>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct ExpectedPicture
{
    const char* path;
    int width;
    int height;
};

const ExpectedPicture kIcons[] = {
    {":/icons/arrow-down.png", 160, 160},
    {":/icons/brush-dashed.png", 160, 160},
    {":/icons/brush-dotted.png", 160, 160},
    {":/icons/brush-line-double.png", 160, 160},
    {":/icons/brush-line-wave.png", 160, 160},
    {":/icons/brush-line.png", 160, 160},
    {":/icons/brush-reset-2.png", 160, 160},
    {":/icons/brush-settings.png", 256, 256},
    {":/icons/clear.png", 160, 160},
    {":/icons/color-gradient.png", 160, 160},
    {":/icons/color-solid.png", 160, 160},
    {":/icons/colorpick.png", 160, 160},
    {":/icons/delete-2.png", 160, 160},
    {":/icons/duplicate.png", 160, 160},
    {":/icons/export-image.png", 160, 160},
    {":/icons/gallery-2.png", 160, 160},
    {":/icons/gallery-exit.png", 160, 160},
    {":/icons/gallery-new.png", 160, 160},
    {":/icons/gallery-window.png", 160, 160},
    {":/icons/glow.png", 160, 160},
    {":/icons/help.png", 160, 160},
    {":/icons/info.png", 160, 160},
    {":/icons/mode-circle.png", 160, 160},
    {":/icons/mode-hexa-full.png", 160, 160},
    {":/icons/mode-square-full.png", 160, 160},
    {":/icons/mode-square.png", 160, 160},
    {":/icons/overflow.png", 160, 160},
    {":/icons/pause.png", 160, 160},
    {":/icons/play.png", 160, 160},
    {":/icons/icon-bg-iPad.png", 164, 164},
};

const ExpectedPicture kImages[] = {
    {":/images/circle.png", 512, 512},
    {":/images/hsvCircle.png", 960, 960},
    {":/images/valueSlider.png", 528, 80},
    {":/images/splashScreen_iPhone.png", 1280, 2272},
    {":/images/creditsScreen_desktop.png", 1280, 2272},
    {":/images/helpScreen_desktop.png", 2760, 1530},
};

// Pictures whose size no caller depends on.
const char* const kFreeSizedImages[] = {":/images/drag.png", ":/images/verandel_logo.png"};

QImage load(const char* path)
{
    return QImage(QString::fromUtf8(path)).convertToFormat(QImage::Format_ARGB32);
}

TEST(CompiledPictures, EveryNamedPictureLoadsAtItsSize)
{
    std::vector<ExpectedPicture> all(std::begin(kIcons), std::end(kIcons));
    all.insert(all.end(), std::begin(kImages), std::end(kImages));
    for (const ExpectedPicture& expected : all) {
        const QImage image = load(expected.path);
        EXPECT_FALSE(image.isNull()) << expected.path << " does not load";
        EXPECT_EQ(image.size(), QSize(expected.width, expected.height))
            << expected.path << ": expected " << expected.width << " x " << expected.height << ", got "
            << image.width() << " x " << image.height();
    }
    for (const char* path : kFreeSizedImages)
        EXPECT_FALSE(load(path).isNull()) << path << " does not load";
}

// The program tints icons with its own colour, so the colour channels must be
// white wherever the glyph has any coverage, and there must be a glyph.
TEST(CompiledPictures, IconsAreWhiteGlyphsOnTransparentGround)
{
    for (const ExpectedPicture& expected : kIcons) {
        // The round face behind the glyphs is dark; its own test covers it.
        if (QString(expected.path) == ":/icons/icon-bg-iPad.png")
            continue;
        const QImage icon = load(expected.path);
        int covered = 0;
        int coloured = 0;
        for (int y = 0; y < icon.height(); ++y) {
            for (int x = 0; x < icon.width(); ++x) {
                const QRgb pixel = icon.pixel(x, y);
                if (qAlpha(pixel) == 0)
                    continue;
                ++covered;
                if (qRed(pixel) != 255 || qGreen(pixel) != 255 || qBlue(pixel) != 255)
                    ++coloured;
            }
        }
        const int area = icon.width() * icon.height();
        EXPECT_EQ(coloured, 0) << expected.path << ": pixels with colour other than white";
        EXPECT_GT(covered, area / 50) << expected.path << ": almost empty";
        EXPECT_LT(covered, area) << expected.path << ": no transparent ground";
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << expected.path << ": corner not transparent";
    }
}

// The toolbar toggle shows its state by turning this arrow upside down.
TEST(CompiledPictures, DownArrowDiffersFromItsUpsideDownSelf)
{
    const QImage arrow = load(":/icons/arrow-down.png");
    const QImage turned = arrow.transformed(QTransform().rotate(180));
    int differing = 0;
    int covered = 0;
    for (int y = 0; y < arrow.height(); ++y)
        for (int x = 0; x < arrow.width(); ++x) {
            covered += qAlpha(arrow.pixel(x, y)) > 127;
            differing += std::abs(qAlpha(arrow.pixel(x, y)) - qAlpha(turned.pixel(x, y))) > 127;
        }
    EXPECT_GT(differing, covered / 2)
        << differing << " of " << covered << " covered pixels change when turned";
    // The lower half holds the point, the upper half the open ends.
    int lowestCovered = 0;
    for (int y = 0; y < arrow.height(); ++y)
        if (qAlpha(arrow.pixel(80, y)) > 127)
            lowestCovered = y;
    EXPECT_GT(lowestCovered, 80) << "the arrow's point is not below the middle";
}

double distance_from_centre(int x, int y, double centre)
{
    return std::hypot(x + 0.5 - centre, y + 0.5 - centre);
}

TEST(CompiledPictures, DiscStampHasMarginOpaqueCentreAndOnePixelRim)
{
    const QImage disc = load(":/images/circle.png");
    ASSERT_EQ(disc.size(), QSize(512, 512));
    for (int i = 0; i < 512; ++i)
        for (int band = 0; band < 8; ++band) {
            ASSERT_EQ(qAlpha(disc.pixel(band, i)), 0) << "left margin at " << band << ", " << i;
            ASSERT_EQ(qAlpha(disc.pixel(511 - band, i)), 0) << "right margin at " << 511 - band << ", " << i;
            ASSERT_EQ(qAlpha(disc.pixel(i, band)), 0) << "top margin at " << i << ", " << band;
            ASSERT_EQ(qAlpha(disc.pixel(i, 511 - band)), 0) << "bottom margin at " << i << ", " << 511 - band;
        }
    // The disc touches the margin at the middle of each side.
    EXPECT_EQ(qAlpha(disc.pixel(8, 256)), 255);
    EXPECT_EQ(qAlpha(disc.pixel(503, 256)), 255);
    EXPECT_EQ(qAlpha(disc.pixel(256, 8)), 255);
    EXPECT_EQ(disc.pixel(256, 256), qRgba(255, 255, 255, 255));
    int rimPixels = 0;
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            const double d = distance_from_centre(x, y, 256);
            const int alpha = qAlpha(disc.pixel(x, y));
            if (d < 247) {
                ASSERT_EQ(disc.pixel(x, y), qRgba(255, 255, 255, 255)) << "inside at " << x << ", " << y;
            }
            if (d > 249) {
                ASSERT_EQ(alpha, 0) << "outside at " << x << ", " << y;
            }
            if (alpha > 0) {
                ASSERT_EQ(qRed(disc.pixel(x, y)), 255) << "rim colour at " << x << ", " << y;
            }
            if (alpha > 0 && alpha < 255)
                ++rimPixels;
        }
    // A one-pixel antialiased rim around a circle of radius 248.
    EXPECT_GT(rimPixels, 1000);
    EXPECT_LT(rimPixels, int(2 * M_PI * 248 * 1.5));
}

TEST(CompiledPictures, RoundButtonBackgroundIsAFullDisc)
{
    const QImage disc = load(":/icons/icon-bg-iPad.png");
    EXPECT_EQ(qAlpha(disc.pixel(82, 82)), 255);
    EXPECT_EQ(qAlpha(disc.pixel(0, 82)), 255) << "the disc reaches the edges";
    EXPECT_EQ(qAlpha(disc.pixel(82, 163)), 255);
    EXPECT_EQ(qAlpha(disc.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(disc.pixel(163, 163)), 0);
    // Dark, so the white glyphs over it read on any picture.
    EXPECT_EQ(QColor::fromRgba(disc.pixel(82, 82)).lightness(), 62);
}

// The wheel shows hue clockwise from red at the top and saturation growing to
// full at 209/230 of the radius, as the colour wheel maps handle positions.
TEST(CompiledPictures, ColourWheelMatchesTheWheelGeometry)
{
    const QImage wheel = load(":/images/hsvCircle.png");
    ASSERT_EQ(wheel.size(), QSize(960, 960));
    const double usable = 480.0 * 209 / 230;
    struct Case
    {
        int x, y;
        double hue;        // degrees
        double saturation; // 0 to 1
    };
    const Case cases[] = {
        {480, 480 - 300, 0, 300 / usable},   // top: red
        {480 + 300, 480, 90, 300 / usable},  // right
        {480, 480 + 300, 180, 300 / usable}, // bottom: cyan
        {480 - 300, 480, 270, 300 / usable}, // left
        {480, 480 - 436, 0, 1.0},            // top, at the usable radius
        {480 + 436, 480, 90, 1.0},
        {480, 480 + 470, 180, 1.0}, // beyond the usable radius: still full
        {480 + 150, 480, 90, 150 / usable},
    };
    for (const Case& c : cases) {
        const QColor colour = QColor::fromRgba(wheel.pixel(c.x, c.y));
        EXPECT_EQ(colour.alpha(), 255) << "at " << c.x << ", " << c.y;
        EXPECT_EQ(colour.value(), 255) << "brightness at " << c.x << ", " << c.y;
        EXPECT_NEAR(colour.saturationF(), c.saturation, 0.015)
            << "saturation at " << c.x << ", " << c.y << ": expected " << c.saturation;
        const double hue = colour.hsvHueF() * 360;
        const double error = std::fmod(std::abs(hue - c.hue) + 180, 360.0) - 180;
        EXPECT_NEAR(error, 0, 1.5) << "hue at " << c.x << ", " << c.y << ": expected " << c.hue << ", got "
                                   << hue;
    }
    const QColor centre = QColor::fromRgba(wheel.pixel(480, 480));
    EXPECT_LT(centre.saturationF(), 0.01) << "the centre is white";
    EXPECT_EQ(qAlpha(wheel.pixel(0, 0)), 0) << "outside the wheel is transparent";
    EXPECT_EQ(qAlpha(wheel.pixel(480 + 340, 480 + 340)), 0);
}

// Dark on the left to light on the right across the knob's travel, which
// stops half a track height from either end.
TEST(CompiledPictures, ValueTrackRunsFromDarkToLightAcrossTheKnobTravel)
{
    const QImage track = load(":/images/valueSlider.png");
    ASSERT_EQ(track.size(), QSize(528, 80));
    const int row = 40;
    EXPECT_LE(qGray(track.pixel(40, row)), 2);
    EXPECT_GE(qGray(track.pixel(487, row)), 253);
    EXPECT_NEAR(qGray(track.pixel(264, row)), 128, 2);
    int previous = -1;
    for (int x = 0; x < 528; ++x) {
        const int grey = qGray(track.pixel(x, row));
        ASSERT_GE(grey, previous) << "the track darkens at x = " << x;
        previous = grey;
        ASSERT_EQ(qAlpha(track.pixel(x, row)), x == 0 || x == 527 ? qAlpha(track.pixel(x, row)) : 255);
    }
    EXPECT_EQ(qAlpha(track.pixel(0, 0)), 0) << "the track's ends are round";
    EXPECT_EQ(qAlpha(track.pixel(527, 79)), 0);
}

// The screens are drawn fitted into the window with a fill around them: grey 30
// for the splash and credits, black for help. Their edges must meet that fill.
TEST(CompiledPictures, ScreenEdgesMeetTheFillAroundThem)
{
    struct Case
    {
        const char* path;
        QRgb fill;
    };
    const Case cases[] = {
        {":/images/splashScreen_iPhone.png", qRgb(30, 30, 30)},
        {":/images/creditsScreen_desktop.png", qRgb(30, 30, 30)},
        {":/images/helpScreen_desktop.png", qRgb(0, 0, 0)},
    };
    for (const Case& c : cases) {
        const QImage screen = load(c.path);
        ASSERT_FALSE(screen.isNull()) << c.path;
        const int right = screen.width() - 1;
        for (int y = 0; y < screen.height(); y += 7) {
            for (int x : {0, right}) {
                const QRgb pixel = screen.pixel(x, y);
                ASSERT_LE(std::abs(qRed(pixel) - qRed(c.fill)) + std::abs(qGreen(pixel) - qGreen(c.fill)) +
                              std::abs(qBlue(pixel) - qBlue(c.fill)),
                          3)
                    << c.path << " at " << x << ", " << y << ": got " << qRed(pixel) << ", " << qGreen(pixel)
                    << ", " << qBlue(pixel);
                ASSERT_EQ(qAlpha(pixel), 255) << c.path << " at " << x << ", " << y;
            }
        }
    }
}

// A sheet of every icon, tinted as the program tints them, for a person to look at.
TEST(CompiledPictures, WritesIconContactSheet)
{
    constexpr int kCell = 200;
    constexpr int kColumns = 6;
    const int count = int(std::size(kIcons));
    const int rows = (count + kColumns - 1) / kColumns;
    QImage sheet(kColumns * kCell, rows * kCell, QImage::Format_ARGB32);
    sheet.fill(QColor(30, 30, 30));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor tints[] = {QColor(255, 255, 255), QColor(200, 200, 200), QColor(255, 176, 32)};
    for (int i = 0; i < count; ++i) {
        const QPoint cell((i % kColumns) * kCell, (i / kColumns) * kCell);
        QImage glyph = load(kIcons[i].path);
        // Tint: keep the glyph's coverage, take the colour from the tint.
        QImage tinted(glyph.size(), QImage::Format_ARGB32_Premultiplied);
        tinted.fill(tints[0]);
        {
            QPainter tint(&tinted);
            tint.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            tint.drawImage(0, 0, glyph);
        }
        painter.setOpacity(0.35);
        painter.setBrush(QColor(90, 90, 90));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRectF(cell.x() + 10, cell.y() + 10, 120, 120));
        painter.setOpacity(1.0);
        painter.drawImage(QRectF(cell.x() + 19, cell.y() + 19, 102, 102), tinted);
        // The size the toolbar shows them at, and a grey tint as the gallery uses.
        painter.drawImage(QRectF(cell.x() + 145, cell.y() + 20, 42, 42), tinted);
        QImage grey = tinted;
        {
            QPainter tint(&grey);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(grey.rect(), tints[1]);
        }
        painter.drawImage(QRectF(cell.x() + 145, cell.y() + 72, 32, 32), grey);
        QImage warm = tinted;
        {
            QPainter tint(&warm);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(warm.rect(), tints[2]);
        }
        painter.drawImage(QRectF(cell.x() + 145, cell.y() + 112, 24, 24), warm);
        painter.setPen(QColor(170, 170, 170));
        QFont font = painter.font();
        font.setPixelSize(14);
        painter.setFont(font);
        painter.drawText(QRect(cell.x(), cell.y() + 150, kCell, 40), Qt::AlignHCenter | Qt::AlignTop,
                         QString::fromUtf8(kIcons[i].path).mid(8));
    }
    painter.end();
    ASSERT_TRUE(QDir().mkpath(VERANDEL_TEST_OUTPUT_DIR));
    const QString path = QStringLiteral(VERANDEL_TEST_OUTPUT_DIR "/resources_icon_sheet.png");
    ASSERT_TRUE(sheet.save(path)) << path.toStdString();
}

} // namespace
