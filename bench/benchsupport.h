#pragma once

// Inputs shared by the benchmarks: a synthetic log of the largest size, written once.

#include <QString>

namespace tarvane::bench {

// Writes (once per process) a log of `points` data lines at 10 fixes a second round an oval
// track, carrying channels 12 (engine speed) and 13 (OBD speed), with its laps file beside it,
// in a temporary folder. Returns the log's path.
QString largeLogPath(int points = 32766);

} // namespace tarvane::bench
