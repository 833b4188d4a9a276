/*
 * Paints a random picture of glass pieces once into a seed image that covers an equilateral
 * triangle plus a margin, then renders any view of it as a three-mirror kaleidoscope. The
 * constructor fills a radial ground, then draws shards, threads, beads and sparkles through one
 * SeedPainter whose single seeded generator supplies every random value, so the same side and seed
 * always give the same seed image. render maps each output pixel into triangle coordinates, fold
 * reflects that point into the triangle, and sample reads the seed bilinearly at it.
 */
#include "kaleidoscope.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <random>

namespace bw::pictures {
namespace {

constexpr double kSqrt3 = 1.7320508075688772;
constexpr int kMargin = 8; // seed pixels beyond the triangle, so sampling at its walls stays inside

// Jewel tones of stained glass, and the dark ground between the pieces.
const std::array<QColor, 7> kPalette = {
    QColor(255, 64, 129), QColor(0, 200, 215), QColor(255, 176, 32), QColor(124, 77, 255),
    QColor(40, 220, 130), QColor(255, 96, 48), QColor(64, 140, 255),
};
const QColor kGround(10, 8, 24);

// Wraps one painter on the seed image and one generator; every shape draws its randomness from
// that generator, so the order and number of calls decide the whole picture.
class SeedPainter
{
public:
    SeedPainter(QImage& image, unsigned seed) : mPainter(&image), mRandom(seed)
    {
        mPainter.setRenderHint(QPainter::Antialiasing);
    }

    double uniform(double low, double high)
    {
        return std::uniform_real_distribution<double>(low, high)(mRandom);
    }
    QColor colour()
    {
        // Picks each of the seven palette entries with equal chance; the upper bound is inclusive.
        return kPalette[std::uniform_int_distribution<std::size_t>(0, kPalette.size() - 1)(mRandom)];
    }

