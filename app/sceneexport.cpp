#include "app/sceneexport.h"

#include "app/scenepainter.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace tarvane {

namespace {
QColor colourOf(Rgb colour) {
    return QColor(redOf(colour), greenOf(colour), blueOf(colour));
}
constexpr int TwipsPerInch = 1440;
} // namespace

QImage sceneImage(const Scene& scene, QSize pixels, Rgb background) {
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(colourOf(background));
    QPainter painter(&image);
    paintScene(painter, scene);
    return image;
}

QByteArray scenePng(const Scene& scene, QSize pixels, Rgb background) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!sceneImage(scene, pixels, background).save(&buffer, "PNG"))
        return {};
    return bytes;
}

QByteArray scenePdf(const Scene& scene, QSize pixels, Rgb background) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(TwipsPerInch);
        const QSizeF inches(pixels.width() * TwipsPerPixel / TwipsPerInch,
                            pixels.height() * TwipsPerPixel / TwipsPerInch);
        writer.setPageLayout(
            QPageLayout(QPageSize(inches, QPageSize::Inch), QPageLayout::Portrait, QMarginsF()));
        QPainter painter;
        if (!painter.begin(&writer))
            return {};
        painter.scale(TwipsPerPixel, TwipsPerPixel); // logical pixels to twips
        painter.fillRect(QRect(QPoint(0, 0), pixels), colourOf(background));
        paintScene(painter, scene);
        painter.end();
    }
    return bytes;
}

} // namespace tarvane
