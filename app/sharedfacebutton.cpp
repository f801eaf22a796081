#include "app/sharedfacebutton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace tarvane {

void SharedFaceButton::paintEvent(QPaintEvent*) {
    // The palette of the button painted last: the next one with the same colours uses this very
    // object. Painting happens on the application's thread only.
    static QPalette shared;
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    if (!(option.palette == shared))
        shared = option.palette;
    // The colours are the same; the group drawn (a disabled button's) is the button's own.
    const QPalette::ColorGroup group = option.palette.currentColorGroup();
    option.palette = shared;
    option.palette.setCurrentColorGroup(group);
    painter.drawControl(QStyle::CE_PushButton, option);
}

} // namespace tarvane
