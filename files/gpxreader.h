#pragma once

// GPX 1.1 (and 1.0) tracks, read whole with pugixml: the trkpt of every trk/trkseg in
// file order, with their lat and lon attributes and their ISO 8601 time (whole seconds or
// fractions, UTC or with an offset). Speeds in m/s come from a GPX 1.0 <speed> element or an
// extension's speed element; without them they are taken from the positions and times. Points
// that share one whole-second time are spread evenly up to the next time.

#include "files/positionfile.h"

namespace tarvane {

PositionRead readGpx(std::string_view bytes);

// An ISO 8601 date and time (2024-06-15T10:15:00Z, 10:15:00.250+02:00, ...) as seconds since
// 1 January 1970 UTC; nullopt when it is none.
std::optional<double> isoSecondsSinceEpoch(QStringView text);

} // namespace tarvane
