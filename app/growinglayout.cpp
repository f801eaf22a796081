#include "app/growinglayout.h"

#include "platform/scene.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace tarvane {

double trackGrowth(QSize designed, int columnLeft, QSize now) {
    const int column = designed.width() - columnLeft;
    if (columnLeft <= 0 || designed.height() <= 0)
        return 1;
    const double across = double(now.width() - column) / columnLeft;
    const double down = double(now.height()) / designed.height();
    return std::max(1.0, std::min(across, down));
}

GrowingLayout::GrowingLayout(QWidget& window, QWidget& canvas, ControlsFollow follow, Scale scale)
    : QObject(&window), window_(window), canvas_(canvas), follow_(follow), scale_(std::move(scale)),
      designed_(window.size()) {
    window.setMinimumSize(designed_);
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window.installEventFilter(this);
}

bool GrowingLayout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}

void GrowingLayout::place() {
    // The controls are all made by the time the window is first resized (or shown): their places
    // then are the designed ones.
    if (!taken_) {
        for (QObject* child : window_.children()) {
            auto* control = qobject_cast<QWidget*>(child);
            if (control != nullptr && control != &canvas_ && !control->isWindow())
                controls_.emplace_back(control, control->geometry());
        }
        taken_ = true;
    }
    const QSize now = window_.size().expandedTo(designed_);
    const QPoint shift = follow_ == ControlsFollow::RightEdge ? QPoint(now.width() - designed_.width(), 0)
                                                              : QPoint(0, now.height() - designed_.height());
    for (const auto& [control, designedPlace] : controls_)
        if (control)
            control->setGeometry(designedPlace.translated(shift));
    scale_(designed_, now);
    canvas_.setGeometry(QRect(QPoint(0, 0), window_.size()));
    canvas_.update();
}

GrowingLayout* growTrackWithWindow(QWidget& window, QWidget& canvas, int columnLeft, Scene& scene) {
    return new GrowingLayout(window, canvas, ControlsFollow::RightEdge,
                             [&scene, columnLeft](QSize designed, QSize now) {
                                 scene.viewScaleX = scene.viewScaleY = trackGrowth(designed, columnLeft, now);
                             });
}

GrowingLayout* growGraphWithWindow(QWidget& window, QWidget& canvas, std::vector<Scene*> scenes, bool even) {
    return new GrowingLayout(window, canvas, ControlsFollow::BottomEdge,
                             [scenes = std::move(scenes), even](QSize designed, QSize now) {
                                 double across = double(now.width()) / designed.width();
                                 double down = double(now.height()) / designed.height();
                                 if (even)
                                     across = down = std::min(across, down);
                                 for (Scene* scene : scenes)
                                     if (scene != nullptr) {
                                         scene->viewScaleX = across;
                                         scene->viewScaleY = down;
                                     }
                             });
}

} // namespace tarvane
