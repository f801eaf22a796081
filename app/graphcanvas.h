#pragma once

// The drawing area of a graph window: paints the window's scene behind its controls. The painted
// picture is kept, so that uncovering the window costs a copy only.

#include "platform/scene.h"

#include <QPixmap>
#include <QWidget>

#include <optional>

namespace tarvane {

class GraphCanvas : public QWidget {
    Q_OBJECT

  public:
    GraphCanvas(const Scene& scene, Rgb background, QWidget* parent);

    // Repaints when the scene or the overlay changed since the last paint.
    void sceneChanged();

    // A scene painted over the kept picture at each paint (a cursor, a selection): its changes
    // repaint the window without painting the drawing again.
    void setOverlay(const Scene* overlay);

  signals:
    // The mouse over the drawing, in the scene's twips; and when it leaves it.
    void mouseMoved(double xTwips, double yTwips);
    void mouseLeft();
    // A drag with the left button from xTwips1, now at xTwips2; and where it ended.
    void dragged(double xTwips1, double xTwips2);
    void dragEnded(double xTwips1, double xTwips2);
    void doubleClicked();
    // The left (-1) or right (+1) arrow, and Escape, while the drawing has the focus.
    void arrowPressed(int direction);
    void escapePressed();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    const Scene& scene_;
    const Scene* overlay_ = nullptr;
    std::uint64_t overlayRevision_ = 0;
    std::optional<double> dragFromTwips_;
    Rgb background_;
    QPixmap picture_;
    std::uint64_t pictureRevision_ = 0;
};

// How a graph grows with its window: stretched to its width and height, or evenly (a plot whose
// circles must stay round).
enum class GraphGrowth { Stretched, Even };

// Makes `window` a graph window: its object name and caption, the icon of `parent` (when there is
// one), the designed control font, a client area of `widthTwips` by `heightTwips` that can grow,
// and a canvas over all of it that paints `scene`, then `overlay` (when there is one), over the
// graphs' background, both grown as the window grows; the controls along the bottom follow the
// bottom edge.
GraphCanvas* setUpGraphWindow(QWidget& window, QWidget* parent, const QString& name, const QString& caption,
                              int widthTwips, int heightTwips, Scene& scene, Scene* overlay = nullptr,
                              GraphGrowth growth = GraphGrowth::Stretched);

} // namespace tarvane
