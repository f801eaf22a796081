#include "geometry/geoplane.h"

#include <cmath>
#include <numbers>

namespace tarvane {

namespace {
constexpr double SemiMajorAxisM = 6378137.0;
constexpr double EccentricitySquared = 0.00669437999014;
constexpr double RadiansPerDegree = std::numbers::pi / 180.0;
} // namespace

GeoPlane::GeoPlane(GeoPoint origin) : origin_(origin) {
    const double sinLat = std::sin(origin.latitudeDeg * RadiansPerDegree);
    const double w = 1.0 - EccentricitySquared * sinLat * sinLat;
    // Radii of curvature in the meridian (M) and in the prime vertical (N).
    const double m = SemiMajorAxisM * (1.0 - EccentricitySquared) / (w * std::sqrt(w));
    const double n = SemiMajorAxisM / std::sqrt(w);
    north_ = m * RadiansPerDegree;
    east_ = n * std::cos(origin.latitudeDeg * RadiansPerDegree) * RadiansPerDegree;
}

PlanePoint GeoPlane::toPlane(GeoPoint p) const {
    // A circuit across the 180th meridian keeps its two halves side by side.
    double dLon = p.longitudeDeg - origin_.longitudeDeg;
    if (dLon > 180)
        dLon -= 360;
    else if (dLon < -180)
        dLon += 360;
    return {dLon * east_, (p.latitudeDeg - origin_.latitudeDeg) * north_};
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
