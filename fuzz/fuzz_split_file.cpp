// The split-line file, read whole as "Charge partiel" does and for its first line as the log
// concatenation does; what is read writes back and reads again to the same lines.

#include "files/firstsplitline.h"
#include "files/splitlinefile.h"
#include "fuzzsupport.h"

#include <cmath>
#include <memory>

using namespace tarvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto store = std::make_unique<Store>();
    Store& s = *store;
    const QString path = fuzz::writeInput("run.ini", data, size);
    s.SplitCount = 0;
    const auto error = readSplitLineFile(path, s);
    fuzz::require(s.SplitCount >= 0 && s.SplitCount <= capacity::Splits, "split lines past the table");
    const FirstSplitLine first = readFirstSplitLine(path);
    if (first.error.isEmpty()) {
        for (double value : {first.x1, first.y1, first.x2, first.y2})
            fuzz::require(std::isfinite(value), "a first split line read as a non-finite number");
    }
    if (error || s.SplitCount == 0)
        return 0;
    // The file holds 15 significant digits: what is written reads back to values that write
    // the very same lines again.
    const QStringList lines = splitLineFileLines(s);
    const int count = s.SplitCount;
    const QString again = fuzz::writeInput("again.ini", nullptr, 0);
    fuzz::require(!writeSplitLineFile(again, s).has_value(), "a split-line file cannot be written");
    s.SplitCount = 0;
    fuzz::require(!readSplitLineFile(again, s).has_value(), "a written split-line file does not read back");
    fuzz::require(s.SplitCount == count, "a written split-line file reads back another count");
    fuzz::require(splitLineFileLines(s) == lines, "a written split-line file reads back other values");
    return 0;
}
