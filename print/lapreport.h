#pragma once

// The lap times report: the circuit name and date, the track map with its start, finish and
// split lines, every lap in lap-number order (time, top and average speed) and the largest
// deceleration of each car. Laps that do not fit the first page's two blocks (from the 52nd on)
// go on following pages, a hundred to a page in two blocks of fifty under their own heads; the
// deceleration lines follow the last lap row.

#include "print/pagemap.h"
#include "print/prnmachine.h"
#include "print/reportanswers.h"
#include "store/store.h"

namespace tarvane {

// The map of the lap times report: fitted into 170 × 100 mm at (20, 35), inside its
// 174 × 104 mm frame at (18, 33).
PageMap lapReportMap(const Store& s, Orientation orientation);

// Largest speed lost per second over about one second, in G, of car 1 or 2; 0 without points.
double decelerationMaxG(const Store& s, int car);

// Composes the report into `doc` (a document just created). Nothing but the heading without a
// log.
void composeLapTimesReport(PrnMachine& doc, const Store& s, const ReportAnswers& answers);

} // namespace tarvane
