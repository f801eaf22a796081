#include "geometry/geoplane.h"

#include <cmath>
#include <numbers>

namespace tarvane {

namespace {
constexpr double SemiMajorAxisM = 6378137.0;
constexpr double RadiansPerDegree = std::numbers::pi / 180.0;
} // namespace

PlaneScales planeScales(double sinLat, double cosLat) {
    const double w = 1.0 - EccentricitySquared * sinLat * sinLat;
    // Radii of curvature in the meridian (M) and in the prime vertical (N).
    const double m = SemiMajorAxisM * (1.0 - EccentricitySquared) / (w * std::sqrt(w));
    const double n = SemiMajorAxisM / std::sqrt(w);
    return {n * cosLat * RadiansPerDegree, m * RadiansPerDegree};
}

void LatitudeSines::at(double latitudeDeg, double& sinLat, double& cosLat) {
    double d = (latitudeDeg - latitudeDeg_) * RadiansPerDegree;
    if (!started_ || !(std::abs(d) <= 0.01)) {
        started_ = true;
        latitudeDeg_ = latitudeDeg;
        sin_ = std::sin(latitudeDeg * RadiansPerDegree);
        cos_ = std::cos(latitudeDeg * RadiansPerDegree);
        d = 0;
    }
    // Within 0.01 rad the series end far below the last place: d^9/9! and d^10/10!.
    const double d2 = d * d;
    const double sinD = d * (1 - d2 * (1.0 / 6) * (1 - d2 * (1.0 / 20) * (1 - d2 * (1.0 / 42))));
    const double cosD = 1 - d2 * 0.5 * (1 - d2 * (1.0 / 12) * (1 - d2 * (1.0 / 30) * (1 - d2 * (1.0 / 56))));
    sinLat = sin_ * cosD + cos_ * sinD;
    cosLat = cos_ * cosD - sin_ * sinD;
}

namespace {

// The arc tangent of 0 <= t <= 1: a rational approximation on |x| <= 0.66, the rest brought
// there by atan(t) = pi/4 + atan((t - 1) / (t + 1)). Within one unit of the last place. The
// coefficients are those of the Cephes mathematical library's atan (S. L. Moshier, free to use);
// the library's atan2 costs several times more, once for each fix of a file without headings.
constexpr double PiLowBits = 1.2246467991473531772e-16; // pi - its double

double unitArcTangent(double t) {
    constexpr double P0 = -8.750608600031904122785e-1, P1 = -1.615753718733365076637e1,
                     P2 = -7.500855792314704667340e1, P3 = -1.228866684490136173410e2,
                     P4 = -6.485021904942025371773e1;
    constexpr double Q0 = 2.485846490142306297962e1, Q1 = 1.650270098316988542046e2,
                     Q2 = 4.328810604912902668951e2, Q3 = 4.853903996359136964868e2,
                     Q4 = 1.945506571482613964425e2;
    double base = 0, low = 0, x = t;
    if (t > 0.66) {
        base = std::numbers::pi / 4;
        low = PiLowBits / 4;
        x = (t - 1.0) / (t + 1.0);
    }
    const double z = x * x;
    const double p = (((P0 * z + P1) * z + P2) * z + P3) * z + P4;
    const double q = ((((z + Q0) * z + Q1) * z + Q2) * z + Q3) * z + Q4;
    return base + (x * (z * p / q) + x + low);
}

} // namespace

double stepHeadingDeg(double dx, double dy) {
    if (dx == 0 && dy == 0)
        return 0;
    // The angle from the nearer axis of north-south, then its quadrant.
    const double ax = std::abs(dx), ay = std::abs(dy);
    const double a = ax <= ay ? unitArcTangent(ax / ay)
                              : std::numbers::pi / 2 - unitArcTangent(ay / ax) + PiLowBits / 2;
    double turn;
    if (dy >= 0)
        turn = dx >= 0 ? a : 2 * std::numbers::pi - a;
    else
        turn = dx >= 0 ? std::numbers::pi - a : std::numbers::pi + a;
    const double degrees = turn * (180.0 / std::numbers::pi);
    return degrees >= 360.0 ? 0.0 : degrees;
}

GeoPlane::GeoPlane(GeoPoint origin) : origin_(origin) {
    const PlaneScales scales = planeScales(std::sin(origin.latitudeDeg * RadiansPerDegree),
                                           std::cos(origin.latitudeDeg * RadiansPerDegree));
    east_ = scales.east;
    north_ = scales.north;
}

PlanePoint GeoPlane::toPlane(GeoPoint p) const {
    return {degreesEastOf(p.longitudeDeg, origin_.longitudeDeg) * east_, (p.latitudeDeg - origin_.latitudeDeg) * north_};
}

GeoPoint GeoPlane::toGeo(PlanePoint p) const {
    // At a pole every longitude is the same point.
    const double dLon = east_ > 0 ? p.x / east_ : 0.0;
    return {origin_.latitudeDeg + p.y / north_, origin_.longitudeDeg + dLon};
}

GeoPoint midpoint(GeoPoint a, GeoPoint b) {
    const GeoPlane plane(a);
    const PlanePoint pb = plane.toPlane(b);
    return plane.toGeo({pb.x / 2, pb.y / 2});
}

} // namespace tarvane
