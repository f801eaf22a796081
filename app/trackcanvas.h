#pragma once

// The drawing area of the main window: one widget behind the controls that paints the scene
// and reports the mouse in window units. The marker pictures take the mouse as separate
// elements would: over one of them, the move is reported as a hover and not as a window move.

#include "platform/scene.h"

#include <QPixmap>
#include <QWidget>

#include <vector>

namespace tarvane {

class TrackCanvas : public QWidget {
    Q_OBJECT

  public:
    TrackCanvas(const Scene& scene, QWidget* parent);

    // Repaints when the scene changed since the last paint: only where the replay dots were and
    // are when nothing else moved.
    void sceneChanged();
    // While a split line waits for its clicks, the pointer is a cross over the track box and the
    // marker pictures let the clicks through.
    void setSplitEditing(bool editing);

  signals:
    void mousePressed(double xUnits, double yUnits);
    void mouseMoved(double xUnits, double yUnits);
    void markerHovered(tarvane::PictureKind kind, int index);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    const Scene& scene_;
    // The painted scene, kept so that uncovering the window costs a copy only.
    QPixmap picture_;
    std::uint64_t pictureRevision_ = 0;
    bool pictureWithoutDots_ = false;
    bool splitEditing_ = false;
    std::uint64_t pictureDotsRevision_ = 0;
    // The scene (and dots) last painted straight on the window, without a picture.
    std::uint64_t directRevision_ = ~std::uint64_t(0), directDotsRevision_ = ~std::uint64_t(0);
    // The dots as last painted over the picture, logical pixels.
    std::uint64_t paintedDotsRevision_ = 0;
    QRect paintedDots_[2];
    // The graph cursor's dots as last painted.
    std::uint64_t paintedCursorRevision_ = 0;
    std::vector<QRect> paintedCursorDots_;
};

} // namespace tarvane
