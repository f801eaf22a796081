#pragma once

// GPX 1.1 (and 1.0) tracks: the trkpt of every trk/trkseg in file order, with their lat and lon
// attributes and their ISO 8601 time (whole seconds or fractions, UTC or with an offset). Speeds
// in m/s come from a GPX 1.0 <speed> element or an extension's speed element; without them they
// are taken from the positions and times. Points that share one whole-second time are spread
// evenly up to the next time.
//
// A plain track file is read by a quick scan of its bytes (files/gpxquickscan.h); any other, or
// one with anything wrong, is read whole with pugixml, which says what is wrong and where. Both
// give the same result for every file the scan takes.

#include "files/positionfile.h"

namespace tarvane {

PositionRead readGpx(std::string_view bytes);

// The same read through pugixml alone, never the quick scan, and whether the quick scan takes a
// file by itself: for the checks that both ways give the same.
PositionRead readGpxWithXmlParser(std::string_view bytes);
bool gpxQuickScanTakes(std::string_view bytes);

// An ISO 8601 date and time (2024-06-15T10:15:00Z, 10:15:00.250+02:00, ...) as seconds since
// 1 January 1970 UTC; nullopt when it is none. The text is Latin-1, blanks around it allowed.
std::optional<double> isoSecondsSinceEpoch(std::string_view text);

} // namespace tarvane
