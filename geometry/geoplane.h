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
