#pragma once

// The lap speed report: the whole track and, along the lap typed by the user, a tick per point
// for its lateral acceleration (5 mm a G, red from 1.35 G), a ringed digit where the engaged
// gear changes, and the speeds at the lap's braking and acceleration points; under the map,
// the lap's time.
//
// The lateral acceleration of a point is the track view's: over the radius through points
// i - k, i and i + k about one second apart (pas_rayon), so that a fast log does not draw the
// noise between consecutive fixes; a point without a point k steps before or after it (the
// log's ends) has no tick.

#include "print/pagemap.h"
#include "print/prnmachine.h"
#include "print/reportanswers.h"
#include "store/store.h"

namespace tarvane {

// The row of the lap table whose lap number, written as text, is `lapText`; 0 when none.
int rangTour(const Store& s, const QString& lapText);

// The map of the lap speed report, north up: 170 × 100 mm at (20, 35).
PageMap speedReportMap(const Store& s);

// The colour of a tick of `g` G: red from 1.35 G, else green.
std::uint32_t tickColour(double g);
// Where the ringed gear digit of a change at page point p goes (the digit's left edge, middle).
PagePoint gearMarkPlace(PagePoint p);
// Where the speed of a braking or acceleration point at page point p is written.
PagePoint speedLabelPlace(PagePoint p);

void composeLapSpeedReport(PrnMachine& doc, const Store& s, const ReportAnswers& answers);

} // namespace tarvane
