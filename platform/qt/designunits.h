#pragma once

// The windows were designed in twips (1/1440 inch) with an 8-point sans-serif face; at Qt's 96
// logical dpi a logical pixel is 15 twips.

#include "platform/faces.h"

#include <QRect>

namespace tarvane {

// Twips to logical pixels, to the nearest pixel.
int twipsToPixels(int twips);
// A designed place and size (left, top, width, height in twips) in logical pixels.
QRect twipsToPixels(int left, int top, int width, int height);

} // namespace tarvane
