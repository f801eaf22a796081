#pragma once

// Writing log 1 of the store as a log of ours (*.log.txt): the two start-line records, then one
// data line per point with its fields 1 to 3, its time of day to the hundredth, X, Y, speed and
// the engine and car speeds (keys 12 and 13) where it has them. Numbers use "." as the decimal
// point, which the log reader takes under any locale.

#include "store/store.h"

#include <QByteArray>

namespace tarvane {

QByteArray logFileBytes(const Store& store);

} // namespace tarvane
