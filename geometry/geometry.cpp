#include "geometry/geometry.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace tarvane {

namespace {

constexpr double ZeroRun = 0.00001; // replaces a zero horizontal extent, and a zero slope difference

struct CarryingLine {
    double slope = 0;
    double intercept = 0;
};

// The line carrying (x1, y1)-(x2, y2); a vertical segment is widened by ZeroRun to the right of
// its first end, which is raised in place.
CarryingLine carryingLine(double& x1, double y1, double x2, double y2) {
    double run = std::fabs(x1 - x2);
    if (run == 0) {
        run = ZeroRun;
        x1 += ZeroRun;
    }
    const double rise = x1 < x2 ? y2 - y1 : y1 - y2;
    const double slope = rise / run;
    return {slope, y1 - x1 * slope};
}

struct MeetingPoint {
    double x = 0;
    double y = 0;
};

MeetingPoint meetingPoint(double& x1, double y1, double x2, double y2, double& x3, double y3, double x4,
                          double y4) {
    const CarryingLine a = carryingLine(x1, y1, x2, y2);
    const CarryingLine b = carryingLine(x3, y3, x4, y4);
    double divisor = a.slope - b.slope;
    if (divisor == 0)
        divisor = ZeroRun;
    const double x = (b.intercept - a.intercept) / divisor;
    return {x, a.intercept + x * a.slope};
}

constexpr int Unknown = 2; // an orientation that overflowed

// Twice the signed area of triangle A, B, P: positive when P lies to the left of the line from A
// to B, negative to its right.
double sideMeasure(double ax, double ay, double bx, double by, double px, double py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Which side of the line from A to B the point P lies on: 1 to the left, -1 to the right, 0 on
// it, Unknown when the coordinates are too large to tell.
int orientation(double ax, double ay, double bx, double by, double px, double py) {
    const double cross = sideMeasure(ax, ay, bx, by, px, py);
    if (std::isnan(cross))
        return Unknown;
    return cross > 0 ? 1 : cross < 0 ? -1 : 0;
}

// Fixed point: a signed 64-bit count of ten-thousandths.
using Fixed = std::int64_t;
constexpr double FixedUnitsPerOne = 10000.0;

std::optional<Fixed> toFixed(double value) {
    const double scaled = value * FixedUnitsPerOne;
    // 2^63 is exactly representable; anything at or beyond it (or NaN) does not fit.
    constexpr double limit = 9223372036854775808.0;
    if (!(scaled > -limit && scaled < limit))
        return std::nullopt;
    // Halves to even under the default rounding mode.
    const double rounded = std::nearbyint(scaled);
    if (!(rounded > -limit && rounded < limit))
        return std::nullopt;
    return static_cast<Fixed>(rounded);
}

double fromFixed(Fixed value) {
    return static_cast<double>(value) / FixedUnitsPerOne;
}

std::optional<Fixed> fixedSum(Fixed a, Fixed b) {
    Fixed result = 0;
    if (__builtin_add_overflow(a, b, &result))
        return std::nullopt;
    return result;
}

std::optional<Fixed> fixedDifference(Fixed a, Fixed b) {
    Fixed result = 0;
    if (__builtin_sub_overflow(a, b, &result))
        return std::nullopt;
    return result;
}

} // namespace

bool coupe_segments(double& x1, double y1, double x2, double y2, double& x3, double y3, double x4,
                    double y4) {
    // A vertical segment is widened first, as its carrying line is for the crossing instant.
    if (x1 == x2)
        x1 += ZeroRun;
    if (x3 == x4)
        x3 += ZeroRun;
    // Each end of either segment is placed against the other segment's line by the sign of an
    // orientation, whose sign is exact for a level line and, for any line, the same for a point
    // whichever step it ends or starts: no crossing is lost between two steps because a computed
    // meeting point lies a last bit off the line.
    const int side1 = orientation(x3, y3, x4, y4, x1, y1);
    const int side2 = orientation(x3, y3, x4, y4, x2, y2);
    const int side3 = orientation(x1, y1, x2, y2, x3, y3);
    const int side4 = orientation(x1, y1, x2, y2, x4, y4);
    // Coordinates so large that an orientation overflows give no crossing; a step lying along the
    // line (both its ends on it) does not cross it.
    if (side1 == Unknown || side2 == Unknown || side3 == Unknown || side4 == Unknown)
        return false;
    if (side1 == 0 && side2 == 0)
        return false;
    return side1 * side2 <= 0 && side3 * side4 <= 0;
}

double part_du_pas(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4) {
    // The same widening as coupe_segments, on copies.
    if (x1 == x2)
        x1 += ZeroRun;
    if (x3 == x4)
        x3 += ZeroRun;
    const auto share = [&](double scale) {
        const double s1 = sideMeasure(x3 * scale, y3 * scale, x4 * scale, y4 * scale, x1 * scale, y1 * scale);
        const double s2 = sideMeasure(x3 * scale, y3 * scale, x4 * scale, y4 * scale, x2 * scale, y2 * scale);
        return s1 == s2 ? 0.0 : s1 / (s1 - s2);
    };
    double r = share(1.0);
    if (!std::isfinite(r)) // side measures that overflow: the same ratio on coordinates scaled down exactly
        r = share(std::ldexp(1.0, -520));
    if (!std::isfinite(r))
        return 0;
    return std::clamp(r, 0.0, 1.0);
}

double instant_passage(double& x1, double y1, double x2, double y2, double& x3, double y3, double x4,
                       double y4, double speed1Kmh, double speed2Kmh) {
    const MeetingPoint p = meetingPoint(x1, y1, x2, y2, x3, y3, x4, y4);
    const double beforeLineM = std::sqrt((x1 - p.x) * (x1 - p.x) + (y1 - p.y) * (y1 - p.y));
    const double stepM = std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
    if (stepM == 0)
        return 0;
    const double share = beforeLineM / stepM;
    if (!std::isfinite(share))
        return 0; // a step too long to measure: the crossing is taken at its start
    if (speed1Kmh == speed2Kmh)
        return share;
    // Speed changing uniformly from v1 to v2 over the step, which it covers: the distance run
    // by the share tau of the step's time is L * (v1 * tau + (v2 - v1) * tau^2 / 2) / ((v1 + v2) / 2).
    // Setting it to share * L gives the root below, written so that nearly equal speeds keep
    // their precision.
    const double v1 = speed1Kmh / 3.6;
    const double v2 = speed2Kmh / 3.6;
    const double underRoot = (1 - share) * v1 * v1 + share * v2 * v2;
    if (!(underRoot >= 0))
        return 0;
    const double denominator = v1 + std::sqrt(underRoot);
    if (denominator == 0)
        return share;
    const double timed = share * (v1 + v2) / denominator;
    return std::isfinite(timed) ? timed : share; // speeds too large for the formula: uniform pace
}

double rayon_courbure(double ax, double ay, double bx, double by, double cx, double cy) {
    // Equal coordinates would make a bisector slope infinite or undefined.
    if (ax == bx)
        ax -= 0.1;
    if (bx == cx)
        cx += 0.1;
    if (ax == cx)
        ax -= 0.1;
    if (ay == by)
        ay -= 0.1;
    if (by == cy)
        cy += 0.1;
    if (ay == cy)
        ay -= 0.1;

    constexpr double infinite = std::numeric_limits<double>::infinity();

    // Bisector of AB, through its midpoint (h, g) and the point (m, l) a quarter-turn away.
    double h = (ax + bx) / 2;
    const double g = (ay + by) / 2;
    const double m = h - (ay - g);
    const double l = g - (h - ax);
    if (h == m)
        h -= 0.1;
    const auto s1 = toFixed((g - l) / (h - m));
    if (!s1)
        return infinite;
    const auto i1 = toFixed(l - m * fromFixed(*s1));

    // Bisector of BC, through its midpoint (v, u) and the point (c2, w).
    const double v = (cx + bx) / 2;
    const double u = (cy + by) / 2;
    double c2 = v - (by - u);
    const double w = u - (v - bx);
    if (v == c2)
        c2 += 0.1;
    const auto s2 = toFixed((w - u) / (c2 - v));
    if (!i1 || !s2)
        return infinite;
    const auto i2 = toFixed(u - v * fromFixed(*s2));
    if (!i2)
        return infinite;

    Fixed slope1 = *s1;
    if (slope1 == *s2) {
        if (slope1 == std::numeric_limits<Fixed>::max())
            return infinite;
        slope1 += 1; // 0.0001
    }
    const auto interceptGap = fixedDifference(*i2, *i1);
    const auto slopeGap = fixedDifference(slope1, *s2);
    if (!interceptGap || !slopeGap)
        return infinite;
    const double ox = fromFixed(*interceptGap) / fromFixed(*slopeGap);
    const auto rise = toFixed(ox * fromFixed(slope1));
    if (!rise)
        return infinite;
    const auto oy = fixedSum(*rise, *i1);
    if (!oy)
        return infinite;
    return std::sqrt((ax - ox) * (ax - ox) + (ay - fromFixed(*oy)) * (ay - fromFixed(*oy)));
}

} // namespace tarvane
