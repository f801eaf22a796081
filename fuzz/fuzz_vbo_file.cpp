// The reader of VBO text, and the load of what it reads as "Charge" loads it.

#include "fuzzrecording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return tarvane::fuzz::fuzzRecording(tarvane::PositionFormat::Vbo, data, size);
}
