#pragma once

#include <QByteArray>
#include <QIcon>

class QPainter;

namespace tarvane {

// The application's icon: a track loop with a braking and an acceleration point, drawn on a
// square of `side` pixels.
void paintApplicationIcon(QPainter& painter, int side);

// The icon in the window's sizes.
QIcon applicationIcon();

// The same picture as an SVG document, for the desktop's icon theme.
QByteArray applicationIconSvg();

} // namespace tarvane
