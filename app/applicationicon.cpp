#include "app/applicationicon.h"

#include <QPainter>
#include <QPixmap>

namespace tarvane {

QIcon applicationIcon() {
    QIcon icon;
    for (const int side : {16, 32, 64}) {
        QPixmap picture(side, side);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(side / 32.0, side / 32.0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(128, 255, 128));
        painter.drawRoundedRect(QRectF(1, 1, 30, 30), 5, 5);
        painter.setPen(QPen(QColor(90, 90, 90), 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(6, 8, 20, 16));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 0, 0));
        painter.drawEllipse(QRectF(20, 6, 7, 7));
        painter.setBrush(QColor(255, 255, 0));
        painter.drawEllipse(QRectF(4, 19, 7, 7));
        painter.end();
        icon.addPixmap(picture);
    }
    return icon;
}

} // namespace tarvane
