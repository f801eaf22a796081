#pragma once

// The drawing of the "Cercle d'adhérence" window, as a scene in twips from the top-left corner of
// its client area (y downwards): the lateral acceleration across (left turns to the left, as seen
// from the driver's seat), the longitudinal acceleration up (braking down), circles at 0.5, 1.0 and
// 1.5 G with their labels, both axes named, and a dot per point of the lap coloured by its speed
// from blue (the lap's lowest) through green to red (its highest), with that scale's legend.

#include "analysis/gripcircle.h"
#include "platform/scene.h"

#include <QString>

namespace tarvane {

inline const QString GripCaption = QStringLiteral("Cercle d'adhérence");

// The client area of the window, twips.
inline constexpr int GripWidthTwips = 9600;
inline constexpr int GripHeightTwips = 7320;

// The plot: 0 G at (GripCentreX, GripCentreY), GripTwipsPerG twips a G, out to 2 G each way.
inline constexpr double GripCentreX = 3700, GripCentreY = 3500, GripTwipsPerG = 1500;

// The colour of a speed between the lap's lowest and highest speeds.
Rgb couleur_vitesse(double speedKmh, double lowestKmh, double highestKmh);

// Clears `scene` and draws `circle` titled `title` ("Tour 5 : 1'32''0"); with none, the empty
// frame and `message` (what to choose, or why the lap cannot be drawn).
void dessine_cercle(const GripCircle* circle, const QString& title, const QString& message, Scene& scene);

} // namespace tarvane
