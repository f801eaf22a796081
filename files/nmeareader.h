#pragma once

// NMEA 0183 as GPS receivers log it: one sentence a line, "$" talker and name, fields separated
// by commas, "*hh" checksum. A fix is an RMC sentence with status A (time, position in ddmm.mmmm
// and dddmm.mmmm with N/S and E/W, speed in knots, course, date ddmmyy), completed by the GGA
// sentence of the same time (satellites). Sentences with a wrong or missing checksum, RMC with
// status V, and sentences that cannot be read are left out and counted. A log of GGA sentences
// alone gives its fixes from them, with speeds taken from the positions.

#include "files/positionfile.h"

namespace tarvane {

PositionRead readNmea(std::string_view bytes);

} // namespace tarvane
