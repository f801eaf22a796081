#pragma once

// Which marker picture of the scene lies under a point of the main window.

#include "platform/scene.h"

#include <optional>

namespace tarvane {

struct PictureHit {
    PictureKind kind;
    int index; // 1 and up: element 0 of each kind is the legend icon and shows no text
};

// The topmost visible marker picture whose 180 x 180 twips box holds (xUnits, yUnits), window
// units; front-to-back order as painted.
std::optional<PictureHit> pictureAt(const Scene& scene, double xUnits, double yUnits);

} // namespace tarvane
