#pragma once

#include <QIcon>

namespace tarvane {

// The application's icon, drawn in code: a track loop with a braking and an acceleration point.
QIcon applicationIcon();

} // namespace tarvane
