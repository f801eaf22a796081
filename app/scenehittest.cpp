#include "app/scenehittest.h"

#include "app/markerpictures.h"
#include "app/scenepainter.h"

#include <algorithm>
#include <cmath>

namespace tarvane {

std::optional<PictureHit> pictureAt(const Scene& scene, double xUnits, double yUnits) {
    // Tested on the pixels where the pictures are painted.
    const QPointF mouse = unitsToPixels(scene, xUnits, yUnits);
    const int mx = int(std::floor(mouse.x() + 1e-6));
    const int my = int(std::floor(mouse.y() + 1e-6));
    std::optional<PictureHit> best;
    std::uint32_t bestOrder = 0;
    const auto consider = [&](const std::vector<ScenePicture>& pool, PictureKind kind, std::size_t i) {
        if (i >= pool.size())
            return;
        const ScenePicture& picture = pool[i];
        if (!picture.visible)
            return;
        const QPoint place = picturePlace(scene, picture.x, picture.y, MarkerPicturePixels);
        if (mx < place.x() || my < place.y() || mx >= place.x() + MarkerPicturePixels ||
            my >= place.y() + MarkerPicturePixels)
            return;
        // Later in pool order wins among equal orders, hence >=.
        if (!best || picture.order >= bestOrder) {
            best = PictureHit{kind, int(i)};
            bestOrder = picture.order;
        }
    };
    const std::size_t count = std::max({scene.glat.size(), scene.accel.size(), scene.brake.size()});
    for (std::size_t i = 1; i < count; ++i) {
        consider(scene.glat, PictureKind::GLat, i);
        consider(scene.accel, PictureKind::Accel, i);
        consider(scene.brake, PictureKind::Brake, i);
    }
    return best;
}

} // namespace tarvane
