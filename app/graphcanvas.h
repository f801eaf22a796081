#pragma once

// The drawing area of a graph window: paints the window's scene behind its controls. The painted
// picture is kept, so that uncovering the window costs a copy only.

#include "platform/scene.h"

#include <QPixmap>
#include <QWidget>

namespace tarvane {

class GraphCanvas : public QWidget {
    Q_OBJECT

  public:
    GraphCanvas(const Scene& scene, Rgb background, QWidget* parent);

    // Repaints when the scene changed since the last paint.
    void sceneChanged();

  signals:
    // The mouse over the drawing, in the scene's twips; and when it leaves it.
    void mouseMoved(double xTwips, double yTwips);
    void mouseLeft();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    const Scene& scene_;
    Rgb background_;
    QPixmap picture_;
    std::uint64_t pictureRevision_ = 0;
};

// Makes `window` a graph window: its object name and caption, the icon of `parent` (when there is
// one), the designed control font, a client area of `widthTwips` by `heightTwips` that can grow,
// and a canvas over all of it that paints `scene` over the graphs' background, stretched as the
// window grows; the controls along the bottom follow the bottom edge.
GraphCanvas* setUpGraphWindow(QWidget& window, QWidget* parent, const QString& name, const QString& caption,
                              int widthTwips, int heightTwips, Scene& scene);

} // namespace tarvane
