#include "app/markerpictures.h"

#include <QPainter>

namespace tarvane {

QPixmap markerPicture(PictureKind kind) {
    QPixmap picture(MarkerPicturePixels, MarkerPicturePixels);
    const QColor grey(192, 192, 192);
    QColor disc;
    switch (kind) {
    case PictureKind::Brake:
        disc = QColor(255, 0, 0);
        picture.fill(grey);
        break;
    case PictureKind::Accel:
        disc = QColor(255, 255, 0);
        picture.fill(grey);
        break;
    case PictureKind::GLat:
        disc = QColor(192, 0, 192);
        picture.fill(Qt::transparent); // the grey of this picture is its transparent colour
        break;
    }
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(disc);
    painter.drawEllipse(QRectF(1, 1, MarkerPicturePixels - 2, MarkerPicturePixels - 2));
    return picture;
}

} // namespace tarvane