    // A translucent glass shard: a small irregular polygon, lit from one side,
    // that brightens whatever glass lies under it.
    void shard(QPointF centre, double size)
    {
        // uniform(0, 3) truncates to 0, 1 or 2, so a shard has three to five corners.
        const int corners = 3 + int(uniform(0, 3));
        QPolygonF polygon;
        const double turn = uniform(0, 2 * M_PI);
        for (int i = 0; i < corners; ++i) {
            // Each corner moves by at most a quarter of the angular step, so neighbouring corners
            // stay at least half a step apart, keep their order, and the polygon never crosses
            // itself.
            const double a = turn + 2 * M_PI * (i + uniform(-0.25, 0.25)) / corners;
            const double r = size * uniform(0.6, 1.0);
            polygon << centre + QPointF(r * std::cos(a), r * std::sin(a));
        }
        const QColor base = colour();
        // The gradient runs across the shard's bounding square, from its top-left corner (lighter)
        // to its bottom-right corner (darker).
        QLinearGradient light(centre - QPointF(size, size), centre + QPointF(size, size));
        light.setColorAt(0.0, base.lighter(140));
        light.setColorAt(1.0, base.darker(160));
        QPainterPath path;
        path.addPolygon(polygon);
        path.closeSubpath();
        // Saving and restoring keeps the composition mode and opacity from carrying into later
        // shapes.
        mPainter.save();
        mPainter.setCompositionMode(QPainter::CompositionMode_Screen);
        mPainter.setOpacity(uniform(0.45, 0.8));
        mPainter.fillPath(path, light);
        mPainter.setOpacity(0.75);
        mPainter.strokePath(path,
                            QPen(base.lighter(175), size * 0.03, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        mPainter.restore();
    }

    // A speck of light.
    void sparkle(QPointF centre, double radius)
    {
        QRadialGradient glow(centre, radius);
        glow.setColorAt(0.0, QColor(255, 255, 255, 230));
        glow.setColorAt(0.3, QColor(255, 240, 220, 120));
        glow.setColorAt(1.0, QColor(255, 255, 255, 0));
        mPainter.save();
        // Plus adds the glow onto the glass, so overlapping sparkles saturate towards white.
        mPainter.setCompositionMode(QPainter::CompositionMode_Plus);
        mPainter.setPen(Qt::NoPen);
        mPainter.setBrush(glow);
        mPainter.drawEllipse(centre, radius, radius);
        mPainter.restore();
    }

    // A glass bead: a sphere with a highlight.
    void bead(QPointF centre, double radius)
    {
        const QColor base = colour();
        // Moving the gradient's centre up and left by 0.35 radius puts the white highlight
        // off-centre.
        QRadialGradient sphere(centre - QPointF(radius * 0.35, radius * 0.35), radius * 1.3);
        sphere.setColorAt(0.0, QColor(255, 255, 255));
        sphere.setColorAt(0.25, base.lighter(130));
        sphere.setColorAt(1.0, base.darker(220));
        mPainter.setBrush(sphere);
        mPainter.setPen(Qt::NoPen);
        mPainter.drawEllipse(centre, radius, radius);
    }

    // A glowing thread: a wide faint stroke under a narrow bright one, added
    // onto what lies below, as the painting program's glow does.
    void thread(QPointF from, QPointF control1, QPointF control2, QPointF to, double width)
    {
        QPainterPath path(from);
        path.cubicTo(control1, control2, to);
        const QColor base = colour();
        mPainter.save();
        mPainter.setCompositionMode(QPainter::CompositionMode_Plus);
        // Three halos, from widest and faintest to narrowest: for width 2, strokes 12, 6 and 3.2
        // pixels wide with alpha 18, 40 and 90. They are summed under Plus mode, and a narrow
        // bright core is drawn over them.
        for (const auto& [scale, alpha] : {std::pair{6.0, 18}, std::pair{3.0, 40}, std::pair{1.6, 90}}) {
            QColor c = base;
            c.setAlpha(alpha);
            mPainter.strokePath(path, QPen(c, width * scale, Qt::SolidLine, Qt::RoundCap));
        }
        mPainter.strokePath(path, QPen(base.lighter(160), width * 0.7, Qt::SolidLine, Qt::RoundCap));
        mPainter.restore();
    }

private:
    QPainter mPainter;
    std::mt19937 mRandom;
};

// Mixes each channel with rounding; for example t = 0.5 between 0 and 255 gives int(128.0) = 128.
// The result is always opaque.
QRgb lerp_rgb(QRgb a, QRgb b, double t)
{
    const auto mix = [t](int x, int y) { return int(x + (y - x) * t + 0.5); };
    return qRgb(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b)));
}

} // namespace

// For side 600 the height is about 519.6, so the seed image is 616 × 535 pixels: the triangle plus
// kMargin on each side.
Kaleidoscope::Kaleidoscope(double side, unsigned seed)
    : mSide(side), mHeight(side * kSqrt3 / 2),
      mSeed(int(side) + 2 * kMargin, int(mHeight) + 2 * kMargin, QImage::Format_RGB32)
{
    {
        // A ground that darkens from one corner, so the mirrors show it too.
        QPainter ground(&mSeed);
        // The glow is centred on the middle of the base wall (y = 0) and fades into kGround one
        // side-length away.
        QRadialGradient shade(QPointF(kMargin + side * 0.5, kMargin), side);
        shade.setColorAt(0.0, QColor(34, 18, 66));
        shade.setColorAt(1.0, kGround);
        ground.fillRect(mSeed.rect(), shade);
    }
    SeedPainter painter(mSeed, seed);
    // Points range 10% beyond each side of the triangle's bounding box, so pieces can cross the
    // walls and fill the margin.
    const auto somewhere = [&] {
        return QPointF(kMargin + painter.uniform(-0.1, 1.1) * side,
                       kMargin + painter.uniform(-0.1, 1.1) * mHeight);
    };
    // Layers are drawn in this order, each over the last. Changing any count or range changes the
    // random values that every later piece receives.
    for (int i = 0; i < 20; ++i)
        painter.shard(somewhere(), side * painter.uniform(0.07, 0.22));
    for (int i = 0; i < 8; ++i)
        painter.thread(somewhere(), somewhere(), somewhere(), somewhere(),
                       side * painter.uniform(0.005, 0.012));
    for (int i = 0; i < 8; ++i)
        painter.bead(somewhere(), side * painter.uniform(0.012, 0.03));
    for (int i = 0; i < 24; ++i)
        painter.sparkle(somewhere(), side * painter.uniform(0.01, 0.03));
}

// Both normals are unit vectors pointing into the triangle. For example, (0, −5) first becomes (0,
// 5); its dot product with leftNormal is −2.5, so it is reflected to about (4.33, 2.5), which lies
// beyond no wall. The step cap bounds the loop for points far away.
QPointF Kaleidoscope::fold(QPointF p) const
{
    // Walls: y = 0; the line from (0, 0) to the apex; the line from (side, 0) to
    // the apex. Reflect in any wall the point lies beyond until it lies beyond none.
    const QPointF leftNormal(kSqrt3 / 2, -0.5);
    const QPointF rightNormal(-kSqrt3 / 2, -0.5);
    const QPointF rightCorner(mSide, 0);
    for (int step = 0; step < 10000; ++step) {
        if (p.y() < 0) {
            p.setY(-p.y());
            continue;
        }
        const double left = QPointF::dotProduct(p, leftNormal);
        if (left < 0) {
            p -= 2 * left * leftNormal;
            continue;
        }
        const double right = QPointF::dotProduct(p - rightCorner, rightNormal);
        if (right < 0) {
            p -= 2 * right * rightNormal;
            continue;
        }
        break;
    }
    return p;
}

// Subtracting 0.5 aligns pixel centres. The clamp limits x to width − 1.001, so x0 + 1 is at most
// the last column; with width 616, x0 is at most 614 and the read reaches 615.
QRgb Kaleidoscope::sample(QPointF point) const
{
    const double x = std::clamp(point.x() + kMargin - 0.5, 0.0, mSeed.width() - 1.001);
    const double y = std::clamp(point.y() + kMargin - 0.5, 0.0, mSeed.height() - 1.001);
    const int x0 = int(x);
    const int y0 = int(y);
    // Format_RGB32 stores one 32-bit QRgb per pixel, so each scan line can be read as an array of
    // QRgb.
    const auto* row0 = reinterpret_cast<const QRgb*>(mSeed.constScanLine(y0));
    const auto* row1 = reinterpret_cast<const QRgb*>(mSeed.constScanLine(y0 + 1));
    const QRgb top = lerp_rgb(row0[x0], row0[x0 + 1], x - x0);
    const QRgb bottom = lerp_rgb(row1[x0], row1[x0 + 1], x - x0);
    return lerp_rgb(top, bottom, y - y0);
}

// The output pixel at `centre` maps to the triangle's corner (0, 0). Each pixel centre's offset is
// rotated by the angle, then folded and sampled. At 90 degrees c is about 0 and s is 1, so an
// offset (dx, dy) becomes (dy, −dx).
QImage Kaleidoscope::render(QSize size, QPointF centre, double degrees) const
{
    QImage image(size, QImage::Format_RGB32);
    const double a = degrees * M_PI / 180;
    const double c = std::cos(a);
    const double s = std::sin(a);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const double dx = x + 0.5 - centre.x();
            const double dy = y + 0.5 - centre.y();
            row[x] = sample(fold(QPointF(c * dx + s * dy, -s * dx + c * dy)));
        }
    }
    return image;
}

} // namespace bw::pictures
