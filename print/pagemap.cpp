#include "print/pagemap.h"

#include "geometry/geometry.h"

#include <cmath>
#include <limits>

namespace tarvane {

std::uint32_t SectorColour::franchissements(const Store& s, double x1, double y1, double x2, double y2) {
    std::uint32_t crossed = 0;
    // A step and a line whose boxes are apart do not meet (the geometry widens an upright
    // segment by 0.00001 m to the right, less than the margin here); most steps meet no line, so
    // this spares the geometry.
    constexpr double Widening = 0.0001;
    const double stepLeft = std::min(x1, x2), stepRight = std::max(x1, x2) + Widening;
    const double stepLow = std::min(y1, y2), stepHigh = std::max(y1, y2);
    for (int i = 1; i <= std::min(s.SplitCount, 32); ++i) {
        const auto k = std::size_t(i);
        if (stepRight < std::min(s.SplitX1[k], s.SplitX2[k]) ||
            std::max(s.SplitX1[k], s.SplitX2[k]) + Widening < stepLeft ||
            stepHigh < std::min(s.SplitY1[k], s.SplitY2[k]) || std::max(s.SplitY1[k], s.SplitY2[k]) < stepLow)
            continue;
        double ax = x1; // copies: the nudge of the geometry stays out of the store
        double lx = s.SplitX1[k];
        if (coupe_segments(ax, y1, x2, y2, lx, s.SplitY1[k], s.SplitX2[k], s.SplitY2[k]))
            crossed |= 1u << (i - 1);
    }
    return crossed;
}

std::uint32_t SectorColour::couleur_franchissements(std::uint32_t crossed, double couleur) {
    if (s_.SplitCount < 32)
        crossed &= (1u << std::max(0, s_.SplitCount)) - 1u;
    for (; crossed != 0; crossed &= crossed - 1) { // the lines met, in order
        flag_ = !flag_;
        if (crossed & 1u) // crossing split line 1 always starts blue again
            flag_ = false;
    }
    if (s_.SplitCount == 0) {
        const int n = int(couleur);
        return prncolour::rgb(n, n, n);
    }
    return flag_ ? prncolour::Red : prncolour::Blue;
}

std::uint32_t SectorColour::change_couleur(double x1, double y1, double x2, double y2, double couleur) {
    return couleur_franchissements(franchissements(s_, x1, y1, x2, y2), couleur);
}

MapBounds mapBounds(const Store& s) {
    MapBounds b;
    if (s.PointCount < 1)
        return b;
    double maxX = s.PointX[1], maxY = s.PointY[1];
    b.minX = maxX;
    b.minY = maxY;
    b.field3Min = b.field3Max = s.PointField3[1];
    for (int i = 1; i <= s.PointCount; ++i) {
        const auto k = std::size_t(i);
        b.minX = std::min(b.minX, s.PointX[k]);
        maxX = std::max(maxX, s.PointX[k]);
        b.minY = std::min(b.minY, s.PointY[k]);
        maxY = std::max(maxY, s.PointY[k]);
        b.field3Min = std::min(b.field3Min, s.PointField3[k]);
        b.field3Max = std::max(b.field3Max, s.PointField3[k]);
    }
    b.dx = saturated(maxX - b.minX);
    b.dy = saturated(maxY - b.minY);
    return b;
}

double mapShade(const Store& s, const MapBounds& b, int point) {
    const double range = b.field3Max - b.field3Min;
    if (!(range > 0))
        return 0;
    const double shade = std::nearbyint(200.0 * (s.PointField3[std::size_t(point)] - b.field3Min) / range);
    return std::isfinite(shade) ? std::clamp(shade, 0.0, 200.0) : 0.0;
}

PageMap fittedMap(const Store& s, Orientation orientation, double left, double top, double width,
                  double height) {
    PageMap map;
    map.bounds = mapBounds(s);
    const bool upright = orientation == Orientation::Deg0 || orientation == Orientation::Deg180;
    // Extents on the page, in metres, before scaling.
    const double across = upright ? map.bounds.dx : map.bounds.dy;
    const double down = upright ? map.bounds.dy : map.bounds.dx;
    const double sc = fitScale(across, down, width, height);
    map.scale = sc;
    map.offsetX = left + (width - sc * across) / 2;
    map.offsetY = top + (height - sc * down) / 2;
    const double ox = map.offsetX, oy = map.offsetY;
    const double sx = sc * map.bounds.dx, sy = sc * map.bounds.dy;
    switch (orientation) {
    case Orientation::Deg0:
        map.place = [ox, oy, sy](double ax, double ay) { return PagePoint{ox + ax, oy + sy - ay}; };
        break;
    case Orientation::Deg180:
        map.place = [ox, oy, sx](double ax, double ay) { return PagePoint{ox + sx - ax, oy + ay}; };
        break;
    case Orientation::Deg90:
        map.place = [ox, oy](double ax, double ay) { return PagePoint{ox + ay, oy + ax}; };
        break;
    case Orientation::DegMinus90:
        map.place = [ox, oy, sx, sy](double ax, double ay) { return PagePoint{ox + sy - ay, oy + sx - ax}; };
        break;
    }
    return map;
}

void drawPageLine(PrnMachine& doc, PagePoint from, PagePoint to, std::uint32_t colour) {
    doc.DrawLine(from.x, from.y, to.x - from.x, to.y - from.y, colour);
}

namespace {
constexpr double SameMm = 0.01;

double cross(QPointF a, QPointF b) {
    return a.x() * b.y() - a.y() * b.x();
}
} // namespace

void TrackLines::openSleeve() {
    bounded_ = false;
    farthest_ = 0;
}

bool TrackLines::sleeveTakes(QPointF to) {
    const QPointF from = run_[run_.size() - 2];
    const QPointF e = run_.back() - from, t = to - from;
    const double de = std::sqrt(QPointF::dotProduct(e, e)), dt = std::sqrt(QPointF::dotProduct(t, t));
    if (!std::isfinite(de) || !std::isfinite(dt))
        return false;
    // The present end, once left out, narrows the sleeve to the directions that pass within
    // SameMm of it: its own direction turned either way by at most the angle whose sine is
    // SameMm / de. A point within SameMm of the kept point lies near any line from it.
    QPointF low = low_, high = high_;
    bool bounded = bounded_;
    double farthest = farthest_;
    if (de > SameMm) {
        const QPointF u = e / de;
        const double sine = SameMm / de, cosine = std::sqrt(1 - sine * sine);
        const QPointF clockwise(u.x() * cosine + u.y() * sine, u.y() * cosine - u.x() * sine);
        const QPointF counterClockwise(u.x() * cosine - u.y() * sine, u.y() * cosine + u.x() * sine);
        if (!bounded) {
            low = clockwise;
            high = counterClockwise;
            bounded = true;
        } else {
            // Each bound half a turn wide at most: the narrower pair of bounds is kept.
            if (cross(low, clockwise) > 0)
                low = clockwise;
            if (cross(counterClockwise, high) > 0)
                high = counterClockwise;
        }
        farthest = std::max(farthest, de);
    }
    // The line must reach as far as every point it passes near, so that each lies beside it.
    if (dt < farthest)
        return false;
    if (dt > SameMm && bounded &&
        (cross(low, high) < 0 || cross(low, t) < 0 || cross(t, high) < 0 || QPointF::dotProduct(low + high, t) <= 0))
        return false;
    low_ = low;
    high_ = high;
    bounded_ = bounded;
    farthest_ = farthest;
    return true;
}

void TrackLines::step(PagePoint from, PagePoint to, std::uint32_t colour) {
    const QPointF a(from.x, from.y), b(to.x, to.y);
    // A step goes on the run when it starts exactly where the run ends.
    if (!run_.empty() && (colour != colour_ || run_.back().x() != a.x() || run_.back().y() != a.y()))
        finish();
    if (run_.empty()) {
        run_.push_back(a);
        colour_ = colour;
        openSleeve();
    } else if (run_.size() >= 2) {
        if (sleeveTakes(b)) {
            run_.back() = b;
            return;
        }
        openSleeve(); // the run's end is kept: the sleeve starts again from it
    }
    run_.push_back(b);
}

void TrackLines::finish() {
    if (run_.size() == 2)
        drawPageLine(doc_, {run_[0].x(), run_[0].y()}, {run_[1].x(), run_[1].y()}, colour_);
    else if (run_.size() > 2)
        doc_.DrawPolyline(std::move(run_), colour_);
    run_.clear();
}

void drawTrack(PrnMachine& doc, const Store& s, const PageMap& map, SectorColour& colour,
               const std::function<bool(int point)>& keep) {
    TrackLines lines(doc);
    for (int i = 2; i <= s.PointCount; ++i) {
        const auto k = std::size_t(i);
        if (!(s.PointTime[k] - s.PointTime[k - 1] < 2.0))
            continue;
        const std::uint32_t c =
            colour.change_couleur(s.PointX[k], s.PointY[k], s.PointX[k - 1], s.PointY[k - 1],
                                  s.SplitCount == 0 ? mapShade(s, map.bounds, i) : 0.0);
        if (keep && !keep(i))
            continue;
        lines.step(map.page(s.PointX[k - 1], s.PointY[k - 1]), map.page(s.PointX[k], s.PointY[k]), c);
    }
}

bool clipToBox(PagePoint& from, PagePoint& to, double left, double top, double right, double bottom) {
    double t0 = 0, t1 = 1;
    const double dx = to.x - from.x, dy = to.y - from.y;
    // Each side of the box: the line goes in where p < 0, out where p > 0.
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {from.x - left, right - from.x, from.y - top, bottom - from.y};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0)
                return false; // parallel to that side and beyond it
            continue;
        }
        const double r = q[k] / p[k];
        if (p[k] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
    }
    if (!(t0 <= t1))
        return false;
    const PagePoint start{from.x + t0 * dx, from.y + t0 * dy};
    to = {from.x + t1 * dx, from.y + t1 * dy};
    from = start;
    return true;
}

