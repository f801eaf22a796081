#pragma once

// A window that opens at its designed size and may be made larger or maximised, never smaller.
// Its controls keep their designed size and move with the edge they belong to (the command column
// with the right edge, a graph window's row of boxes with the bottom); the drawing behind them
// fills the window, and the window's scene is drawn larger (Scene::viewScaleX, viewScaleY).

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <functional>
#include <vector>

class QWidget;

namespace tarvane {

struct Scene;

enum class ControlsFollow { RightEdge, BottomEdge };

// How many times its designed size the main window draws its track: as much as both the room
// left of the command column and the height allow, so that the track keeps its proportions.
// `columnLeft` is where the column starts in the designed window; all sizes in logical pixels.
double trackGrowth(QSize designed, int columnLeft, QSize now);

class GrowingLayout : public QObject {
    Q_OBJECT

  public:
    // `window` now has its designed size and its controls their designed places. `canvas` is
    // kept over the whole window. `scale` sets the scene's view scale from the designed and the
    // current sizes.
    using Scale = std::function<void(QSize designed, QSize now)>;
    GrowingLayout(QWidget& window, QWidget& canvas, ControlsFollow follow, Scale scale);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void place();

    QWidget& window_;
    QWidget& canvas_;
    ControlsFollow follow_;
    Scale scale_;
    QSize designed_;
    std::vector<std::pair<QPointer<QWidget>, QRect>> controls_; // taken at the first resize
    bool taken_ = false;
};

// The main window's track: grown evenly by trackGrowth.
GrowingLayout* growTrackWithWindow(QWidget& window, QWidget& canvas, int columnLeft, Scene& scene);
// A graph window: its scenes (the plot, and what is drawn over it) stretched to the window's width
// and height, or grown evenly as far as both allow.
GrowingLayout* growGraphWithWindow(QWidget& window, QWidget& canvas, std::vector<Scene*> scenes, bool even);

} // namespace tarvane
