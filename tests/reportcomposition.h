#pragma once

// The three reports composed from a real recording, as their element lists: composed by the core
// tests without a graphical application object, and by a small program with one and Qt's own
// measures, the two must be the same to the last digit.

#include "print/textmeasure.h"

#include <QByteArray>

#include <memory>

namespace tarvane::test {

// The laps, splits and speed reports of data/real/grattan.log.txt with grattan.ini's split lines,
// under a circuit name long enough to be set smaller and cut short, texts measured by `measure`;
// each list followed by the measured width and height of each of its texts; empty when the
// recording does not load or a report cannot be composed.
QByteArray composedGrattanReports(std::shared_ptr<const TextMeasure> measure);

} // namespace tarvane::test
