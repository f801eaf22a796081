#pragma once

// A long session made from a real recording: its data lines repeated one after the other, each
// copy later by the recording's length plus one step, until `points` lines are written; its
// start-line records once at the top. Shared by the tests and the benchmarks.

#include "store/store.h"

#include <QByteArray>
#include <QString>

namespace tarvane::test {

// The tiled text of the log at `source`; empty when it cannot be read or holds no data line.
QByteArray tiledLog(const QString& source, int points);

// Adds a split line 30 m long across the track at point i of log 1, square to its direction of
// travel (points i - 1 and i + 1 must exist).
void addSplitLineAcross(Store& s, int i);

} // namespace tarvane::test
