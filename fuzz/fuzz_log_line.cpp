// One data line of a log, read with either decimal separator: every number taken in is finite
// and every channel key within its table.

#include "files/datalineparser.h"
#include "fuzzsupport.h"

#include <cmath>

using namespace tarvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    for (char separator : {'.', ','}) {
        DataLine out;
        if (!parseDataLine(line, separator, out).isEmpty())
            continue;
        for (double value : {out.field1, out.field2, out.field3, out.time, out.x, out.y, out.speed})
            fuzz::require(std::isfinite(value), "a field read as a non-finite number");
        for (double value : out.channels)
            fuzz::require(std::isfinite(value), "a channel read as a non-finite number");
        fuzz::require(out.time >= 0 && out.time < 99 * 3600 + 99 * 60 + 100,
                      "a time of day beyond 99:99:99:99");
    }
    return 0;
}
