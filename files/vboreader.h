#pragma once

// VBO text, as data loggers write it and apps export it: sections in brackets ([header],
// [laptiming], [column names], [data], ...), then one line per fix with its values separated by
// spaces, in the columns that [column names] names. Latitude and longitude are signed minutes,
// the longitude positive to the West; the time is UTC hhmmss.ss and wraps at midnight; the speed
// unit is in the [header] line "velocity ..."; the satellite count may carry flags (+64, +128).

#include "files/positionfile.h"

namespace tarvane {

PositionRead readVbo(std::string_view bytes);

} // namespace tarvane
