#include "track/trackview.h"

#include "track/markerdetection.h"
#include "track/markerplacement.h"
#include "track/trackdrawing.h"

namespace tarvane {

bool redessine_vue(Store& s, Orientation orientation, bool obdSpeed, Scene& scene) {
    if (s.PointCount <= 1)
        return false;
    const auto values = valeurs_dessin(s, orientation);
    if (!values)
        return false; // the previous picture stays
    enregistre_valeurs_dessin(s, *values);
    dessine_piste(s, orientation, scene);
    // After the segments: the lateral ticks follow them.
    detecte_marqueurs(s, obdSpeed);
    place_marqueurs(s, orientation, scene);
    scene.infoOrder = scene.bringToFront();
    scene.touch();
    return true;
}

} // namespace tarvane
