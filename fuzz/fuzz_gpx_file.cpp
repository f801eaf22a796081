// The reader of GPX, and the load of what it reads as "Charge" loads it.

#include "fuzzrecording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return tarvane::fuzz::fuzzRecording(tarvane::PositionFormat::Gpx, data, size);
}
