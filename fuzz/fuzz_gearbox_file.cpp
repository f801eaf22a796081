// The gearbox file: six finite speeds or an error.

#include "files/gearboxfile.h"
#include "fuzzsupport.h"

#include <cmath>

using namespace tarvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = fuzz::writeInput("run.bvini", data, size);
    const GearboxFileResult result = readGearboxFile(path);
    if (result.error.isEmpty()) {
        for (float speed : result.speedsKmh)
            fuzz::require(std::isfinite(speed), "a gear speed read as a non-finite number");
    }
    return 0;
}
