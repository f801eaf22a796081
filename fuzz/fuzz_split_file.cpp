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
    // A file read without error writes back lines that read again to the same values.
    const QStringList lines = splitLineFileLines(s);
    const int count = s.SplitCount;
    std::vector<double> before;
    for (int i = 1; i <= count; ++i)
        before.insert(before.end(), {s.SplitX1[i], s.SplitY1[i], s.SplitX2[i], s.SplitY2[i]});
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLatin1() + "\r\n";
    const QString again = fuzz::writeInput(
        "again.ini", reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
    s.SplitCount = 0;
    fuzz::require(!readSplitLineFile(again, s).has_value(), "a written split-line file does not read back");
    fuzz::require(s.SplitCount == count, "a written split-line file reads back another count");
    for (int i = 1; i <= count; ++i) {
        const double* expected = &before[std::size_t(i - 1) * 4];
        fuzz::require(s.SplitX1[i] == expected[0] && s.SplitY1[i] == expected[1] &&
                          s.SplitX2[i] == expected[2] && s.SplitY2[i] == expected[3],
                      "a written split line reads back another value");
    }
    return 0;
}
