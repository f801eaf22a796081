#include "app/graphcanvas.h"

#include "analysis/curvegraph.h"
#include "app/growinglayout.h"
#include "app/scenepainter.h"
#include "platform/qt/designunits.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace tarvane {

GraphCanvas::GraphCanvas(const Scene& scene, Rgb background, QWidget* parent)
    : QWidget(parent), scene_(scene), background_(background) {
    setObjectName(QStringLiteral("GraphCanvas"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void GraphCanvas::sceneChanged() {
    if (picture_.isNull() || pictureRevision_ != scene_.revision ||
        (overlay_ != nullptr && overlayRevision_ != overlay_->revision))
        update();
}

void GraphCanvas::setOverlay(const Scene* overlay) {
    overlay_ = overlay;
    update();
}

void GraphCanvas::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (picture_.isNull() || picture_.size() != pixels || pictureRevision_ != scene_.revision) {
        picture_ = QPixmap(pixels);
        picture_.setDevicePixelRatio(ratio);
        picture_.fill(QColor(redOf(background_), greenOf(background_), blueOf(background_)));
        QPainter painter(&picture_);
        paintScene(painter, scene_);
        pictureRevision_ = scene_.revision;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
    if (overlay_ != nullptr) {
        paintScene(painter, *overlay_);
        overlayRevision_ = overlay_->revision;
    }
}

void GraphCanvas::mouseMoveEvent(QMouseEvent* event) {
    // The scene of a graph window is in twips, drawn larger when the window is.
    const QPointF at = pixelsToUnits(scene_, event->position());
    if (dragFromTwips_ && (event->buttons() & Qt::LeftButton)) {
        emit dragged(*dragFromTwips_, at.x());
        return;
    }
    emit mouseMoved(at.x(), at.y());
}

void GraphCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        dragFromTwips_ = pixelsToUnits(scene_, event->position()).x();
    QWidget::mousePressEvent(event);
}

void GraphCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && dragFromTwips_) {
        const double from = *dragFromTwips_;
        dragFromTwips_.reset();
        const QPointF at = pixelsToUnits(scene_, event->position());
        emit dragEnded(from, at.x());
        // The cursor comes back where the mouse is.
        emit mouseMoved(at.x(), at.y());
    }
}

void GraphCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragFromTwips_.reset();
        emit doubleClicked();
    }
}

void GraphCanvas::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
        emit arrowPressed(-1);
        return;
    case Qt::Key_Right:
        emit arrowPressed(1);
        return;
    case Qt::Key_Escape:
        emit escapePressed();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void GraphCanvas::leaveEvent(QEvent*) {
    emit mouseLeft();
}

GraphCanvas* setUpGraphWindow(QWidget& window, QWidget* parent, const QString& name, const QString& caption,
                              int widthTwips, int heightTwips, Scene& scene, Scene* overlay,
                              GraphGrowth growth) {
    window.setObjectName(name);
    window.setWindowTitle(caption);
    if (parent != nullptr)
        window.setWindowIcon(parent->windowIcon());
    window.setFont(designedControlFont());
    window.resize(twipsToPixels(0, 0, widthTwips, heightTwips).size());
    auto* canvas = new GraphCanvas(scene, GraphBackground, &window);
    canvas->setGeometry(window.rect());
    if (overlay != nullptr)
        canvas->setOverlay(overlay);
    growGraphWithWindow(window, *canvas, {&scene, overlay}, growth == GraphGrowth::Even);
    return canvas;
}

} // namespace tarvane
