// Writes the application's icon into an icon-theme tree at build time:
// OUT/hicolor/NxN/apps/tarvane.png for each size and OUT/hicolor/scalable/apps/tarvane.svg.

#include "app/applicationicon.h"
#include "files/textfile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

bool write(const QString& path, const QByteArray& bytes) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    if (const auto error = tarvane::writeBytesAtomically(path, bytes)) {
        std::fprintf(stderr, "%s\n", error->toLocal8Bit().constData());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage : tarvane-write-icons DOSSIER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (const int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        tarvane::paintApplicationIcon(painter, side);
        painter.end();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!picture.save(&buffer, "PNG"))
            return 1;
        if (!write(out.filePath(QStringLiteral("hicolor/%1x%1/apps/tarvane.png").arg(side)), png))
            return 1;
    }
    return write(out.filePath(QStringLiteral("hicolor/scalable/apps/tarvane.svg")),
                 tarvane::applicationIconSvg())
               ? 0
               : 1;
}
