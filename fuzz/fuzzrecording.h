#pragma once

// What the fuzz targets of the readers of other loggers' files share: the input read in one
// format, the fixes checked, then loaded as "Charge" loads such a file (start line placed, fixes
// projected, laps timed), the store checked.

#include "files/positionfile.h"

#include <cstddef>
#include <cstdint>

namespace tarvane::fuzz {

int fuzzRecording(PositionFormat format, const std::uint8_t* data, std::size_t size);

} // namespace tarvane::fuzz
