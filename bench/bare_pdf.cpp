// The floor of the split times report to PDF: a bare Qt program that parses the log's X and Y
// (fields 5 and 6 of each data line) with std::from_chars and draws the track as one polyline,
// fitted to an A4 page, with QPdfWriter.

#include "bench/plainparse.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPolygonF>

#include <algorithm>
#include <vector>

int main(int argc, char* argv[]) {
    if (argc != 3)
        return 2;
    QGuiApplication app(argc, argv);
    const auto bytes = tarvane::bench::readWholeFile(argv[1]);
    if (!bytes)
        return 1;

    QPolygonF track;
    for (const auto& [x, y] : tarvane::bench::trackPoints(*bytes))
        track.append(QPointF(x, -y));
    if (track.isEmpty())
        return 1;

    QPdfWriter pdf(QString::fromLocal8Bit(argv[2]));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&pdf);
    const QRectF bounds = track.boundingRect();
    const QRectF page(0, 0, pdf.width(), pdf.height());
    const double scale = std::min(page.width() / std::max(bounds.width(), 1.0),
                                  page.height() / std::max(bounds.height(), 1.0));
    painter.translate(page.center());
    painter.scale(scale, scale);
    painter.translate(-bounds.center());
    painter.setPen(QPen(Qt::black, 0));
    painter.drawPolyline(track);
    return painter.end() ? 0 : 1;
}
