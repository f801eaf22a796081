#pragma once

// Arithmetic on recorded values that stays finite. The readers let in any finite double, and
// the difference, the sum or the distance of two of them can still overflow: these give the
// nearest finite value instead, so that no "inf" or "nan" reaches a curve, a replay or a page.

#include <cmath>
#include <limits>

namespace tarvane {

// v, with an overflow to ±infinity brought back to the largest finite double of its sign.
inline double saturated(double v) {
    constexpr double most = std::numeric_limits<double>::max();
    return v > most ? most : (v < -most ? -most : v);
}

// The value at share f (0 to 1) of the way from a to b.
inline double between(double a, double b, double f) {
    const double v = a + f * (b - a);
    return std::isfinite(v) ? v : saturated((1 - f) * a + f * b);
}

// scale × (a − b), for a scale and two values that are finite.
inline double scaledDifference(double scale, double a, double b) {
    const double d = a - b;
    if (std::isfinite(d))
        return saturated(scale * d);
    return saturated(saturated(scale * a) - saturated(scale * b));
}

// The distance between (x1, y1) and (x2, y2).
inline double pointDistance(double x1, double y1, double x2, double y2) {
    const double dx = x1 - x2, dy = y1 - y2;
    if (std::isfinite(dx) && std::isfinite(dy))
        return saturated(std::hypot(dx, dy));
    return saturated(2 * std::hypot(x1 / 2 - x2 / 2, y1 / 2 - y2 / 2));
}

} // namespace tarvane
