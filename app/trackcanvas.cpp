#include "app/trackcanvas.h"
#include "track/projection.h"

#include "app/scenehittest.h"
#include "app/scenepainter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

namespace tarvane {

namespace {

// Scenes of at most this many elements are painted straight on the window at each paint.
constexpr std::size_t PaintedDirectly = 2000;

} // namespace

TrackCanvas::TrackCanvas(const Scene& scene, QWidget* parent) : QWidget(parent), scene_(scene) {
    setObjectName(QStringLiteral("TrackCanvas"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TrackCanvas::sceneChanged() {
    if (picture_.isNull() || pictureRevision_ != scene_.revision) {
        update();
        return;
    }
    QRegion dirty;
    if (paintedCursorRevision_ != scene_.cursorRevision) {
        for (const QRect& rect : paintedCursorDots_)
            dirty += rect;
        for (const SceneDot& dot : scene_.cursorDots)
            dirty += dotRect(scene_, dot);
    }
    if (paintedDotsRevision_ != scene_.dotsRevision) {
        if (!pictureWithoutDots_ || !scene_.dotsInFront()) {
            update();
            return;
        }
        for (const QRect& rect : paintedDots_)
            dirty += rect;
        for (const ScenePicture* dot : {&scene_.car1Dot, &scene_.car2Dot})
            if (dot->visible)
                dirty += dotRect(scene_, *dot);
    }
    if (!dirty.isEmpty())
        update(dirty);
}

void TrackCanvas::paintEvent(QPaintEvent* event) {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    const bool dotsApart = scene_.dotsInFront();
    QPainter painter(this);
    // While the graphs' cursor shows, a picture is kept whatever the scene's size: the cursor's
    // moves then repaint its dots over it, not the track.
    const bool cursorShown = !scene_.cursorDots.empty() || !paintedCursorDots_.empty();
    const std::size_t elements = paintedElementCount(scene_, dotsApart, ratio);
    const bool pictureCurrent = !picture_.isNull() && picture_.size() == pixels &&
                                pictureRevision_ == scene_.revision && pictureWithoutDots_ == dotsApart &&
                                (dotsApart || pictureDotsRevision_ == scene_.dotsRevision);
    // A picture pays for itself only when the same scene is painted again (a replay dot moved over
    // it, the window uncovered): a scene's first paint goes straight to the window, unless a
    // picture lets threads share a long track. Dots in front are painted over the picture, so
    // that their moves leave the scene the same.
    const bool firstPaint =
        directRevision_ != scene_.revision || (!dotsApart && directDotsRevision_ != scene_.dotsRevision);
    if (!cursorShown &&
        (elements <= PaintedDirectly || (!pictureCurrent && firstPaint && paintedByOneThread(elements)))) {
        // Painting so little, or a scene not painted before, costs less than keeping a picture of it.
        picture_ = QPixmap();
        directRevision_ = scene_.revision;
        directDotsRevision_ = scene_.dotsRevision;
        painter.fillRect(event->rect(), palette().color(QPalette::Window));
        paintScene(painter, scene_, true);
    } else {
        if (!pictureCurrent) {
            picture_ = QPixmap(pixels);
            picture_.setDevicePixelRatio(ratio);
            picture_.fill(palette().color(QPalette::Window));
            QPainter picturePainter(&picture_);
            paintScene(picturePainter, scene_, true);
            pictureRevision_ = scene_.revision;
            pictureWithoutDots_ = dotsApart;
            pictureDotsRevision_ = scene_.dotsRevision;
        }
        painter.drawPixmap(0, 0, picture_);
    }
    paintedDots_[0] = paintedDots_[1] = QRect();
    if (dotsApart) {
        paintDots(painter, scene_);
        if (scene_.car1Dot.visible)
            paintedDots_[0] = dotRect(scene_, scene_.car1Dot);
        if (scene_.car2Dot.visible)
            paintedDots_[1] = dotRect(scene_, scene_.car2Dot);
    }
    paintedDotsRevision_ = scene_.dotsRevision;
    paintCursorDots(painter, scene_);
    paintedCursorDots_.clear();
    for (const SceneDot& dot : scene_.cursorDots)
        paintedCursorDots_.push_back(dotRect(scene_, dot));
    paintedCursorRevision_ = scene_.cursorRevision;
}

void TrackCanvas::setSplitEditing(bool editing) {
    splitEditing_ = editing;
    if (!editing)
        unsetCursor();
}

void TrackCanvas::mousePressEvent(QMouseEvent* event) {
    const QPointF units = pixelsToUnits(scene_, event->position());
    if (!splitEditing_ && pictureAt(scene_, units.x(), units.y()))
        return; // a marker picture takes the click and does nothing with it
    emit mousePressed(units.x(), units.y());
}

void TrackCanvas::mouseMoveEvent(QMouseEvent* event) {
    const QPointF units = pixelsToUnits(scene_, event->position());
    if (splitEditing_) {
        if (insideTrackBox(units.x(), units.y()))
            setCursor(Qt::CrossCursor);
        else
            unsetCursor();
    }
    if (const auto hit = pictureAt(scene_, units.x(), units.y())) {
        emit markerHovered(hit->kind, hit->index);
        return;
    }
    emit mouseMoved(units.x(), units.y());
}

} // namespace tarvane
