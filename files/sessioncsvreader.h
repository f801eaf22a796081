#pragma once

// The CSV that phone lap-timing apps export (format 3): preamble lines ("Format,3" among them),
// an empty line, then three header rows (names, units, sources such as "100: gps", "calc",
// "200: obd"), then one row per update of any channel. Columns share names ("speed" from the GPS
// and from the OBD link) and are told apart by their source. Rows come at uneven times, the same
// time can come twice, and the app fills the GPS columns of rows between two fixes by
// interpolation: one point is kept per GPS fix, found on the receiver's own time grid (its
// update rate). "timestamp" is Unix time; "lap_number" steps where the app crossed its own line.

#include "files/positionfile.h"

namespace tarvane {

PositionRead readSessionCsv(std::string_view bytes);

} // namespace tarvane
