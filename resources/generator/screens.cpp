/*
 * Draws the full-window pictures: a splash screen, a help screen, a credits screen and a round
 * logo. The splash screen and the logo are cut from Kaleidoscope renders, both with seed 6 but
 * with different sides. draw_screens draws the logo once and uses it both as its own file and as
 * the credits emblem. The help screen rebuilds the toolbar from icons found by name in the list it
 * is given and throws if one is missing. Text helpers take the interface font family and use
 * whatever pen and font the painter currently holds.
 */
#include "screens.h"

#include "kaleidoscope.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <stdexcept>

namespace bw::pictures {
namespace {

// The credits backdrop, and the colour that vignette fades the splash screen into.
const QColor kCreditsGround(30, 30, 30); // the credits backdrop and the splash surround
const QColor kSoftWhite(255, 255, 255, 170);

// The pixel size is truncated to a whole number, and hinting is turned off so glyph shapes do not
// snap to the pixel grid.
QFont font(const QString& family, double pixels)
{
    QFont f(family);
    f.setPixelSize(int(pixels));
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Measures with the painter's current font, so setFont must come before the call.
void text_centred(QPainter& p, const QString& text, QPointF baselineCentre)
{
    const double width = QFontMetricsF(p.font()).horizontalAdvance(text);
    p.drawText(QPointF(baselineCentre.x() - width / 2, baselineCentre.y()), text);
}

// Matches the full name "icons/<name>.png". The returned reference lives only as long as `icons`,
// and a missing name throws.
const QImage& find_icon(const std::vector<NamedPicture>& icons, const QString& name)
{
    for (const NamedPicture& icon : icons)
        if (icon.name == QStringLiteral("icons/%1.png").arg(name))
            return icon.image;
    throw std::runtime_error("find_icon: no icon " + name.toStdString());
}

// Darkens the picture towards its edges into the surround colour, so that the
// picture blends into the fill drawn around it in a window of another shape.
void vignette(QPainter& p, QSizeF size, QPointF centre, double inner, double outer)
{
    // Fading to a transparent copy of the same colour changes only the alpha along the gradient. A
    // fade to transparent black would add a darker band.
    QColor clear = kCreditsGround;
    clear.setAlpha(0);
    QRadialGradient shade(centre, outer);
    shade.setColorAt(0.0, clear);
    // The pattern stays fully clear out to inner/outer of the radius; for 520 and 800 that is
    // 0.65.
    shade.setColorAt(inner / outer, clear);
    shade.setColorAt(1.0, kCreditsGround);
    p.fillRect(QRectF(QPointF(0, 0), size), shade);
    // The long sides meet the surround exactly.
    QLinearGradient sides(0, 0, size.width(), 0);
    sides.setColorAt(0.0, kCreditsGround);
    sides.setColorAt(0.01, kCreditsGround);
    sides.setColorAt(0.06, clear);
    sides.setColorAt(0.94, clear);
    sides.setColorAt(0.99, kCreditsGround);
    sides.setColorAt(1.0, kCreditsGround);
    p.fillRect(QRectF(QPointF(0, 0), size), sides);
}

// The kaleidoscope seen through its eyepiece, and the program's name below it.
QImage splash_screen(const QString& family)
{
    const QSize size(1280, 2272);
    // The kaleidoscope's corner, and the vignette's centre, sit 960 px down the 2272 px tall
    // portrait picture.
    const QPointF centre(size.width() / 2.0, 960);
    QImage image = Kaleidoscope(600, 6).render(size, centre, 90);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    vignette(p, size, centre, 520, 800);
    p.setPen(Qt::white);
    p.setFont(font(family, 240));
    text_centred(p, QStringLiteral("Verandel"), QPointF(centre.x(), 1880));
    p.setFont(font(family, 64));
    p.setPen(kSoftWhite);
    text_centred(p, QStringLiteral("kaleidoscopic painting"), QPointF(centre.x(), 2000));
    return image;
}

// For size 512 the triangle's side is about 215 px, so the disc shows several mirrored copies of
// it.
QImage logo(int size)
{
    QImage pattern =
        Kaleidoscope(size * 0.42, 6).render(QSize(size, size), QPointF(size / 2.0, size / 2.0), 90);
    // The image is painted in premultiplied format and converted to straight alpha on return.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(size / 2.0, size / 2.0);
    const double radius = size / 2.0 - 2;
    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);
    // The clip limits the pattern and the rim shading to the disc.
    p.setClipPath(disc);
    p.drawImage(0, 0, pattern);
    // Darkens only the outer fifth of the radius, from clear at 0.8 to alpha 150 at the edge.
    QRadialGradient rim(centre, radius);
    rim.setColorAt(0.8, QColor(0, 0, 0, 0));
    rim.setColorAt(1.0, QColor(0, 0, 0, 150));
    p.fillPath(disc, rim);
    // Clipping is turned off first, because the stroke straddles the disc's edge and its outer
    // half would otherwise be cut away.
    p.setClipping(false);
    p.strokePath(disc, QPen(QColor(255, 255, 255, 220), size * 0.02));
    // The painter must release the image before convertToFormat copies it.
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// UTF-8 text, converted to QString wherever it is measured or drawn.
struct LicenceLine
{
    const char* name;
    const char* licence;
};

// Two columns, names right-aligned against licences, centred as a block.
double licence_rows(QPainter& p, const QString& family, const std::vector<LicenceLine>& lines, double middle,
                    double baseline)
{
    constexpr double kRowHeight = 68;
    constexpr double kGap = 44;
    const QFont rowFont = font(family, 46);
    const QFontMetricsF metrics(rowFont);
    double nameWidth = 0;
    double licenceWidth = 0;
    for (const LicenceLine& line : lines) {
        nameWidth = std::max(nameWidth, metrics.horizontalAdvance(QString::fromUtf8(line.name)));
        licenceWidth = std::max(licenceWidth, metrics.horizontalAdvance(QString::fromUtf8(line.licence)));
    }
    // Gives the x where names end. The block (names + gap + licences) is centred on `middle`: with
    // names 200, licences 400 and middle 640, the block is 644 wide and starts at 318, names end
    // at 518 and licences start at 562.
    const double column = middle - (nameWidth + kGap + licenceWidth) / 2 + nameWidth;
    p.setFont(rowFont);
    for (const LicenceLine& line : lines) {
        const QString name = QString::fromUtf8(line.name);
        p.setPen(Qt::white);
        p.drawText(QPointF(column - metrics.horizontalAdvance(name), baseline), name);
        p.setPen(kSoftWhite);
        p.drawText(QPointF(column + kGap, baseline), QString::fromUtf8(line.licence));
        baseline += kRowHeight;
    }
    // Returns the baseline one row past the last row, or `baseline` unchanged for an empty list.
    // The caller places the next heading from this value.
    return baseline;
}

QImage credits_screen(const QString& family, const QImage& emblem)
{
    const QSize size(1280, 2272);
    QImage image(size, QImage::Format_RGB32);
    image.fill(kCreditsGround);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double middle = size.width() / 2.0;

    // The 512 px emblem is scaled down into a 340 px square; SmoothPixmapTransform keeps the
    // downscale from looking jagged.
    p.drawImage(QRectF(middle - 170, 130, 340, 340), emblem);
    p.setPen(Qt::white);
    p.setFont(font(family, 150));
    text_centred(p, QStringLiteral("Verandel"), {middle, 650});
    p.setPen(kSoftWhite);
    p.setFont(font(family, 58));
    text_centred(p, QStringLiteral("Version 1.1.0"), {middle, 750});
    text_centred(p, QStringLiteral("made by Brimwell"), {middle, 830});

    p.setPen(QPen(QColor(255, 255, 255, 60), 3));
    p.drawLine(QPointF(middle - 420, 920), QPointF(middle + 420, 920));

    p.setPen(Qt::white);
    p.setFont(font(family, 58));
    text_centred(p, QStringLiteral("Built with"), {middle, 1030});
    const std::vector<LicenceLine> libraries = {
        {"Qt", "GNU LGPL 3.0"},
        {"GLFW", "zlib License"},
        {"GLEW", "Modified BSD and MIT"},
        {"FreeImage", "FreeImage Public License"},
        {"FreeType", "FreeType License"},
        {"Fontconfig", "MIT-style License"},
        {"POCO", "Boost Software License 1.0"},
        {"TinyXML", "zlib License"},
        {"Boost", "Boost Software License 1.0"},
        {"GLM", "MIT License"},
        {"libzip", "BSD 3-Clause License"},
    };
    // The font heading below is placed relative to the point where this table ends, so adding
    // libraries moves it down.
    const double end = licence_rows(p, family, libraries, middle, 1120);

    p.setPen(Qt::white);
    p.setFont(font(family, 58));
    text_centred(p, QStringLiteral("Interface font"), {middle, end + 80});
    licence_rows(p, family, {{"Questrial", "SIL Open Font License 1.1"}}, middle, end + 170);

    p.setPen(QColor(255, 255, 255, 110));
    p.setFont(font(family, 42));
    text_centred(p, QStringLiteral("Click anywhere to close"), {middle, size.height() - 90.0});
    return image;
}

// ---- Help screen ----

constexpr double kHelpScale = 2760.0 / 1300.0; // the toolbar's pixels in a 1300 px wide window, enlarged

// Needs at least two points, with the last two distinct, because the head's direction is the unit
// vector of the final segment. The head is 4.2 line widths long and 1.1 widths of that length
// across, and its tip sits 0.8 width past the line's end to cover the round cap. The call ends
// with a white pen and no brush.
void arrow(QPainter& p, std::initializer_list<QPointF> points, double width)
{
    const QPolygonF path{QVector<QPointF>(points)};
    p.setPen(QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(path);
    const QPointF tip = path.back();
    const QPointF before = path[path.size() - 2];
    const QPointF direction = (tip - before) / std::hypot(tip.x() - before.x(), tip.y() - before.y());
    const QPointF normal(-direction.y(), direction.x());
    const double head = width * 4.2;
    QPolygonF triangle;
    triangle << tip + direction * width * 0.8 << tip - direction * head + normal * head * 0.55
             << tip - direction * head - normal * head * 0.55;
    p.setBrush(Qt::white);
    p.setPen(QPen(Qt::white, width * 0.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolygon(triangle);
    p.setBrush(Qt::NoBrush);
}

struct ToolbarHelp
{
    QString icon; // empty: the palette's colour face
    QString title;
    QString detail;
};

// Draws a grey disc with the icon inset by 7.5% of the width on each side.
void toolbar_button(QPainter& p, QRectF box, const QImage& icon)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(62, 62, 62));
    p.drawEllipse(box);
    p.setBrush(Qt::NoBrush);
    const double inset = box.width() * 0.075;
    p.drawImage(box.adjusted(inset, inset, -inset, -inset), icon);
}

// The sweep starts at 90 degrees. Its six stops fall at 0, 0.2, …, 1, and the last repeats the
// first colour so the sweep meets itself without a seam.
void palette_face(QPainter& p, QRectF box)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(62, 62, 62));
    p.drawEllipse(box);
    QConicalGradient colours(box.center(), 90);
    const QColor stops[] = {QColor(255, 64, 129), QColor(255, 176, 32), QColor(40, 220, 130),
                            QColor(0, 200, 215),  QColor(124, 77, 255), QColor(255, 64, 129)};
    for (int i = 0; i < 6; ++i)
        colours.setColorAt(i / 5.0, stops[i]);
    p.setBrush(colours);
    const double inset = box.width() * 0.14;
    p.drawEllipse(box.adjusted(inset, inset, -inset, -inset));
    p.setBrush(Qt::NoBrush);
}

// The mouse pointer, its tip at `tip`, white with a black rim.
void pointer(QPainter& p, QPointF tip, double scale)
{
    QPolygonF shape;
    for (const QPointF& corner : {QPointF(0, 0), QPointF(0, 46), QPointF(11, 36), QPointF(19, 53),
                                  QPointF(27, 49), QPointF(19, 33), QPointF(33, 33)})
        shape << tip + corner * scale;
    p.setPen(QPen(Qt::black, 3 * scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPolygon(shape);
    p.setBrush(Qt::NoBrush);
}

// Title and detail lines start at the anchor, or end at it when alignRight. The title's baseline
// is 20 px below the anchor and the detail's 78 px below.
void help_label(QPainter& p, const QString& family, const ToolbarHelp& help, QPointF anchor, bool alignRight)
{
    const QFont titleFont = font(family, 58);
    const QFont detailFont = font(family, 40);
    const double titleWidth = QFontMetricsF(titleFont).horizontalAdvance(help.title);
    const double detailWidth = QFontMetricsF(detailFont).horizontalAdvance(help.detail);
    p.setPen(Qt::white);
    p.setFont(titleFont);
    p.drawText(QPointF(alignRight ? anchor.x() - titleWidth : anchor.x(), anchor.y() + 20), help.title);
    p.setPen(kSoftWhite);
    p.setFont(detailFont);
    p.drawText(QPointF(alignRight ? anchor.x() - detailWidth : anchor.x(), anchor.y() + 78), help.detail);
}

// The scale is about 2.123, so a button is about 106 px and top is about 20.6 px. The left group
// spans −260..−42 scaled units from the centre and the right group 42..260, which makes the two
// groups mirror images.
QImage help_screen(const QString& family, const std::vector<NamedPicture>& icons)
{
    const QSize size(2760, 1530);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double middle = size.width() / 2.0;

    // The toolbar as it stands at the top of the window: four buttons each side
    // of the centre, 56 px apart, the outer edges 260 px from the centre.
    const double button = 50 * kHelpScale;
    const double top = 5 * kHelpScale + 10;
    const ToolbarHelp left[] = {
        {"clear", "Background", "colour, or back to the gallery"},
        {"color-gradient", "Gradient or one colour", "along the palette, or one colour"},
        {"", "Colours", "choose a colour, edit the palette"},
        {"brush-line", "Brush", "five brushes and their settings"},
    };
    const ToolbarHelp right[] = {
        {"mode-hexa-full", "Symmetry", "circle, hexagons, square or squares"},
        {"glow", "Glow", "how brightly the strokes shine"},
        {"pause", "Pause", "stop or restart the turning"},
        {"overflow", "More", "save a picture, help, about"},
    };
    constexpr double kFirstRow = 330;
    constexpr double kRowStep = 150;
    const double lineWidth = 5;
    for (int i = 0; i < 4; ++i) {
        // Left group: the outermost button is labelled on the top row, so no leader crosses another.
        const double leftX = middle + (-260 + 56 * i) * kHelpScale;
        const QRectF leftBox(leftX, top, button, button);
        if (left[i].icon.isEmpty())
            palette_face(p, leftBox);
        else
            toolbar_button(p, leftBox, find_icon(icons, left[i].icon));
        const double leftRow = kFirstRow + kRowStep * i;
        const double leftLabelEdge = middle - 640;
        // Each leader runs level from just past the label, along the row, to the button's centre
        // x, then up, ending 22 px below the button.
        arrow(p,
              {QPointF(leftLabelEdge + 30, leftRow), QPointF(leftBox.center().x(), leftRow),
               QPointF(leftBox.center().x(), leftBox.bottom() + 22)},
              lineWidth);
        // Shifting the anchor up by 20 puts the title's baseline exactly on the leader's row.
        help_label(p, family, left[i], QPointF(leftLabelEdge, leftRow - 20), true);

        // Right group: likewise, the outermost button on the top row.
        const int k = 3 - i;
        const double rightX = middle + (42 + 56 * k) * kHelpScale;
        const QRectF rightBox(rightX, top, button, button);
        toolbar_button(p, rightBox, find_icon(icons, right[k].icon));
        const double rightRow = kFirstRow + kRowStep * i;
        const double rightLabelEdge = middle + 640;
        arrow(p,
              {QPointF(rightLabelEdge - 30, rightRow), QPointF(rightBox.center().x(), rightRow),
               QPointF(rightBox.center().x(), rightBox.bottom() + 22)},
              lineWidth);
        help_label(p, family, right[k], QPointF(rightLabelEdge, rightRow - 20), false);
    }

    // The toolbar toggle: a bare arrow at the very top, between the groups.
    const QRectF toggle(middle - button / 2, 8, button, button * 0.75);
    p.drawImage(toggle, find_icon(icons, "arrow-down"));
    // Four rows below the first, plus 40 px: 330 + 600 + 40 = 970. The leader starts 70 px above
    // that text and points upward.
    const double toggleRow = kFirstRow + kRowStep * 4 + 40;
    arrow(p, {QPointF(middle, toggleRow - 70), QPointF(middle, toggle.bottom() + 22)}, lineWidth);
    p.setPen(Qt::white);
    p.setFont(font(family, 58));
    text_centred(p, QStringLiteral("Show or hide the toolbar"), {middle, toggleRow});

    // Painting: a stroke with the pointer that drew it.
    p.setPen(Qt::white);
    p.setFont(font(family, 72));
    text_centred(p, QStringLiteral("Drag anywhere to paint"), {middle, 1120});
    // The stroke ends where the pointer's tip is drawn, so the pointer appears to have drawn it.
    QPainterPath stroke(QPointF(middle - 330, 1250));
    stroke.cubicTo(QPointF(middle - 150, 1160), QPointF(middle + 120, 1320), QPointF(middle + 300, 1215));
    p.strokePath(stroke, QPen(QColor(255, 255, 255, 210), 10, Qt::SolidLine, Qt::RoundCap));
    pointer(p, QPointF(middle + 300, 1215), 1.6);

    // Leaving: the Esc key.
    const QRectF key(200, 1130, 170, 130);
    p.setPen(QPen(Qt::white, 6));
    p.drawRoundedRect(key, 22, 22);
    p.setFont(font(family, 56));
    text_centred(p, QStringLiteral("Esc"), {key.center().x(), key.center().y() + 20});
    p.setFont(font(family, 58));
    p.drawText(QPointF(key.right() + 45, key.center().y() - 6), QStringLiteral("back to the gallery"));
    p.setPen(kSoftWhite);
    p.setFont(font(family, 40));
    p.drawText(QPointF(key.right() + 45, key.center().y() + 52), QStringLiteral("your artwork is saved"));

    p.setPen(QColor(255, 255, 255, 120));
    p.setFont(font(family, 44));
    const QString close = QStringLiteral("Click anywhere to close");
    // Right-aligned 200 px from the right edge, on the same level as the Esc key's text.
    p.drawText(
        QPointF(size.width() - 200 - QFontMetricsF(p.font()).horizontalAdvance(close), key.center().y() + 16),
        close);

    // Turning: the strip along the bottom edge.
    p.setPen(Qt::white);
    p.setFont(font(family, 52));
    // Both arrows point outward from the centred sentence, spanning 760 to 1100 px from the centre
    // on each side.
    const double bottom = size.height() - 70.0;
    text_centred(p, QStringLiteral("Drag along the bottom edge to turn the pattern"), {middle, bottom});
    arrow(p, {QPointF(middle - 760, bottom - 18), QPointF(middle - 1100, bottom - 18)}, lineWidth);
    arrow(p, {QPointF(middle + 760, bottom - 18), QPointF(middle + 1100, bottom - 18)}, lineWidth);
    return image;
}

} // namespace

// Entries are returned in this order. `icons` must hold every name that help_screen asks for, or
// the call throws.
std::vector<NamedPicture> draw_screens(const QString& fontFamily, const std::vector<NamedPicture>& icons)
{
    const QImage emblem = logo(512);
    return {
        {QStringLiteral("images/splashScreen_iPhone.png"), splash_screen(fontFamily)},
        {QStringLiteral("images/helpScreen_desktop.png"), help_screen(fontFamily, icons)},
        {QStringLiteral("images/creditsScreen_desktop.png"), credits_screen(fontFamily, emblem)},
        {QStringLiteral("images/verandel_logo.png"), emblem},
    };
}

} // namespace bw::pictures