namespace {

// The part of the line from `from` to `to` that lies on the paper, drawn; nothing when none does
// (a start line far from a piece of a recording that never reaches it).
void drawOnPaper(PrnMachine& doc, PagePoint from, PagePoint to, std::uint32_t colour) {
    if (clipToBox(from, to, 0, 0, doc.PrinterAreaWidth(), doc.PrinterAreaHeight()))
        drawPageLine(doc, from, to, colour);
}

} // namespace

void drawCircuitLines(PrnMachine& doc, const Store& s, const PageMap& map) {
    drawOnPaper(doc, map.page(s.StartX1, s.StartY1), map.page(s.StartX2, s.StartY2), prncolour::Red);
    drawOnPaper(doc, map.page(s.FinishX1, s.FinishY1), map.page(s.FinishX2, s.FinishY2), prncolour::Blue);
    // A split line that no step of the track meets times nothing and may lie anywhere, off the
    // map and off the paper: it is not drawn.
    std::uint32_t crossed = 0;
    for (int i = 2; i <= s.PointCount; ++i) {
        const auto k = std::size_t(i);
        crossed |= SectorColour::franchissements(s, s.PointX[k], s.PointY[k], s.PointX[k - 1], s.PointY[k - 1]);
    }
    for (int i = 1; i <= std::min(s.SplitCount, 32); ++i) {
        const auto k = std::size_t(i);
        if (!(crossed & (1u << (i - 1))))
            continue;
        drawOnPaper(doc, map.page(s.SplitX1[k], s.SplitY1[k]), map.page(s.SplitX2[k], s.SplitY2[k]),
                    prncolour::Green);
    }
}

} // namespace tarvane
