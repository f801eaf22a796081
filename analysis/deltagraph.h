#pragma once

// The drawing of the "Écart de temps" window, as a scene in twips from the top-left corner of the
// window's client area (y downwards): the delta of the compared lap against the distance along
// the reference lap, with the zero line, both axes with their ticks and units (m, s), and the
// two laps named with their times. The window, the command-line tool's picture and the mouse's
// readout share it.

#include "analysis/delta.h"
#include "platform/scene.h"
#include "platform/viewstate.h"

#include <QString>

#include <optional>

namespace tarvane {

inline const QString DeltaGraphCaption = QStringLiteral("Écart de temps");

// The client area of the window, twips: the size of the other graph windows.
inline constexpr int DeltaGraphWidthTwips = 12150;
inline constexpr int DeltaGraphHeightTwips = 7320;

// The plot: distance 0 at its left edge, the reference lap's length at its right edge.
inline constexpr double DeltaPlotLeft = 1000, DeltaPlotRight = 11700;
inline constexpr double DeltaPlotTop = 700, DeltaPlotBottom = 6000;

// The colour of the delta's curve and of the compared lap's name.
inline constexpr Rgb DeltaCurveColour = rgb(0, 0, 255);
// The zero line.
inline constexpr Rgb DeltaZeroColour = rgb(128, 128, 128);

// What the window says before any delta is drawn.
inline const QString DeltaInvitation =
    QStringLiteral("Choisissez le tour de référence et le tour comparé, puis « Affiche ».");

// Clears `scene` and draws `delta`, or with none the empty frame and DeltaInvitation. With a zoom,
// only that stretch of the reference lap, across the whole width, its distance ticks as the speed
// graph's (graduations_distance) and its values scaled to the deltas within it.
void dessine_ecart(const TimeDelta* delta, Scene& scene,
                   const std::optional<DistanceRange>& zoom = std::nullopt);

// The distances the plot shows: the zoom, or the whole reference lap.
DistanceRange plage_ecart(const TimeDelta& delta, const std::optional<DistanceRange>& zoom);

// The distance along the reference lap under the mouse at (xTwips, yTwips); nullopt off the plot.
std::optional<double> distance_sous_souris(const TimeDelta& delta, double xTwips, double yTwips,
                                           const std::optional<DistanceRange>& zoom = std::nullopt);

// The distance of the next row (direction +1) or of the previous one (-1) along the reference lap
// from `distance`; nullopt when there is none that way.
std::optional<double> ligne_voisine(const TimeDelta& delta, double distance, int direction);

// Clears `overlay` and draws the cursor's vertical line across the plot at `distance`.
void dessine_curseur_ecart(const DistanceRange& shown, double distance, Scene& overlay);

// The readout of the value under the mouse: "À 1428 m : écart -0,365 s".
QString texte_ecart(const DeltaAt& at);

// A number of seconds with three decimals and the user's decimal separator, signed when it is
// not 0: "+0,153", "-1,020", "0,000".
QString secondes_signees(double seconds);

} // namespace tarvane
