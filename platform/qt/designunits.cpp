/*
 * Converts the designed places and sizes from twips to logical pixels.
 */
#include "platform/qt/designunits.h"

#include "platform/scene.h"

#include <cmath>

namespace tarvane {

int twipsToPixels(int twips) {
    // At 15 twips a pixel, 3600 twips gives 240.
    return int(std::lround(twips / TwipsPerPixel));
}

QRect twipsToPixels(int left, int top, int width, int height) {
    // Each value is rounded on its own.
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

} // namespace tarvane
