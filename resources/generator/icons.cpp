/*
 * Draws the program's icons, each as a function that paints white shapes on an IconCanvas in
 * 24-unit grid coordinates. The kIcons table pairs each output name with its drawing function and
 * pixel size, and draw_icons runs every entry on a fresh canvas, collecting the finished images
 * under icons/<name>.png. The brush icons all follow brush_curve: sample_curve spreads points
 * evenly by length along it, and ribbon turns those samples into filled bands of varying width and
 * offset. The symmetry icons place points with polar and build hexagon outlines from it.
 */
#include "icons.h"

#include "icon_canvas.h"

#include <QLineF>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QTransform>
#include <QtMath>

#include <cmath>
#include <functional>

namespace bw::pictures {
namespace {

// Pixel size of the icons; the canvas maps the 24-unit grid onto it.
constexpr int kIconSize = 160;
constexpr int kLargeIconSize = 256; // the brush settings entry is shown larger than the rest
constexpr QPointF kCentre(12, 12);

// ---- Brush strokes: every brush icon follows the same S-shaped stroke ----

QPainterPath brush_curve()
{
    // One cubic from (3.6, 16.8) to (20.4, 7.2); every brush icon strokes, samples or offsets this
    // same curve.
    QPainterPath path(QPointF(3.6, 16.8));
    path.cubicTo(QPointF(7.2, 3.0), QPointF(16.8, 21.0), QPointF(20.4, 7.2));
    return path;
}

// One sample: the point on the curve, the unit normal made by turning the direction of travel, and
// that direction as an angle.
struct CurveSample
{
    QPointF point;
    QPointF normal;
    double angle; // direction of travel, radians, y down
};

// Points spread evenly by length along the curve, with the direction of travel.
std::vector<CurveSample> sample_curve(const QPainterPath& path, int count)
{
    // Flatten finely (the grid is only 24 units across), then walk the polyline.
    constexpr double kFine = 100;
    // Scaling by 100 before flattening makes the polyline fine against the 24-unit grid; points
    // are divided back by kFine below. Only the first subpath is used.
    const QPolygonF fine = path.toSubpathPolygons(QTransform::fromScale(kFine, kFine)).front();
    // lengths[i] is the running length up to fine[i], in the scaled units.
    std::vector<double> lengths{0};
    for (int i = 1; i < fine.size(); ++i)
        lengths.push_back(lengths.back() + QLineF(fine[i - 1], fine[i]).length());
    std::vector<CurveSample> samples;
    std::size_t segment = 1;
    for (int i = 0; i < count; ++i) {
        // Targets run evenly from 0 at i = 0 to the full length at i = count - 1, so count must be
        // at least 2.
        const double target = lengths.back() * i / (count - 1);
        // Targets only grow, so the segment index only moves forward and stops at the last
        // segment.
        while (segment + 1 < lengths.size() && lengths[segment] < target)
            ++segment;
        const QPointF a = fine[int(segment) - 1] / kFine;
        const QPointF b = fine[int(segment)] / kFine;
        const double span = lengths[segment] - lengths[segment - 1];
        // Fraction of the way through the segment; a zero-length segment gives 0, taking its start
        // point.
        const double f = span > 0 ? (target - lengths[segment - 1]) / span : 0;
        const double angle = std::atan2(b.y() - a.y(), b.x() - a.x());
        const QPointF direction(std::cos(angle), std::sin(angle));
        // The normal (-dy, dx) turns travel by 90 degrees; moving right along x, it points down
        // the y-down grid.
        samples.push_back({a + (b - a) * f, QPointF(-direction.y(), direction.x()), angle});
    }
    return samples;
}

// A band along the curve, shifted sideways by offset(t) and width(t) wide.
QPainterPath ribbon(const QPainterPath& curve, const std::function<double(const CurveSample&, double)>& width,
                    double offset)
{
    // 160 samples per side, so the outline has 320 points.
    const std::vector<CurveSample> samples = sample_curve(curve, 160);
    QPolygonF outline;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = double(i) / (samples.size() - 1);
        const CurveSample& s = samples[i];
        // One edge of the band at offset + width/2 is laid down walking forward along the curve.
        outline << s.point + s.normal * (offset + width(s, t) / 2);
    }
    // The other edge is walked back from the last sample to the first, so the two edges join into
    // one closed loop.
    for (std::size_t i = samples.size(); i-- > 0;) {
        const double t = double(i) / (samples.size() - 1);
        const CurveSample& s = samples[i];
        outline << s.point + s.normal * (offset - width(s, t) / 2);
    }
    QPainterPath path;
    path.addPolygon(outline);
    path.closeSubpath();
    return path;
}

// Stroke width of the brush icons in grid units, wider than kStroke.
constexpr double kBrushStroke = 2.1;

void brush_line(IconCanvas& c)
{
    c.stroke(brush_curve(), kBrushStroke);
}

// Hairy brush: a sheaf of fine strands that taper at both ends.
void brush_hairy(IconCanvas& c)
{
    const QPainterPath curve = brush_curve();
    const double offsets[] = {-2.4, -0.8, 0.8, 2.4};
    for (double offset : offsets) {
        // Outer strands are shorter: offset 2.4 gives length 0.808, offset 0.8 gives 0.936.
        const double length = 1.0 - std::abs(offset) * 0.08;
        c.fill(ribbon(
            curve,
            [length](const CurveSample&, double t) {
                // Maps t from (1 - length)/2 to (1 + length)/2 onto 0..1 and clamps, so each
                // strand is centred on the curve; for length 0.808 it starts at t = 0.096.
                const double reach = std::clamp((t - (1 - length) / 2) / length, 0.0, 1.0);
                // The 0.45 power keeps the strand near full width for most of its run and pinches
                // it only near the ends; peak width is 1.05.
                return 1.05 * std::pow(std::sin(M_PI * reach), 0.45);
            },
            offset));
    }
}

void brush_dashed(IconCanvas& c)
{
    // Four dashes that start and end with the stroke; pattern lengths are in stroke widths.
    constexpr int kDashes = 4;
    constexpr double kDash = 1.4;
    const QPainterPath curve = brush_curve();
    // Qt dash lengths count in pen widths, so the curve length is divided by the stroke width;
    // four dashes of 1.4 and three equal gaps fill the whole curve.
    const double gap = (curve.length() / kBrushStroke - kDashes * kDash) / (kDashes - 1);
    QPen pen(Qt::white, kBrushStroke, Qt::CustomDashLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setDashPattern({kDash, gap});
    // Painted with the painter directly because stroke() always builds its own solid pen.
    c.painter().strokePath(curve, pen);
}

void brush_dotted(IconCanvas& c)
{
    // Eight samples evenly spaced by length, the first and last at the curve's ends.
    for (const CurveSample& s : sample_curve(brush_curve(), 8))
        c.dot(s.point, 1.35);
}

// Calligraphic brush: two strokes of a flat nib held at 45 degrees, thick where
// the stroke runs across the nib and thin where it runs along it.
void brush_calligraphic(IconCanvas& c)
{
    const QPainterPath curve = brush_curve();
    const auto nib = [](const CurveSample& s, double t) {
        // Largest when sin(angle + 45 degrees) is 1, at angle 45 degrees (down and right on the
        // y-down grid), smallest at -45; width runs 0.55 to 2.95.
        const double across = std::abs(std::sin(s.angle + M_PI / 4));
        // Ends start at 0.35 of full width and reach full width once t or 1 - t passes about
        // 0.046.
        const double ends = std::min(1.0, std::min(t, 1 - t) * 14 + 0.35);
        return (0.55 + 2.4 * across) * ends;
    };
    c.fill(ribbon(curve, nib, -1.9));
    c.fill(ribbon(curve, nib, 1.9));
}

void brush_reset(IconCanvas& c)
{
    constexpr double kRadius = 7.6;
    QPainterPath arc;
    const QRectF box(kCentre.x() - kRadius, kCentre.y() - kRadius, 2 * kRadius, 2 * kRadius);
    // The arc starts at 125 degrees and sweeps 285, leaving a 75 degree gap where the arrow head
    // sits.
    arc.arcMoveTo(box, 125);
    arc.arcTo(box, 125, 285);
    c.stroke(arc);
    // Arrow head at the start of the arc, pointing against the sweep (counter-clockwise on screen).
    const double a = qDegreesToRadians(125.0);
    // The sine is subtracted because Qt arc angles count with y up; this puts the tip on the arc's
    // starting point.
    const QPointF tip(kCentre.x() + kRadius * std::cos(a), kCentre.y() - kRadius * std::sin(a));
    const QPointF tangent(std::sin(a), std::cos(a)); // direction of travel at the start, y down
    const QPointF normal(-tangent.y(), tangent.x());
    // The head's apex lies 3.4 ahead of this point, and its base 3.0 to each side and 0.6 behind
    // it.
    const QPointF back = tip - tangent * 0.2;
    QPainterPath head(back + tangent * 3.4);
    head.lineTo(back + normal * 3.0 - tangent * 0.6);
    head.lineTo(back - normal * 3.0 - tangent * 0.6);
    head.closeSubpath();
    c.fill(head);
    // A thin outline over the fill rounds the triangle's corners.
    c.painter().strokePath(head, QPen(Qt::white, 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void brush_settings(IconCanvas& c)
{
    const double rows[] = {6.5, 12, 17.5};
    const double knobs[] = {15.5, 8.5, 13.5};
    constexpr double kKnob = 2.4;
    for (int i = 0; i < 3; ++i) {
        c.line({4, rows[i]}, {20, rows[i]});
        // The track is cut away 1.3 beyond the knob's ring before the ring is drawn; drawn in the
        // other order, the erase would cut the ring itself.
        c.erase(circle_path({knobs[i], rows[i]}, kKnob + 1.3));
        c.ring({knobs[i], rows[i]}, kKnob);
    }
}

// ---- Colour ----

// The background menu: a paint bucket pouring, with a drop beside it.
void background_fill(IconCanvas& c)
{
    QPainter& p = c.painter();
    p.save();
    // The pail is drawn in a frame moved to (10.2, 12.6) and turned -45 degrees; restore returns
    // to grid coordinates before the drop.
    p.translate(10.2, 12.6);
    p.rotate(-45);
    const QPainterPath pail = rounded_rect(-5.2, -5.2, 10.4, 10.4, 1.6);
    c.stroke(pail);
    // Paint fills the lower half of the tilted pail.
    QPainterPath paint =
        rounded_rect(-5.2, -5.2, 10.4, 10.4, 1.6).intersected(rounded_rect(-7, -0.2, 14, 8, 0));
    c.fill(paint);
    // Handle over the top.
    QPainterPath handle(QPointF(-2.9, -5.2));
    handle.cubicTo(QPointF(-2.9, -11.0), QPointF(2.9, -11.0), QPointF(2.9, -5.2));
    c.stroke(handle, 1.4);
    p.restore();
    // The drop falling from the lip.
    QPainterPath drop(QPointF(19.2, 11.6));
    drop.cubicTo(QPointF(19.2, 11.6), QPointF(21.4, 14.7), QPointF(21.4, 16.0));
    drop.cubicTo(QPointF(21.4, 17.3), QPointF(20.4, 18.2), QPointF(19.2, 18.2));
    drop.cubicTo(QPointF(18.0, 18.2), QPointF(17.0, 17.3), QPointF(17.0, 16.0));
    drop.cubicTo(QPointF(17.0, 14.7), QPointF(19.2, 11.6), QPointF(19.2, 11.6));
    c.fill(drop);
}

void color_gradient(IconCanvas& c)
{
    c.ring(kCentre, 9.0);
    // The ramp runs from bottom-left to top-right: opaque up to 15% of the way, then fading to
    // alpha 20.
    QLinearGradient ramp(QPointF(5.5, 18.5), QPointF(18.5, 5.5));
    ramp.setColorAt(0.0, QColor(255, 255, 255, 255));
    ramp.setColorAt(0.15, QColor(255, 255, 255, 255));
    ramp.setColorAt(1.0, QColor(255, 255, 255, 20));
    // Filled with the painter directly, since fill() only paints solid white.
    c.painter().fillPath(circle_path(kCentre, 6.3), ramp);
}

void color_solid(IconCanvas& c)
{
    c.ring(kCentre, 9.0);
    c.dot(kCentre, 6.3);
}

void color_pick(IconCanvas& c)
{
    QPainter& p = c.painter();
    p.save();
    p.translate(12.6, 11.4);
    p.rotate(45);
    c.fill(rounded_rect(-2.9, -11.0, 5.8, 6.8, 2.9)); // bulb
    c.fill(rounded_rect(-4.6, -4.9, 9.2, 2.6, 1.2));  // collar
    QPainterPath tube(QPointF(-2.1, -2.0));
    tube.lineTo(-2.1, 6.2);
    tube.lineTo(0, 9.8);
    tube.lineTo(2.1, 6.2);
    tube.lineTo(2.1, -2.0);
    c.stroke(tube, 1.5);
    p.restore();
}

// ---- Symmetry modes: the cell cut into its mirrored triangles, one of them filled ----

constexpr double kFineStroke = 1.0;

// Angles grow clockwise on the y-down grid, so -90 degrees points straight up.
QPointF polar(QPointF centre, double radius, double degrees)
{
    const double a = qDegreesToRadians(degrees);
    return centre + QPointF(radius * std::cos(a), radius * std::sin(a));
}

void mode_circle(IconCanvas& c)
{
    constexpr double kRadius = 9.4;
    QPainterPath wedge(kCentre);
    // In Qt's y-up arc angles, 90 is the top and a -30 sweep turns clockwise, giving a wedge from
    // the top to 30 degrees right of it.
    wedge.arcTo(QRectF(kCentre.x() - kRadius, kCentre.y() - kRadius, 2 * kRadius, 2 * kRadius), 90, -30);
    wedge.closeSubpath();
    c.fill(wedge);
    for (int i = 0; i < 3; ++i)
        c.line(polar(kCentre, kRadius, -90 + 60 * i), polar(kCentre, kRadius, 90 + 60 * i), kFineStroke);
    c.ring(kCentre, kRadius);
}

QPainterPath hexagon(QPointF centre, double radius)
{
    QPolygonF corners;
    for (int i = 0; i < 6; ++i)
        corners << polar(centre, radius, -90 + 60 * i);
    corners << corners.front();
    QPainterPath path;
    path.addPolygon(corners);
    path.closeSubpath();
    return path;
}

void mode_hexagon_tiling(IconCanvas& c)
{
    constexpr double kRadius = 4.3;
    // r times the square root of 3 is the spacing of edge-sharing point-top hexagons: 4.3 gives
    // about 7.45.
    const double pitch = kRadius * std::sqrt(3.0);
    // One of the centre cell's six wedges, the pair of mirrored triangles the stroke is folded into.
    QPainterPath source(kCentre);
    source.lineTo(polar(kCentre, kRadius, -90));
    source.lineTo(polar(kCentre, kRadius, -30));
    source.closeSubpath();
    c.fill(source);
    c.stroke(hexagon(kCentre, kRadius), 1.3);
    for (int i = 0; i < 6; ++i)
        c.stroke(hexagon(polar(kCentre, pitch, -60 + 60 * i), kRadius), 1.3);
}

void mode_square(IconCanvas& c)
{
    constexpr double kLow = 3.5;
    constexpr double kHigh = 20.5;
    // Triangle from the centre to the middle of the top edge and the top-right corner: one of the
    // eight parts the mirrors cut.
    QPainterPath source(kCentre);
    source.lineTo(12, kLow);
    source.lineTo(kHigh, kLow);
    source.closeSubpath();
    c.fill(source);
    c.line({kLow, kLow}, {kHigh, kHigh}, kFineStroke);
    c.line({kHigh, kLow}, {kLow, kHigh}, kFineStroke);
    c.line({12, kLow}, {12, kHigh}, kFineStroke);
    c.line({kLow, 12}, {kHigh, 12}, kFineStroke);
    c.stroke(rounded_rect(kLow, kLow, kHigh - kLow, kHigh - kLow, 0.8));
}

// Many square cells side by side, each cut by its mirrors.
void mode_square_tiling(IconCanvas& c)
{
    constexpr double kLow = 3.2;
    constexpr double kGap = 2.2;
    // (24 - 6.4 - 2.2) / 2 = 7.7 grid units per cell.
    constexpr double kCell = (24 - 2 * kLow - kGap) / 2;
    // The filled part runs from the top-left cell's centre to its top edge, one eighth of that
    // cell.
    QPainterPath source(QPointF(kLow + kCell / 2, kLow + kCell / 2));
    source.lineTo(kLow, kLow);
    source.lineTo(kLow + kCell, kLow);
    source.closeSubpath();
    c.fill(source);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            const double x = kLow + column * (kCell + kGap);
            const double y = kLow + row * (kCell + kGap);
            c.line({x, y}, {x + kCell, y + kCell}, kFineStroke);
            c.line({x + kCell, y}, {x, y + kCell}, kFineStroke);
            c.stroke(rounded_rect(x, y, kCell, kCell, 0.6), 1.4);
        }
    }
}

// ---- Playback, glow, menus ----

void pause(IconCanvas& c)
{
    c.fill(rounded_rect(6.2, 5.0, 4.0, 14.0, 1.2));
    c.fill(rounded_rect(13.8, 5.0, 4.0, 14.0, 1.2));
}

void play(IconCanvas& c)
{
    QPainterPath triangle(QPointF(7.8, 5.6));
    triangle.lineTo(18.6, 12);
    triangle.lineTo(7.8, 18.4);
    triangle.closeSubpath();
    c.fill(triangle);
    // The outline rounds the corners and grows the triangle by half the pen width.
    c.painter().strokePath(triangle, QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void glow(IconCanvas& c)
{
    QRadialGradient halo(kCentre, 10.5);
    halo.setColorAt(0.0, QColor(255, 255, 255, 150));
    halo.setColorAt(0.45, QColor(255, 255, 255, 60));
    halo.setColorAt(1.0, QColor(255, 255, 255, 0));
    c.painter().fillPath(circle_path(kCentre, 10.5), halo);
    c.dot(kCentre, 3.6);
    for (int i = 0; i < 8; ++i) {
        // Even rays reach 10.2 and odd ones 8.6, all starting at 6.1 so they clear the central
        // dot.
        const double outer = (i % 2 == 0) ? 10.2 : 8.6;
        c.line(polar(kCentre, 6.1, -90 + 45 * i), polar(kCentre, outer, -90 + 45 * i));
    }
}

void overflow(IconCanvas& c)
{
    for (double y : {5.6, 12.0, 18.4})
        c.dot({12, y}, 1.95);
}

void arrow_down(IconCanvas& c)
{
    c.polyline({{4.2, 8.2}, {12, 16.0}, {19.8, 8.2}}, 2.3);
}

void help(IconCanvas& c)
{
    c.ring(kCentre, 9.6);
    QPainterPath hook(QPointF(9.1, 9.7));
    hook.cubicTo(QPointF(9.1, 7.9), QPointF(10.4, 6.8), QPointF(12.0, 6.8));
    hook.cubicTo(QPointF(13.7, 6.8), QPointF(14.9, 7.9), QPointF(14.9, 9.5));
    hook.cubicTo(QPointF(14.9, 11.5), QPointF(12.0, 11.7), QPointF(12.0, 13.9));
    c.stroke(hook);
    c.dot({12, 17.2}, 1.2);
}

void info(IconCanvas& c)
{
    c.ring(kCentre, 9.6);
    c.dot({12, 7.4}, 1.2);
    c.line({12, 10.7}, {12, 17.0});
}

void export_image(IconCanvas& c)
{
    // A picture with a mountain, its corner opened by an arrow leaving it.
    QPainterPath frame(QPointF(11.5, 6.0));
    frame.lineTo(6.0, 6.0);
    frame.quadTo(4.0, 6.0, 4.0, 8.0);
    frame.lineTo(4.0, 18.0);
    frame.quadTo(4.0, 20.0, 6.0, 20.0);
    frame.lineTo(16.0, 20.0);
    frame.quadTo(18.0, 20.0, 18.0, 18.0);
    frame.lineTo(18.0, 12.5);
    c.stroke(frame);
    QPainterPath mountain(QPointF(6.6, 17.6));
    mountain.lineTo(9.6, 13.4);
    mountain.lineTo(12.4, 17.6);
    mountain.closeSubpath();
    c.fill(mountain);
    c.painter().strokePath(mountain, QPen(Qt::white, 0.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The shaft runs to the corner (19.8, 4.2), where the polyline below forms the head.
    c.line({11.6, 12.4}, {19.8, 4.2});
    c.polyline({{14.4, 4.2}, {19.8, 4.2}, {19.8, 9.6}});
}

// ---- Gallery ----

void gallery_grid(IconCanvas& c)
{
    for (double y : {4.0, 13.0})
        for (double x : {4.0, 13.0})
            c.stroke(rounded_rect(x, y, 7.0, 7.0, 1.6));
}

void gallery_new(IconCanvas& c)
{
    c.line({12, 4.5}, {12, 19.5}, 2.1);
    c.line({4.5, 12}, {19.5, 12}, 2.1);
}

void gallery_exit(IconCanvas& c)
{
    QPainterPath door(QPointF(10.5, 4.2));
    door.lineTo(6.6, 4.2);
    door.quadTo(4.4, 4.2, 4.4, 6.4);
    door.lineTo(4.4, 17.6);
    door.quadTo(4.4, 19.8, 6.6, 19.8);
    door.lineTo(10.5, 19.8);
    c.stroke(door);
    c.line({10.0, 12}, {19.8, 12});
    c.polyline({{15.8, 8.0}, {19.8, 12}, {15.8, 16.0}});
}

void gallery_window(IconCanvas& c)
{
    c.polyline({{4.2, 9.2}, {4.2, 4.2}, {9.2, 4.2}});
    c.polyline({{14.8, 4.2}, {19.8, 4.2}, {19.8, 9.2}});
    c.polyline({{19.8, 14.8}, {19.8, 19.8}, {14.8, 19.8}});
    c.polyline({{9.2, 19.8}, {4.2, 19.8}, {4.2, 14.8}});
}

void trash(IconCanvas& c)
{
    c.line({4.0, 6.6}, {20.0, 6.6});
    c.polyline({{9.2, 6.6}, {9.2, 4.0}, {14.8, 4.0}, {14.8, 6.6}});
    QPainterPath body(QPointF(6.0, 6.6));
    body.lineTo(7.0, 18.4);
    body.quadTo(7.2, 20.2, 9.0, 20.2);
    body.lineTo(15.0, 20.2);
    body.quadTo(16.8, 20.2, 17.0, 18.4);
    body.lineTo(18.0, 6.6);
    c.stroke(body);
    c.line({10.2, 10.2}, {10.2, 16.6}, 1.4);
    c.line({13.8, 10.2}, {13.8, 16.6}, 1.4);
}

void duplicate(IconCanvas& c)
{
    c.stroke(rounded_rect(3.6, 3.6, 11.4, 11.4, 2.0));
    // Clears a square 1.8 larger than the front one on each side, hiding the back square's corner
    // behind it before the front is drawn.
    c.erase(rounded_rect(7.2, 7.2, 15.6, 15.6, 3.6));
    c.stroke(rounded_rect(9.0, 9.0, 11.4, 11.4, 2.0));
    c.line({14.7, 12.0}, {14.7, 17.4}, 1.5);
    c.line({12.0, 14.7}, {17.4, 14.7}, 1.5);
}

struct IconRecipe
{
    const char* name;
    void (*draw)(IconCanvas&);
    // Output size in pixels; the drawing itself is always in grid units.
    int size;
};

// Icons are produced in the order of this table.
const IconRecipe kIcons[] = {
    {"arrow-down", arrow_down, kIconSize},
    {"brush-dashed", brush_dashed, kIconSize},
    {"brush-dotted", brush_dotted, kIconSize},
    {"brush-line-double", brush_calligraphic, kIconSize},
    {"brush-line-wave", brush_hairy, kIconSize},
    {"brush-line", brush_line, kIconSize},
    {"brush-reset-2", brush_reset, kIconSize},
    {"brush-settings", brush_settings, kLargeIconSize},
    {"clear", background_fill, kIconSize},
    {"color-gradient", color_gradient, kIconSize},
    {"color-solid", color_solid, kIconSize},
    {"colorpick", color_pick, kIconSize},
    {"delete-2", trash, kIconSize},
    {"duplicate", duplicate, kIconSize},
    {"export-image", export_image, kIconSize},
    {"gallery-2", gallery_grid, kIconSize},
    {"gallery-exit", gallery_exit, kIconSize},
    {"gallery-new", gallery_new, kIconSize},
    {"gallery-window", gallery_window, kIconSize},
    {"glow", glow, kIconSize},
    {"help", help, kIconSize},
    {"info", info, kIconSize},
    {"mode-circle", mode_circle, kIconSize},
    {"mode-hexa-full", mode_hexagon_tiling, kIconSize},
    {"mode-square-full", mode_square_tiling, kIconSize},
    {"mode-square", mode_square, kIconSize},
    {"overflow", overflow, kIconSize},
    {"pause", pause, kIconSize},
    {"play", play, kIconSize},
};

} // namespace

std::vector<NamedPicture> draw_icons()
{
    std::vector<NamedPicture> icons;
    for (const IconRecipe& recipe : kIcons) {
        // Each icon gets a fresh canvas because finish ends its painter.
        IconCanvas canvas(recipe.size);
        recipe.draw(canvas);
        // The name fills the file pattern, for example glow becomes icons/glow.png.
        icons.push_back({QStringLiteral("icons/%1.png").arg(recipe.name), canvas.finish()});
    }
    return icons;
}

} // namespace bw::pictures
