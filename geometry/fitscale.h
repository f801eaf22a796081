#pragma once

// The scale that fits a drawing into a box, shared by the track on the screen and the maps of
// the printed pages.

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvane {

// The scale that fits dx × dy into a box of width × height: the smaller ratio; a side of zero
// length does not limit it, and a drawing of one place (or a scale that is not finite) gets 0.
inline double fitScale(double dx, double dy, double width, double height) {
    double scale = std::numeric_limits<double>::infinity();
    if (dx > 0)
        scale = std::min(scale, width / dx);
    if (dy > 0)
        scale = std::min(scale, height / dy);
    return std::isfinite(scale) ? scale : 0.0;
}

} // namespace tarvane
