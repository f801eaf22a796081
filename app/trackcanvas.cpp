#include "app/trackcanvas.h"

#include "app/scenehittest.h"
#include "app/scenepainter.h"

#include <QMouseEvent>
#include <QPainter>

namespace tarvane {

TrackCanvas::TrackCanvas(const Scene& scene, QWidget* parent) : QWidget(parent), scene_(scene) {
    setObjectName(QStringLiteral("TrackCanvas"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TrackCanvas::sceneChanged() {
    if (picture_.isNull() || pictureRevision_ != scene_.revision)
        update();
}

void TrackCanvas::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (picture_.isNull() || picture_.size() != pixels || pictureRevision_ != scene_.revision) {
        picture_ = QPixmap(pixels);
        picture_.setDevicePixelRatio(ratio);
        picture_.fill(palette().color(QPalette::Window));
        QPainter painter(&picture_);
        paintScene(painter, scene_);
        pictureRevision_ = scene_.revision;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

void TrackCanvas::mousePressEvent(QMouseEvent* event) {
    const QPointF units = pixelsToUnits(event->position());
    if (pictureAt(scene_, units.x(), units.y()))
        return; // a marker picture takes the click and does nothing with it
    emit mousePressed(units.x(), units.y());
}

void TrackCanvas::mouseMoveEvent(QMouseEvent* event) {
    const QPointF units = pixelsToUnits(event->position());
    if (const auto hit = pictureAt(scene_, units.x(), units.y())) {
        emit markerHovered(hit->kind, hit->index);
        return;
    }
    emit mouseMoved(units.x(), units.y());
}

} // namespace tarvane
