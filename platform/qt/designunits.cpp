#include "platform/qt/designunits.h"

#include "platform/scene.h"

#include <QStringList>

#include <cmath>

namespace tarvane {

int twipsToPixels(int twips) {
    return int(std::lround(twips / TwipsPerPixel));
}

QRect twipsToPixels(int left, int top, int width, int height) {
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

QFont designedControlFont() {
    // The designed face, MS Sans Serif, is not found here, and looking for a face that is missing
    // costs a search of every font. Liberation Sans, installed with the application for the
    // printed reports, has Arial's metrics, as near to it as the faces that follow.
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Arial"), QStringLiteral("Nimbus Sans [UKWN]"),
                      QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans")});
    font.setPointSize(8);
    return font;
}

} // namespace tarvane
