#include "app/applicationicon.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>
#include <QRectF>

namespace tarvane {

namespace {

// The picture on a 32-unit square: one description for the painter and for the SVG document.
constexpr double Units = 32;
constexpr QRectF Card{1, 1, 30, 30};
constexpr double CardRadius = 5;
const QColor CardColour(128, 255, 128);
constexpr QRectF Loop{6, 8, 20, 16};
constexpr double LoopWidth = 3;
const QColor LoopColour(90, 90, 90);
constexpr QRectF BrakePoint{20, 6, 7, 7};
const QColor BrakeColour(255, 0, 0);
constexpr QRectF AccelerationPoint{4, 19, 7, 7};
const QColor AccelerationColour(255, 255, 0);

QString ellipseSvg(const QRectF& box, const QString& paint) {
    return QStringLiteral("  <ellipse cx=\"%1\" cy=\"%2\" rx=\"%3\" ry=\"%4\" %5/>\n")
        .arg(box.center().x())
        .arg(box.center().y())
        .arg(box.width() / 2)
        .arg(box.height() / 2)
        .arg(paint);
}

} // namespace

void paintApplicationIcon(QPainter& painter, int side) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / Units, side / Units);
    painter.setPen(Qt::NoPen);
    painter.setBrush(CardColour);
    painter.drawRoundedRect(Card, CardRadius, CardRadius);
    painter.setPen(QPen(LoopColour, LoopWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(Loop);
    painter.setPen(Qt::NoPen);
    painter.setBrush(BrakeColour);
    painter.drawEllipse(BrakePoint);
    painter.setBrush(AccelerationColour);
    painter.drawEllipse(AccelerationPoint);
    painter.restore();
}

QIcon applicationIcon() {
    QIcon icon;
    for (const int side : {16, 32, 64}) {
        QPixmap picture(side, side);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        paintApplicationIcon(painter, side);
        painter.end();
        icon.addPixmap(picture);
    }
    return icon;
}

QByteArray applicationIconSvg() {
    QString svg = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                                 "viewBox=\"0 0 %1 %1\">\n")
                      .arg(Units);
    svg += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" fill=\"%6\"/>\n")
               .arg(Card.x())
               .arg(Card.y())
               .arg(Card.width())
               .arg(Card.height())
               .arg(CardRadius)
               .arg(CardColour.name());
    svg += ellipseSvg(Loop, QStringLiteral("fill=\"none\" stroke=\"%1\" stroke-width=\"%2\"")
                                .arg(LoopColour.name())
                                .arg(LoopWidth));
    svg += ellipseSvg(BrakePoint, QStringLiteral("fill=\"%1\"").arg(BrakeColour.name()));
    svg += ellipseSvg(AccelerationPoint, QStringLiteral("fill=\"%1\"").arg(AccelerationColour.name()));
    svg += QStringLiteral("</svg>\n");
    return svg.toUtf8();
}

} // namespace tarvane
