#pragma once

// The track points of a GPX file as read, before their times are settled, and the quick scan that
// reads them straight from the bytes of a plain track file: what most loggers and apps write
// (an XML declaration, comments, elements with attributes in either quote, trkpt with lat and lon,
// their time, speed and sat as plain text). Whatever it does not fully understand (a document
// type, CDATA, an entity or character reference in a value it reads, a processing instruction, a
// malformed or unclosed tag, a point inside a point, an element read twice in one point, a value
// that does not read) makes it give the file up, and the reader then hands it to the XML parser,
// which reads it or says what is wrong and where. For every file it takes, the result is the
// parser's to the bit.

#include "files/positionfile.h"

#include <optional>
#include <string_view>
#include <vector>

namespace tarvane {

struct GpxPoint {
    double seconds = 0; // since 1970, UTC
    GeoPoint position;
    double speedMs = NotGiven;
    double satellites = 0;
    int line = 0; // of the trkpt start tag
};

// What the walk of the tree (or the quick scan) found: the timed points in file order, the points
// left out, and the warnings of a file cut short.
struct GpxTrack {
    std::vector<GpxPoint> points;
    SkipTally skipped;
    QStringList warnings;
};

// The points of `bytes` when the quick scan reads the whole file; nullopt when it gives it up.
std::optional<GpxTrack> quickScanGpx(std::string_view bytes);

// Counts a point without its time among the points left out.
void addUntimedPoint(GpxTrack& track, int line);

// A number of the XML text, spaces round it allowed; nullopt when it is none.
std::optional<double> gpxNumber(std::string_view text);

} // namespace tarvane
