#pragma once

// The split-line file (*.ini): the circuit name on the first line, then the four coordinates
// (X1, Y1, X2, Y2, metres) of each split line, one number a line, "." as the decimal point
// whatever the user's locale. Nothing else: the number of split lines follows from the number
// of lines.

#include "store/store.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tarvane {

// The lines of the file for CircuitName and split lines 1 to SplitCount.
QStringList splitLineFileLines(const Store& store);

// Writes the file whole or not at all. Returns a French description of the failure, or nullopt.
std::optional<QString> writeSplitLineFile(const QString& path, const Store& store);

// Reads CircuitName and the split lines into the store, SplitCount counting from 0. A field ends
// at a comma or at the end of a line, except that a coordinate line written with a decimal comma
// ("61,48") is one number (CommaFieldReader). On a failure what was read before it stays: the last
// split line may be incomplete, and a file of more than 20 split lines keeps the first 20.
// Returns a French description of the failure, or nullopt.
// `tableFull`, when given, tells whether the failure is only that more lines followed the 20th.
std::optional<QString> readSplitLineFile(const QString& path, Store& store, bool* tableFull = nullptr);

} // namespace tarvane
