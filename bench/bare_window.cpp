// The floors of the window's start and memory: a bare Qt window of the main window's size, shown
// and painted once, with the same probe as the application (TARVANE_QUIT_WHEN_SHOWN). Given a log,
// it also parses the log's X and Y (fields 5 and 6 of each data line) with std::from_chars, shows
// a label and paints the track as one polyline fitted to the window: the floor of starting the
// application with a log.

#include "app/startprobe.h"
#include "bench/plainparse.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPolygonF>
#include <QWidget>

#include <algorithm>

namespace {

QPolygonF trackOf(const char* path) {
    QPolygonF track;
    if (const auto bytes = tarvane::bench::readWholeFile(path))
        for (const auto& [x, y] : tarvane::bench::trackPoints(*bytes))
            track.append(QPointF(x, -y));
    return track;
}

class TrackWidget : public QWidget {
  public:
    explicit TrackWidget(QPolygonF track) : track_(std::move(track)) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        if (track_.isEmpty())
            return;
        QPainter painter(this);
        const QRectF bounds = track_.boundingRect();
        const double scale = std::min(width() / std::max(bounds.width(), 1.0), height() / std::max(bounds.height(), 1.0));
        painter.translate(rect().center());
        painter.scale(scale, scale);
        painter.translate(-bounds.center());
        painter.setPen(QPen(Qt::darkGray, 0));
        painter.drawPolyline(track_);
    }

  private:
    QPolygonF track_;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    TrackWidget window(argc > 1 ? trackOf(argv[1]) : QPolygonF());
    window.resize(783, 533); // the main window's client area
    if (argc > 1)
        (new QLabel(QStringLiteral("Charge"), &window))->move(620, 10);
    window.show();
    if (tarvane::startProbeWanted())
        tarvane::quitOnceShown(window);
    return app.exec();
}
