#pragma once

// The small pictures of the three marker kinds, drawn in code (no image files).

#include "platform/scene.h"

#include <QPixmap>

namespace tarvane {


// frein: red disc on grey; accel: yellow disc on grey; Glat: purple disc, transparent round it.
QPixmap markerPicture(PictureKind kind);

} // namespace tarvane
