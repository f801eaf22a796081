#pragma once

// calcul_courbes: the per-lap curves of the graph windows. A lap here runs from one crossing of
// the reference line to the next; its samples are its points, each with the distance travelled
// since the line (the length of the polyline through the fixes), the speed and the speed lost
// per second. Laps are numbered 1, 2, ... per car in the order of the passages.
//
// The speed of a point is its OBD speed (channel 13) when `obdSpeed`, else its GPS speed. The
// speed lost per second is taken over about one second (perte_vitesse_par_seconde over
// pas_une_seconde steps of that car's log); where that span has no positive duration it is 0.
// A step of more than 2 s inside a lap drops the lap; the next crossing reuses its number.
// Every sample is kept, however long the lap.

#include "store/store.h"

#include <QString>

namespace tarvane {

enum class CurveReference { StartLine, SplitLine1 };

// Asked when split lines exist: Yes for the start line, No for split line 1.
inline const QString CurveReferenceQuestion = QStringLiteral(
    "Voulez vous utiliser comma ligne de départ, celle enregistré sur le circuit (oui) ou celle "
    "défini par la 1ere ligne de partiel (non) ?");

// Rebuilds store.Curves for car 1 and, when a second log is loaded, car 2 (car 2 gets no lap
// otherwise), and copies the reference line used into CurveStartX1..CurveStartY2. Split line 1
// is used only when asked for and SplitCount > 0; the start line otherwise. The crossing test may
// raise CurveStartX1 by 0.00001 (a vertical line); the logs are left as they are.
void calcul_courbes(Store& store, bool obdSpeed, CurveReference reference);

} // namespace tarvane
