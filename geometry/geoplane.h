#pragma once

// Latitude and longitude to the local plane in metres: X east, Y north, equirectangular around
// an origin, with the WGS84 radii of curvature at the origin's latitude. Over a circuit (a few
// kilometres) the error stays below a few centimetres; two recordings projected around the same
// origin share the plane, so that one car lies on the other's track.

namespace tarvane {

struct GeoPoint {
    double latitudeDeg = 0;
    double longitudeDeg = 0; // East positive
};

struct PlanePoint {
    double x = 0, y = 0; // m
};

// The square of the WGS84 ellipsoid's first eccentricity.
inline constexpr double EccentricitySquared = 0.00669437999014;

// The degrees east from `originDeg` to `longitudeDeg`, from -180 to 180: a circuit across the
// 180th meridian keeps its two halves side by side.
inline double degreesEastOf(double longitudeDeg, double originDeg) {
    const double d = longitudeDeg - originDeg;
    if (d > 180)
        return d - 360;
    if (d < -180)
        return d + 360;
    return d;
}

// The metres per degree east and north of the plane around a latitude given by its sine and cosine.
struct PlaneScales {
    double east = 0, north = 0;
};
PlaneScales planeScales(double sinLat, double cosLat);

// Their ratio east / north alone, which needs no root: enough for a direction on the plane
// (N cos / M, the roots of w cancelling).
inline double eastPerNorth(double sinLat, double cosLat) {
    return cosLat * (1.0 - EccentricitySquared * sinLat * sinLat) / (1.0 - EccentricitySquared);
}

// The sine and cosine of the latitudes of one session's fixes, which lie within a few kilometres
// of each other: one latitude's computed in full, the others' from them by the angle sums, with
// short series of the small difference (the same values to the last bits, for a fraction of the
// work). A latitude more than about 60 km from that one becomes the new one.
class LatitudeSines {
  public:
    void at(double latitudeDeg, double& sinLat, double& cosLat);

  private:
    double latitudeDeg_ = 0, sin_ = 0, cos_ = 0;
    bool started_ = false;
};

// The direction of a step of dx metres east and dy metres north, clockwise from north in degrees,
// from 0 to 360 (360 excluded); 0 for no step. Within a few units of the last place of the
// library's arc tangent, for less than half its time.
double stepHeadingDeg(double dx, double dy);

class GeoPlane {
  public:
    GeoPlane() = default;
    explicit GeoPlane(GeoPoint origin);

    GeoPoint origin() const { return origin_; }
    double metresPerDegreeEast() const { return east_; }
    double metresPerDegreeNorth() const { return north_; }

    PlanePoint toPlane(GeoPoint p) const;
    GeoPoint toGeo(PlanePoint p) const;

  private:
    GeoPoint origin_;
    double east_ = 0, north_ = 0; // m per degree
};

// The midpoint of two positions, taken on the plane around the first (a line's two ends lie
// metres apart: no great-circle arithmetic is needed).
GeoPoint midpoint(GeoPoint a, GeoPoint b);

} // namespace tarvane
