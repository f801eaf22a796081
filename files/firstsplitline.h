#pragma once

// The circuit name and the first split line of a split-line file (*.ini), as the log
// concatenation reads them to build a start line.

#include <QString>

namespace tarvane {

struct FirstSplitLine {
    QString circuitName;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // m
    QString error;                         // French, empty on success
};

// Reads the file's first fields as the split-line file is read (CommaFieldReader): the circuit
// name, then X1, Y1, X2, Y2 of split line 1, with "." or "," as their decimal mark. Unlike
// readSplitLineFile it leaves the store alone.
FirstSplitLine readFirstSplitLine(const QString& path);

} // namespace tarvane
