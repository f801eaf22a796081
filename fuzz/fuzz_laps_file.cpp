// The laps file beside a log, read alone and appended as the second log's laps are.

#include "files/lapsfile.h"
#include "fuzzsupport.h"

#include <cmath>
#include <memory>

using namespace tarvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto store = std::make_unique<Store>();
    Store& s = *store;
    const QString path = fuzz::writeInput("run.resultat.txt", data, size);
    readLapsFile(path, s);
    fuzz::require(s.LapCount >= 0 && s.LapCount <= capacity::Laps, "laps past the table");
    const int first = s.LapCount;
    readLapsFile(path, s, true, 100);
    fuzz::require(s.LapCount >= first && s.LapCount <= capacity::Laps, "appended laps past the table");
    for (double value :
         {s.StartX1, s.StartY1, s.StartX2, s.StartY2, s.FinishX1, s.FinishY1, s.FinishX2, s.FinishY2})
        fuzz::require(std::isfinite(value), "a line end read as a non-finite number");
    return 0;
}
