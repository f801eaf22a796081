#pragma once

// position_ecran: where a position in metres lands on the main window, in window units, under
// the selected orientation, with the drawing values (MinX, MinY, Scale, OffsetX, OffsetY) that
// the last track drawing left in the store. The split-line editor inverts it.

#include "geometry/finite.h"
#include "platform/viewstate.h"
#include "store/store.h"

namespace tarvane {

struct WindowPoint {
    double x = 0;
    double y = 0;
};

struct DrawingFrame {
    double minX = 0, minY = 0, scale = 0, offsetX = 0, offsetY = 0;
    static DrawingFrame fromStore(const Store& s) { return {s.MinX, s.MinY, s.Scale, s.OffsetX, s.OffsetY}; }
};

// The track is centred in the box by taking OffsetY away from the base y (a larger Y is drawn
// higher, so the unused height is split above and below the track).
inline WindowPoint position_ecran(const DrawingFrame& f, Orientation orientation, double x, double y) {
    const double bx = 100.0 + scaledDifference(f.scale, x, f.minX);
    const double by = 300.0 + 8000.0 - scaledDifference(f.scale, y, f.minY);
    switch (orientation) {
    case Orientation::Deg0:
        return {bx + f.offsetX, by - f.offsetY};
    case Orientation::Deg180:
        return {10200.0 - bx - f.offsetX, 8600.0 - by + f.offsetY};
    case Orientation::Deg90:
        return {10000.0 - by + f.offsetY, 300.0 + bx + f.offsetX};
    case Orientation::DegMinus90:
        return {by - f.offsetY, 8000.0 - bx - f.offsetX};
    }
    return {};
}

inline WindowPoint position_ecran(const Store& s, Orientation orientation, double x, double y) {
    return position_ecran(DrawingFrame::fromStore(s), orientation, x, y);
}

// Whether window point (x, y) lies in the drawing box, where the track is drawn in every
// orientation (x 100 to 10100, y 300 to 8300).
inline bool insideTrackBox(double x, double y) {
    return x >= 100.0 && x <= 10100.0 && y >= 300.0 && y <= 8300.0;
}

// The inverse: the position in metres drawn at window point (wx, wy).
inline void position_metres(const DrawingFrame& f, Orientation orientation, double wx, double wy, double& x,
                            double& y) {
    double bx = 0, by = 0;
    switch (orientation) {
    case Orientation::Deg0:
        bx = wx - f.offsetX;
        by = wy + f.offsetY;
        break;
    case Orientation::Deg180:
        bx = 10200.0 - wx - f.offsetX;
        by = 8600.0 - wy + f.offsetY;
        break;
    case Orientation::Deg90:
        by = 10000.0 - wx + f.offsetY;
        bx = wy - 300.0 - f.offsetX;
        break;
    case Orientation::DegMinus90:
        by = wx + f.offsetY;
        bx = 8000.0 - wy - f.offsetX;
        break;
    }
    x = (bx - 100.0) / f.scale + f.minX;
    y = (8300.0 - by) / f.scale + f.minY;
}

} // namespace tarvane
