#pragma once

// The cursor of the speed and deceleration graphs: at a distance from the reference line, the
// value of each lap drawn there (interpolated between the two samples around it) and where that
// lap is on the circuit (between the same two samples' points); the drawing of the cursor's line
// and readout over the graph; the next sample for the arrow keys.

#include "analysis/curvegraph.h"
#include "platform/scene.h"
#include "platform/viewstate.h"
#include "store/store.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvane {

struct CursorLap {
    int code = 0;         // lap + 100 * (car - 1)
    int car = 1, lap = 1; // of the curves
    Rgb colour = 0;       // the lap's colour on the graph
    double value = 0;     // km/h or km/h per s, interpolated
    bool placed = false;  // whether the samples name their log points
    double x = 0, y = 0;  // m: the lap's place at that distance, when placed
    int sample = 0;       // the sample at or before the distance (1..count)
};

struct GraphCursor {
    double distance = 0;         // m from the reference line
    std::vector<CursorLap> laps; // the laps drawn whose samples span the distance, in drawing order
};

// The laps among `codes` whose first and last samples' distances hold `distance`, each with its
// value and place there. Distances of a lap never decrease; where two samples share a distance the
// first of them gives the value.
GraphCursor valeurs_curseur(const Store& store, GraphKind kind, const std::vector<int>& codes,
                            double distance);

// The distance of the next sample (direction +1) or the previous one (-1) from `distance`, on the
// first lap among `codes` that has one that way; nullopt when none has.
std::optional<double> echantillon_voisin(const Store& store, const std::vector<int>& codes, double distance,
                                         int direction);

// A value as the readout writes it: one decimal, the user's decimal separator.
QString valeur_curseur(double value);

// Clears `overlay` and draws the cursor of a graph showing `shown`: a vertical line across the plot
// at the distance, and beside it (to its right, or to its left near the right edge) the readout on
// a band of the background's colour: "1234 m (km/h)", then one row per lap, a swatch of its colour
// and "V1 - 3 : 142,3".
void dessine_curseur(const GraphCursor& cursor, GraphKind kind, const DistanceRange& shown, Scene& overlay);

// Clears `overlay` and draws the stretch being selected by a drag between xTwips1 and xTwips2 on a
// plot from `top` to `bottom`: its two ends and the line between them along the top.
void dessine_selection(Scene& overlay, double xTwips1, double xTwips2, double top, double bottom);

// Clears `overlay` (no cursor, no selection).
void efface_superposition(Scene& overlay);

} // namespace tarvane
