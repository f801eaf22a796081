#include "app/graphcanvas.h"

#include "analysis/curvegraph.h"
#include "app/growinglayout.h"
#include "app/scenepainter.h"
#include "platform/qt/designunits.h"

#include <QMouseEvent>
#include <QPainter>

namespace tarvane {

GraphCanvas::GraphCanvas(const Scene& scene, Rgb background, QWidget* parent)
    : QWidget(parent), scene_(scene), background_(background) {
    setObjectName(QStringLiteral("GraphCanvas"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void GraphCanvas::sceneChanged() {
    if (picture_.isNull() || pictureRevision_ != scene_.revision)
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
}

void GraphCanvas::mouseMoveEvent(QMouseEvent* event) {
    // The scene of a graph window is in twips, drawn larger when the window is.
    const QPointF at = pixelsToUnits(scene_, event->position());
    emit mouseMoved(at.x(), at.y());
}

void GraphCanvas::leaveEvent(QEvent*) {
    emit mouseLeft();
}

GraphCanvas* setUpGraphWindow(QWidget& window, QWidget* parent, const QString& name, const QString& caption,
                              int widthTwips, int heightTwips, Scene& scene) {
    window.setObjectName(name);
    window.setWindowTitle(caption);
    if (parent != nullptr)
        window.setWindowIcon(parent->windowIcon());
    window.setFont(designedControlFont());
    window.resize(twipsToPixels(0, 0, widthTwips, heightTwips).size());
    auto* canvas = new GraphCanvas(scene, GraphBackground, &window);
    canvas->setGeometry(window.rect());
    growGraphWithWindow(window, *canvas, scene);
    return canvas;
}

} // namespace tarvane
